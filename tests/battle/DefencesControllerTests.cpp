// The defences' half of the display: the power cycle and cooldowns, the tower
// meter, and the enemy city's own play in an invasion.
#include "tests/battle/DefenceFixture.h"

#include "battle/BouldersShower.h"
#include "battle/CatapultController.h"
#include "battle/TowerController.h"
#include "battle/UIController.h"
#include "framework/TarvelEventHandler.h"

namespace defences_test {
namespace {

// Adds the display and the defence controls to the driver's object, next to the UpgradesController
// that DefenceField put there, and counts each power reported as used. Towers and catapults are
// not present by default; a test adds those it needs.
class DefencesTest : public DefenceField {
protected:
    void SetUp() override {
        // The base set-up has to come first, since it provides the driver and the upgrades object
        // used below.
        DefenceField::SetUp();
        driver->gameObject()->AddComponent<UIController>();
        controls = driver->gameObject()->AddComponent<DefencesController>();
        TarvelEventHandler::onPowerHabilityUsed.AddCallback([this] { ++powersUsed; });
        // The order fixes the numbering used everywhere else: 0 is the war cry, 1 the boulders, 2
        // the arrows. ButtonPressPower and the meter counters use the same indices.
        driver->timeReloadPower = {ConfigPrefsController::generalPowerWarCryCooldown,
                                   ConfigPrefsController::generalPowerBouldersCooldown,
                                   ConfigPrefsController::generalPowerArrowsCooldown};
        // One step lets the newly added components start before a test calls them.
        game->Step();
    }
    // A tower's slot is simply its position in the list, so the order of calls matters to tests
    // about the first slot.
    TowerController* Tower(engine::Vec3 at) {
        auto* t = engine::Resources::Instantiate("Towers/Tower_0", at, engine::Quaternion::identity())->GetComponent<TowerController>();
        up->_towersController.push_back(t);
        return t;
    }
    // The catapult is given its initial status before it is listed, so the controls never find it
    // half set up.
    CatapultController* Catapult() {
        auto* c = engine::Resources::Instantiate("Catapults/Catapult_0", {-3, 0, 0}, engine::Quaternion::identity())
                      ->GetComponent<CatapultController>();
        c->SetInitialStatus();
        up->_catapultsController.push_back(c);
        return c;
    }
    DefencesController* controls = nullptr;
    int powersUsed = 0;
};

// Measures each cooldown by running the meter in 0.01 s steps and counting them. Bonuses speed up
// the filling and so divide the time: level 4 fills 1.1 times as fast, turning 20 s into about
// 18.2 s, and a card multiplier of 2 turns it into 10 s.
TEST_F(DefencesTest, PowerCooldownsWithTheDefaults) {
    SetScreen(1);
    struct Case { int level; float card; float seconds[3]; };
    const Case cases[] = {
        {0, 1.0f, {20, 60, 40}},
        {4, 1.0f, {20 / 1.1f, 60 / 1.1f, 40 / 1.1f}},
        {0, 2.0f, {10, 30, 20}},
    };
    for (const auto& c : cases) {
        // All three levels and the cards are set again for each row, so no bonus carries over from
        // the row before.
        PlayerSaveController::GeneralTechPowers_WarCry = c.level;
        PlayerSaveController::GeneralTechPowers_CatapultsShower = c.level;
        PlayerSaveController::GeneralTechPowers_ArchersShower = c.level;
        CardsHooks::Install(std::make_shared<FixedCards>(c.card));
        for (int i = 0; i < 3; ++i) {
            // Every meter goes back to empty, so each power is timed from zero.
            driver->timeReloadPowerCounter = {0, 0, 0};
            const float dt = 0.01f;
            int steps = 0;
            // The step limit ends the loop if a meter stops filling; the time check then fails
            // instead of the test hanging.
            while (driver->timeReloadPowerCounter[static_cast<size_t>(i)] < driver->timeReloadPower[static_cast<size_t>(i)] && steps < 100000) {
                driver->UpdatePowerAndSpawnMeters(dt);
                ++steps;
            }
            const float expected = c.seconds[i] / (1.0f + 0.0f);
            // The tolerance is five steps wide, which covers the last partial step and the
            // rounding added up over thousands of small additions.
            EXPECT_NEAR(static_cast<float>(steps) * dt, expected, 0.05f) << "power " << i << " level " << c.level;
        }
    }
}

TEST_F(DefencesTest, WarCryActsAtOnce) {
    SetScreen(1);
    // The meter is set to full by hand, so the test need not wait out the cooldown.
    driver->timeReloadPowerCounter[0] = driver->timeReloadPower[0];
    controls->ButtonPressPower(0);
    EXPECT_TRUE(UpgradesController::isWarcryActive);
    EXPECT_FLOAT_EQ(driver->timeReloadPowerCounter[0], 0.0f);
    EXPECT_FLOAT_EQ(up->timeWarcryActual, ConfigPrefsController::generalPowerWarCryDurationBase);
    EXPECT_EQ(powersUsed, 1);
    // The war cry needs no target: the press itself starts it, empties the meter and raises the
    // event, without passing through the aiming state that the rains use.
    EXPECT_FALSE(DefencesController::IsShootingPower);
}

TEST_F(DefencesTest, CancelledRainKeepsItsMeterAndRaisesNothing) {
    SetScreen(1);
    driver->timeReloadPowerCounter[1] = driver->timeReloadPower[1];
    controls->ButtonPressPower(1);
    EXPECT_TRUE(DefencesController::IsShootingPower);
    // PowerIndex counts only the aimed powers, so it is one less than the button: boulders are
    // button 1 and index 0, arrows button 2 and index 1.
    EXPECT_EQ(DefencesController::PowerIndex, 0);
    EXPECT_TRUE(controls->warfareObject->activeSelf());
    // The first argument cancels the shot, so the point passed with it is ignored. The meter stays
    // full and the player can aim again at once.
    controls->FinishedPowerShoot(true, {20, 0.05f, 0});
    EXPECT_FALSE(DefencesController::IsShootingPower);
    EXPECT_FALSE(controls->warfareObject->activeSelf());
    EXPECT_FLOAT_EQ(driver->timeReloadPowerCounter[1], driver->timeReloadPower[1]);
    EXPECT_EQ(powersUsed, 0);
    EXPECT_TRUE(engine::FindObjectsOfType<BouldersShower>().empty());
}

TEST_F(DefencesTest, FiredRainsResetTheirMeterAndFallWhereAimed) {
    SetScreen(1);
    // All meters are full, so the checks below can show that firing one power empties its own
    // meter and leaves the others alone.
    driver->timeReloadPowerCounter = driver->timeReloadPower;
    controls->ButtonPressPower(2);
    EXPECT_EQ(DefencesController::PowerIndex, 1);
    controls->FinishedPowerShoot(false, {20, 0.05f, 3});
    EXPECT_FLOAT_EQ(driver->timeReloadPowerCounter[2], 0.0f);
    EXPECT_FLOAT_EQ(driver->timeReloadPowerCounter[1], driver->timeReloadPower[1]);
    EXPECT_TRUE(engine::GameObject::Find("ArrowsShower"));
    controls->ButtonPressPower(1);
    controls->FinishedPowerShoot(false, {15, 0.05f, 0});
    EXPECT_FLOAT_EQ(driver->timeReloadPowerCounter[1], 0.0f);
    // The boulders are looked up by component and must be the only such shower, placed at the x of
    // the second aim and not at that of the arrows.
    auto rains = engine::FindObjectsOfType<BouldersShower>();
    ASSERT_EQ(rains.size(), 1u);
    EXPECT_FLOAT_EQ(rains[0]->transform()->position().x, 15.0f);
    // The event comes once per shot fired, not once per button press.
    EXPECT_EQ(powersUsed, 2);
}

TEST_F(DefencesTest, OnlyOneAimAtATime) {
    SetScreen(1);
    Catapult();
    // The catapult takes the aim first, and the later power press must neither replace it nor open
    // a second one.
    controls->ButtonPressShootCatapult(0);
    controls->ButtonPressPower(1);
    EXPECT_TRUE(DefencesController::IsShootingCatapult);
    EXPECT_FALSE(DefencesController::IsShootingPower);
}

TEST_F(DefencesTest, TowerMeterNeedsAFirstTowerAndATarget) {
    SetScreen(3);
    EnemyPrefsController::TowerLvl = 50;
    up->towerTimeReload = 5.0f;
    up->towerTimeReloadCounter = 0.0f;
    controls->UpdateTowers(10.0f);
    EXPECT_FLOAT_EQ(up->towerTimeReloadCounter, 0.0f) << "no tower in the first slot: no meter";
    // The tower goes into the second slot behind an empty first one. The meter looks at the first
    // slot alone, so a working tower further back does not start it.
    up->_towersController.push_back(nullptr);
    Tower({0, 3, 2});
    controls->UpdateTowers(10.0f);
    EXPECT_FLOAT_EQ(up->towerTimeReloadCounter, 0.0f) << "an empty first slot keeps the towers silent";
    up->_towersController.clear();
    TowerController* t = Tower({0, 3, 0});
    // A level of 50 gives 0.6 + 0.3 = 0.9 per second, so 100 s bring the meter to 90, far past the
    // reload time of 5.
    controls->UpdateTowers(100.0f);
    // 0.6 + 0.6 x 0.01 x 50 per second, no clamp.
    EXPECT_NEAR(up->towerTimeReloadCounter, 100.0f * 0.9f, 1e-2f);
    EXPECT_FALSE(controls->TowersReady()) << "full, but nobody to shoot";
    Defender({5, 0, 0});
    Attacker({5, 0, 0});
    // The search is run directly, so a target exists without waiting for the tower to look for
    // one.
    t->SearchTarget();
    ASSERT_NE(t->TargetObject(), nullptr);
    // A time step of zero adds nothing to the meter, so the drop to 0 can only come from the
    // volley.
    controls->UpdateTowers(0.0f);
    EXPECT_FLOAT_EQ(up->towerTimeReloadCounter, 0.0f) << "the enemy city fires by itself";
}

TEST_F(DefencesTest, EnemyCatapultTargetsOnlyLivingSoldiersInReach) {
    SetScreen(3);
    CohortSoldier* far = Defender({70, 0, 0});
    // Holding the soldier stops it from walking into reach while the test runs.
    Hold(far, {70, 0, 0});
    CohortSoldier* dead = Defender({10, 0, 0});
    dead->statsHP = 0;
    CatapultController* cat = Catapult();
    // Passing the whole reload time at once loads the catapult, so only the lack of a target can
    // hold it back.
    cat->TimeReloadCounter(cat->TimeReload());
    for (int f = 0; f < 5; ++f) controls->UpdateEnemyCatapults();
    EXPECT_TRUE(cat->IsReloaded()) << "nobody in reach: the catapult holds its fire";
    CohortSoldier* near = Defender({30, 0, 2});
    Hold(near, {30, 0, 2});
    auto target = DefencesController::EnemyCatapultTarget(up->cohortsFriendArray);
    ASSERT_TRUE(target.has_value());
    // The dead soldier at x 10 and the distant one at x 70 are still in the list, so this answer
    // shows that both were passed over.
    EXPECT_EQ(*target, (engine::Vec3{30, 0, 2}));
    controls->UpdateEnemyCatapults();
    EXPECT_FALSE(cat->IsReloaded());
    EXPECT_EQ(cat->positionTarget, (engine::Vec3{30, 0, 2}));
}

TEST_F(DefencesTest, EnemyCityDeploysDefendersFromTheMeter) {
    SetScreen(3);
    EnemyPrefsController::FactionSelected = Faction::Italian;
    struct Case { int perCohort; int soldiers; };
    // The cohort size is kept between 1 and 8: 0 is raised to 1, 5 stays as it is and 12 is cut to
    // 8.
    for (const Case c : {Case{0, 1}, Case{5, 5}, Case{12, 8}}) EXPECT_EQ(DefencesController::EnemyCohortSoldiers(c.perCohort), c.soldiers);
    EnemyPrefsController::SoldiersPerCohort = 3;
    // A value of 1 is a full spawn meter. It pays for two cohorts, one per call, and the third
    // call finds nothing left to spend.
    up->timeSpawn = 1.0f;
    const size_t before = up->cohortsEnemyArray.size();
    controls->UpdateEnemySpawns();
    EXPECT_EQ(up->cohortsEnemyArray.size(), before + 1);
    controls->UpdateEnemySpawns();
    EXPECT_EQ(up->cohortsEnemyArray.size(), before + 2) << "a full meter sends two cohorts in two frames";
    controls->UpdateEnemySpawns();
    EXPECT_EQ(up->cohortsEnemyArray.size(), before + 2);
    // Starts at the old size, so only the cohorts sent by this test are examined. They sit in the
    // enemy list yet hold the Defender stance, because in an invasion the enemy is the side being
    // attacked.
    for (size_t i = before; i < up->cohortsEnemyArray.size(); ++i) {
        Cohort* cohort = up->cohortsEnemyArray[i].get();
        ASSERT_NE(cohort, nullptr);
        EXPECT_EQ(cohort->stance, CohortStance::Defender);
        EXPECT_NE(cohort->type, CohortType::Siege);
        EXPECT_NE(cohort->type, CohortType::Ranged);
    }
}

} // namespace
} // namespace defences_test
