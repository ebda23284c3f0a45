#pragma once
// The soldiers' flat field with the defences added: their templates, the
// floor, and a battlefield builder on the driver's object so blasts find the
// cohort lists. Screens are set per test.
#include <gtest/gtest.h>

#include "battle/BattleHooks.h"
#include "battle/CohortSoldierArrowReceiver.h"
#include "battle/DefencesController.h"
#include "battle/hooks/CardsHooks.h"
#include "content/DefenceTemplates.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/battle/SoldierFixture.h"

namespace defences_test {

// Every card multiplier at one value.
class FixedCards : public CardsHooks {
public:
    explicit FixedCards(float m) : multiplier(m) {}
    float CardMultiplier(CardEffect) override { return multiplier; }
    float multiplier;
};

class DefenceField : public soldiers_test::SoldierField {
protected:
    void SetUp() override {
        SoldierField::SetUp();
        PlayerSaveController::ResetStaticState();
        EnemyPrefsController::ResetStaticState();
        BattleHooks::ResetForTests();
        DefencesController::ClearAim();
        content::RegisterDefenceTemplates();
        floor = engine::Resources::Instantiate("Defences/Floor");
        up = driver->gameObject()->AddComponent<UpgradesController>();
        game->Step();
    }
    void TearDown() override {
        BattleHooks::ResetForTests();
        SoldierField::TearDown();
    }

    static void SetScreen(int s) { MainController::worldScreen = static_cast<WorldScreen>(s); }

    // An attacking or defending soldier standing at a point, registered in its side's list.
    CohortSoldier* Attacker(engine::Vec3 at, float hp = 100, const char* record = soldiers_test::kSpear) {
        CohortSoldier* s = One(record, CohortStance::Attacker, at, hp);
        if (s) up->cohortsEnemyArray.push_back(s->cohortParent);
        return s;
    }
    CohortSoldier* Defender(engine::Vec3 at, float hp = 100) {
        CohortSoldier* s = One(soldiers_test::kMelee, CohortStance::Defender, at, hp);
        if (s) up->cohortsFriendArray.push_back(s->cohortParent);
        return s;
    }
    // Keeps a soldier where it stands and out of its own decisions.
    static void Hold(CohortSoldier* s, engine::Vec3 at) {
        s->transform()->SetPosition(at);
        s->SetEnabled(false);
    }

    engine::GameObject* floor = nullptr;
    UpgradesController* up = nullptr;
};

} // namespace defences_test
