#pragma once
// The upgrade windows' home screen with the cards subsystem composed as the
// game composes it (templates, hooks, chest decoder), a clean card state, an
// empty chest table and helpers to own cards.
#include <initializer_list>
#include <utility>

#include "battle/hooks/CardsHooks.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "content/CardTemplates.h"
#include "content/GameHooks.h"
#include "engine/Random.h"
#include "progression/CardsController.h"
#include "progression/ChestRewardsManager.h"
#include "state/RemoteConfigLoadData.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace test {

class CardsTest : public UpgradeWindowsTest {
protected:
    void SetUp() override {
        UpgradeWindowsTest::SetUp();
        ResetCards();
        content::RegisterCardTemplates();
        content::InstallCardsHooks();
        engine::Random::SeedAll(7);
    }
    void TearDown() override {
        UpgradeWindowsTest::TearDown();
        ResetCards();
    }
    static void ResetCards() {
        CardsController::ResetStaticState();
        ChestRewardsManager::ClearChests();
        CardsHooks::Reset();
        RemoteConfigLoadData::receivers() = {};
    }

    static void Own(std::initializer_list<std::pair<CardEffect, CardGrade>> cards) {
        for (const auto& [effect, grade] : cards) CardsController::AddOwnedCard(effect, grade);
    }
    static int Owned(CardEffect effect, CardGrade grade) {
        int n = 0;
        for (size_t i = 0; i < PlayerSaveController::cardEffectArray.size(); ++i)
            if (PlayerSaveController::cardEffectArray[i] == effect && PlayerSaveController::cardGradeArray[i] == grade) ++n;
        return n;
    }
};

} // namespace test
