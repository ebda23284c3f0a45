// The battlefield builder and spawner: pieces by level, hero seating and
// escorts, templates and spawn lanes.
#include "tests/battle/MainSceneFixture.h"

#include "battle/TowerController.h"
#include "battle/WallArcher.h"
#include "state/HeroUnitData.h"

namespace battle_test {
namespace {

// The cases fit this rule: levels are dealt out one anchor at a time, and a full round raises all
// ten. Level 11 over 10 anchors is one full round plus one, so anchor 0 has look 1 and anchor 1
// has look 0. A result of -1 means the anchor is still empty, as with level 3 at anchor 3, because
// anchors 0 to 2 took the three levels.
TEST(Battlefield, WallArchersFillTheAnchorsThenLevelUp) {
    struct Case {
        // The order here differs from the call below, which takes the anchor first and the
        // archers' level last.
        int archersLvl, anchor, expected;
    };
    const Case cases[] = {{0, 0, -1}, {10, 0, 0}, {10, 9, 0}, {11, 0, 1}, {11, 1, 0}, {50, 0, 4}, {50, 9, 4}, {3, 3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(UpgradesController::WallArcherLevel(c.anchor, 10, c.archersLvl), c.expected)
            << c.archersLvl << " anchor " << c.anchor;
}

// The first argument is the place and the second the wall level; -1 means no tower stands there.
// Place 0 gets its tower exactly at level 3, when place 1 is still empty.
TEST(Battlefield, HomeTowersByWallUpgrades) {
    EXPECT_EQ(UpgradesController::HomeTowerLevel(0, 2), -1);
    EXPECT_EQ(UpgradesController::HomeTowerLevel(0, 3), 0);
    EXPECT_EQ(UpgradesController::HomeTowerLevel(1, 3), -1);
    for (int place = 0; place < 6; ++place) EXPECT_EQ(UpgradesController::HomeTowerLevel(place, 144), 3) << place;
    // One level short of 144 the last place is still empty, yet at 144 it has look 3. A tower can
    // therefore appear at a high look without passing through the lower ones.
    EXPECT_EQ(UpgradesController::HomeTowerLevel(5, 143), -1);
    EXPECT_EQ(UpgradesController::HomeTowerLevel(3, 68), 2);
    // Levels 5 and 6 pin the first change of look from both sides; 36 and 96 show the looks that
    // follow.
    EXPECT_EQ(UpgradesController::HomeWallLook(5), 0);
    EXPECT_EQ(UpgradesController::HomeWallLook(6), 1);
    EXPECT_EQ(UpgradesController::HomeWallLook(36), 2);
    EXPECT_EQ(UpgradesController::HomeWallLook(96), 3);
}

// In {3, 1, 0} the last level above two is at index 0, so the tier is 1. In {3, 3, 3} it is at
// index 2, and one past that would be 3, but the result stays at 2. An empty list gives 0 like a
// list of zeros.
TEST(Battlefield, TechTierIsOnePastTheLastLevelAboveTwo) {
    EXPECT_EQ(UpgradesController::GetUnitTechIndex({0, 0, 0}), 0);
    EXPECT_EQ(UpgradesController::GetUnitTechIndex({3, 1, 0}), 1);
    EXPECT_EQ(UpgradesController::GetUnitTechIndex({3, 3, 3}), 2);
    EXPECT_EQ(UpgradesController::GetUnitTechIndex({}), 0);
}

TEST(Battlefield, KindsAndPaths) {
    CohortType t;
    CohortSubType s;
    UpgradesController::GetUnitTypeAndSubType(UnitType::Archer, t, s, false);
    EXPECT_EQ(t, CohortType::Ranged);
    EXPECT_EQ(s, CohortSubType::Javaline);
    // The screen is static state read during the call, so it has to be set first. With the last
    // argument true, a siege unit is Mounted on this screen and None on DefendStarted.
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    UpgradesController::GetUnitTypeAndSubType(UnitType::Siege, t, s, true);
    EXPECT_EQ(s, CohortSubType::Mounted);
    MainController::worldScreen = WorldScreen::DefendStarted;
    UpgradesController::GetUnitTypeAndSubType(UnitType::Siege, t, s, true);
    EXPECT_EQ(s, CohortSubType::None);
    EXPECT_EQ(UpgradesController::GetUnitDataPath(Faction::Gallic, UnitType::Sword, 1),
              "Soldiers/CohortData/Gallic/Cohort_Melee_1");
    // A siege path ends in the bare number, without the Cohort_Melee part that the sword path
    // carries.
    EXPECT_EQ(UpgradesController::GetUnitDataPath(Faction::Italian, UnitType::Siege, 0), "Soldiers/CohortData/Italian/0");
    EXPECT_EQ(UpgradesController::GetFactionName(Faction::Gallic), "Gaul");
    EXPECT_EQ(UpgradesController::GetFactionName(Faction::Dravikan), "");
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    // Static save data is cleared before the wave is set, so values left by earlier tests cannot
    // steer the template choice.
    PlayerSaveController::ResetStaticState();
    PlayerSaveController::playerWave(60);
    // On the upgrade screen the wave picks the siege template: an elephant at 60, a ram at 40. On
    // the attack screen wave 60 still gives a ram.
    EXPECT_EQ(UpgradesController::GetUnitBaseTemplatePath(UnitType::Siege, 1), "Soldiers/Cohorts/Siege/WarElephant_1");
    PlayerSaveController::playerWave(40);
    EXPECT_EQ(UpgradesController::GetUnitBaseTemplatePath(UnitType::Siege, 1), "Soldiers/Cohorts/Siege/BatteringRam_1");
    MainController::worldScreen = WorldScreen::AttackStarted;
    PlayerSaveController::playerWave(60);
    EXPECT_EQ(UpgradesController::GetUnitBaseTemplatePath(UnitType::Siege, 0), "Soldiers/Cohorts/Siege/BatteringRam_0");
    // Mounted units share one template whose path carries no number, unlike the siege paths.
    EXPECT_EQ(UpgradesController::GetUnitBaseTemplatePath(UnitType::Mounted, 0), "Soldiers/Cohorts/EmptyMountedCohort");
}

class Builder : public MainSceneTest {};

TEST_F(Builder, AFreshHomeFieldHasItsWallGateAndNoTowers) {
    OpenMainScene();
    ASSERT_NE(up->wallObject.get(), nullptr);
    EXPECT_EQ(up->lastWallPath, "Walls/WallLvl0");
    EXPECT_NE(up->gateController(), nullptr);
    for (auto& t : up->towersObject) EXPECT_FALSE(t);
    EXPECT_EQ(up->lastPitchPath, "Pitch/Trench_0");
    EXPECT_NE(up->generalObject.get(), nullptr);
    EXPECT_FLOAT_EQ(main->gateLife, 100.0f);
}

TEST_F(Builder, UpgradesRebuildOnlyThePiecesWhosePathChanged) {
    OpenMainScene();
    // Kept to compare identity: an unchanged path must leave this very object standing, not an
    // equal copy of it.
    engine::GameObject* wall = up->wallObject.get();
    PlayerSaveController::WallLvl = 3;   // same look, first tower
    MainController::worldScreen = WorldScreen::Upgrade;
    up->SetInitialStructure(false);
    EXPECT_EQ(up->wallObject.get(), wall);
    ASSERT_TRUE(up->towersObject[0]);
    EXPECT_EQ(up->lastTowerPaths[0], "Towers/Tower_0");
    ASSERT_TRUE(up->towersController()[0]);
    PlayerSaveController::WallLvl = 6;   // a new look
    up->SetInitialStructure(false);
    game->Step();
    EXPECT_NE(up->wallObject.get(), wall);
    EXPECT_EQ(up->lastWallPath, "Walls/WallLvl1");
    // The new look brings its own altitude and a stronger gate, 400 against the 100 of a fresh
    // field.
    EXPECT_FLOAT_EQ(up->wallAltitude, 0.71f);
    EXPECT_FLOAT_EQ(main->gateLife, 400.0f);
}

TEST_F(Builder, ArchersAreBuiltAndRefreshed) {
    OpenMainScene();
    // Eleven levels over ten anchors give the first archer look 1 and leave the others at look 0,
    // so both paths can be checked in one build.
    PlayerSaveController::ArchersLvl = 11;
    up->SetInitialStructure(false);
    const size_t n = up->wallArchersTransform.size();
    ASSERT_EQ(n, 10u);
    EXPECT_EQ(up->lastArcherPaths[0], "Soldiers/Units/Dravikan/WallArcher/WallArcher_1");
    EXPECT_EQ(up->lastArcherPaths[1], "Soldiers/Units/Dravikan/WallArcher/WallArcher_0");
    ASSERT_NE(up->wallArchersObject[1]->GetComponentInChildren<WallArcher>(), nullptr);
    // An unchanged archer is kept (its statistics refreshed), not built again.
    engine::GameObject* second = up->wallArchersObject[1].get();
    up->SetInitialStructure(false);
    EXPECT_EQ(up->wallArchersObject[1].get(), second);
}

TEST_F(Builder, HeroesAreSeatedWithEscortsByLevel) {
    // Saved values must be in place before the scene opens, since heroes and escorts are checked
    // straight after it with no further build.
    engine::PlayerPrefs::SetInt("heroLevel_0", 24);   // the first hero, owned
    engine::PlayerPrefs::SetInt("heroSelected_0", 1);
    OpenMainScene();
    ASSERT_EQ(up->heroesObject.size(), 1u);
    ASSERT_EQ(up->cohortsFriendArray.size(), 2u);   // the hero and the escort
    Cohort* escort = up->cohortsFriendArray[1].get();
    ASSERT_NE(escort, nullptr);
    EXPECT_EQ(escort->soldiersArray.size(), 2u);
    EXPECT_EQ(escort->perk, HeroeType::DravikanCommander);
    // A second owned hero fills the empty slot.
    EXPECT_EQ(PlayerSaveController::heroeSelected[1], HeroeType::None);
}

TEST_F(Builder, InAColonyDefenceTheHeroSlotsAreSwapped) {
    OpenMainScene();
    // The saved selection itself is not reordered. Defend makes slot 0 read the second entry, and
    // going back to Upgrade makes it read the first again.
    PlayerSaveController::heroeSelected = {HeroeType::Gladiator, HeroeType::Vesta};
    MainController::worldScreen = WorldScreen::Defend;
    EXPECT_EQ(up->GetHeroInSlot(0), HeroeType::Vesta);
    MainController::worldScreen = WorldScreen::Upgrade;
    EXPECT_EQ(up->GetHeroInSlot(0), HeroeType::Gladiator);
}

TEST_F(Builder, EnemyLanesAndPlayerSpawnCosts) {
    OpenMainScene();
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    const engine::Vec3 a = up->attackTransform->transform()->position();
    // The number picks the lane: 1 and 2 lie on opposite sides of the attack point, and 4 falls
    // back into the lane of 1.
    EXPECT_EQ(up->SpawnPosition(false, CohortStance::Attacker, 1, false, false), (a + engine::Vec3{0, 0, -4}));
    EXPECT_EQ(up->SpawnPosition(false, CohortStance::Attacker, 2, false, false), (a + engine::Vec3{0, 0, 4}));
    EXPECT_EQ(up->SpawnPosition(false, CohortStance::Attacker, 4, false, false), (a + engine::Vec3{0, 0, -4}));
    // With the three flags set, the point also moves along x by 4 - 1 - 10 = -7.
    EXPECT_EQ(up->SpawnPosition(true, CohortStance::Attacker, 3, true, true), (a + engine::Vec3{4 - 1 - 10, 0, -4}));
    // A known starting value makes the cost of the spawn visible: it falls from 1.0 to 0.5, and
    // the gate opens as part of the same call.
    up->timeSpawn = 1.0f;
    Cohort* c = up->SpawnUnitDravikan(false, 0, CohortStance::Defender, Faction::Dravikan, UnitType::Sword, 0, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(up->timeSpawn, 0.5f);
    EXPECT_TRUE(up->gateController()->isOpen);
    EXPECT_EQ(c->soldiersArray.size(), 2u);
    Cohort* e = up->SpawnUnitBarbarian(false, CohortStance::Attacker, Faction::Italian, UnitType::Siege, 0, 5, 0, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->soldiersArray.size(), 1u) << "a siege engine is one soldier";
}

} // namespace
} // namespace battle_test
