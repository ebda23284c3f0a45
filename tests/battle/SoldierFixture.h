/*
 * SetUp builds the field in a fixed order: it resets static state and fixes the random seed,
 * registers the templates, creates the tagged limits, the driver and the gate, and runs one frame.
 * Spawn then puts cohorts on the field, One narrows that to a single soldier at an exact point,
 * and DecideNow makes a soldier decide without waiting for its timer. The objects live in the
 * game, so the plain pointers kept and returned here are good only until TearDown destroys it.
 */
#pragma once
// A flat field for a few soldiers: the gate at x = 0, the defenders' forward
// limit ("BattlefieldEnd") at x = 20, the attackers' entry line
// ("BattlefieldStart") at x = 45, a battle driver on a home wave, and cohorts
// built from the game's own templates and records the way the spawner does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Cohort.h"
#include "battle/CohortConfigurator.h"
#include "battle/CohortSoldier.h"
#include "battle/GateController.h"
#include "battle/MainController.h"
#include "battle/UpgradesController.h"
#include "battle/WaveController.h"
#include "content/SoldierTemplates.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "state/CohortData.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"

namespace soldiers_test {

// These name data records, not templates. Spawn picks the template from what the record says.
inline constexpr const char* kMelee = "Soldiers/CohortData/Dravikan/Cohort_Melee_0";
inline constexpr const char* kSpear = "Soldiers/CohortData/Italian/Cohort_Spear_0";
inline constexpr const char* kRanged = "Soldiers/CohortData/Italian/Cohort_Ranged_0";
inline constexpr const char* kMounted = "Soldiers/CohortData/Italian/Cohort_Mounted_0";
inline constexpr const char* kRam = "Soldiers/CohortData/Italian/0";

class SoldierField : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        game = std::make_unique<test::HeadlessGame>();
        // A fixed seed makes random choices repeat, so a test that depends on them gives the same
        // result on each run.
        engine::Random::SeedAll(7);
        ConfigPrefsController::ResetToDefaults();
        TarvelInjector::ResetForTests();
        TarvelEventHandler::ResetForTests();
        CohortSoldier::ClearRegistry();
        UpgradesController::ResetStaticState();
        WaveController::amountSoldiers = 10;
        MainController::worldScreen = WorldScreen::UpgradeStarted;
        content::RegisterSoldierTemplates();

        // The limits and their tags are in place before the driver, the gate and the first frame,
        // so a lookup made at start-up can find them.
        end = engine::GameObject::Create("BattlefieldEnd");
        end->tag = "BattlefieldEnd";
        end->transform()->SetPosition({20, 0, 0});
        start = engine::GameObject::Create("BattlefieldStart");
        start->tag = "BattlefieldStart";
        start->transform()->SetPosition({45, 0, 0});

        auto* driverGo = engine::GameObject::Create("MainController");
        driver = driverGo->AddComponent<MainController>();
        // Set a second time so that this screen holds whatever adding the driver did to the
        // static.
        MainController::worldScreen = WorldScreen::UpgradeStarted;
        driver->gateLife = driver->gateLifeActual = 1000.0f;

        gateGo = engine::GameObject::Create("Gate");
        gateGo->tag = "Gate";
        auto* box = gateGo->AddComponent<engine::BoxCollider>();
        // With the center lifted by half the height, the box stands on the ground: x from -0.5 to
        // 0.5, y from 0 to 4, z from -7 to 7.
        box->size = {1, 4, 14};
        box->center = {0, 2, 0};
        gate = gateGo->AddComponent<GateController>();
        game->Step();
        // Given again after the frame, in which start-up code may have put in its own figures.
        // Tests can then count on 1000.
        driver->gateLife = driver->gateLifeActual = 1000.0f;
        // Added after the event handler's reset, which comes earlier in this method and would drop
        // it.
        TarvelEventHandler::onEnemyKill.AddCallback([this] { ++kills; });
    }

    void TearDown() override {
        // The game goes first. The registry is cleared once its soldiers are gone, so no entry for
        // them is left to the next test.
        game.reset();
        CohortSoldier::ClearRegistry();
        engine::Resources::ClearTemplates();
    }

    // The spawner's sequence with plain statistics.
    Cohort* Spawn(const std::string& record, CohortStance stance, int amount, engine::Vec3 at, float hp = 100,
                  float atk = 10, float ratk = 5, float def = 0, const std::string& cohortTemplate = "") {
        auto data = CohortData::Load(record);
        EXPECT_TRUE(data) << record;
        // An unknown record fails the test and gives null, which One passes on, so callers of
        // either have to expect it.
        if (!data) return nullptr;
        std::string path = cohortTemplate;
        // A template named by the caller wins. Otherwise siege is tested before mounted, so a
        // siege record gets the ram even if it is also marked as mounted.
        if (path.empty())
            path = data->type == CohortType::Siege ? "Soldiers/Cohorts/Siege/BatteringRam_0"
                   : data->isMounted              ? "Soldiers/Cohorts/EmptyMountedCohort"
                                                  : "Soldiers/Cohorts/EmptyCohort";
        // Attackers are turned round to face the gate at x = 0 from the far end of the field;
        // defenders keep a yaw of 0.
        const float yaw = stance == CohortStance::Attacker ? 180.0f : 0.0f;
        engine::GameObject* go = engine::Resources::Instantiate(path, at, engine::Quaternion::Euler(0, yaw, 0));
        EXPECT_TRUE(go) << path;
        auto* cohort = go->GetComponent<Cohort>();
        // The order counts: the stance is set before the units are made and tagged, the statistics
        // are given once there are units to take them, and InitializeCohort runs last, when all of
        // this is in place.
        cohort->stance = stance;
        cohort->SpawnUnits(*data, amount);
        cohort->SetUnitsTagsAndParent();
        // Optional: a template without a configurator goes on with the units as spawned.
        if (auto* conf = go->GetComponent<CohortConfigurator>()) conf->Configure(*data);
        cohort->SetCohortStats(hp, atk, ratk, def, 1.0f);
        cohort->InitializeCohort();
        return cohort;
    }

    // One soldier at an exact place.
    CohortSoldier* One(const std::string& record, CohortStance stance, engine::Vec3 at, float hp = 100, float atk = 10) {
        Cohort* c = Spawn(record, stance, 1, at, hp, atk);
        if (!c) return nullptr;
        CohortSoldier* s = c->soldiersArray[0].get();
        // The cohort places its own units, so the soldier is moved to the exact point afterwards.
        s->transform()->SetPosition(at);
        return s;
    }

    // Lets the next decision run at once.
    static void DecideNow(CohortSoldier* s) {
        // Raises the counter to the cohort's full interval, so that CheckSituation finds the wait
        // already over.
        s->checkSituationTimeCounter = s->cohortParent->syncTime();
        s->CheckSituation();
    }

    std::unique_ptr<test::HeadlessGame> game;
    engine::GameObject* end = nullptr;
    engine::GameObject* start = nullptr;
    engine::GameObject* gateGo = nullptr;
    MainController* driver = nullptr;
    GateController* gate = nullptr;
    int kills = 0;
};

} // namespace soldiers_test
