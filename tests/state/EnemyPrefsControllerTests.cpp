/*
 * Checks how two setters hand a battle's set-up to shared static fields. SetConfigurationInvasion
 * and SetConfigurationDefendColony overlap in most fields, but each leaves alone those that only
 * the other one sets. The tests call them in both orders and check the new values as well as those
 * left behind, so code reading a field must know which setter last wrote it. The fixture resets
 * the statics before and after each test, because leftovers would otherwise pass from test to
 * test.
 */
#include "state/EnemyPrefsController.h"

#include <gtest/gtest.h>

#include "state/CityData.h"
#include "tests/state/StateTestSupport.h"

using E = EnemyPrefsController;

namespace {

class EnemyPrefs : public ::testing::Test {
protected:
    void SetUp() override { E::ResetStaticState(); }
    void TearDown() override { E::ResetStaticState(); }

    // Nearly every value differs from its counterpart in Invade, so a field that was not
    // overwritten shows up. The long runs of plain ints would still compile if two were swapped,
    // which is why the tests check them field by field.
    static void DefendColony() {
        E::SetConfigurationDefendColony(14, 30, CityTerrain::Rocky, Faction::Iberian, 25, 2, 1, 3, 4, 5,
                                        {TowerAmmoType::Small}, 2, 3, 4, {CatapultAmmoType::Small, CatapultAmmoType::Big},
                                        true, 6, 2, 35, {true, false}, {5, 6}, {UnitType::Spear, UnitType::Siege});
    }
    // The empty catapult list is deliberate input: it must replace the two entries of a preceding
    // colony defence, not be taken as nothing to set.
    static void Invade() {
        E::SetConfigurationInvasion(3, 9, 8, CityTerrain::Desert, Faction::Gallic, 9, 0, 1, 2, 3,
                                    {TowerAmmoType::Big, TowerAmmoType::Small}, 1, 1, 1, {}, false, 2, 1, 9,
                                    {false}, {4}, {UnitType::Archer}, true, 3, 1.5f);
    }
};

// The army lists and the difficulty index have no counterpart among the invasion arguments, so
// they keep the values of the colony defence.
TEST_F(EnemyPrefs, InvasionAfterColonyDefenceKeepsTheDefenceFields) {
    DefendColony();
    Invade();
    EXPECT_EQ(E::LevelIndex, 3);
    EXPECT_EQ(E::CityStrength, 9);
    EXPECT_EQ(E::CityCostIndex, 8);
    EXPECT_EQ(E::TerrainSelected, CityTerrain::Desert);
    EXPECT_EQ(E::FactionSelected, Faction::Gallic);
    EXPECT_EQ(E::TowerAmmo.size(), 2u);
    EXPECT_TRUE(E::CatapultAmmo.empty());
    EXPECT_EQ(E::PreSoldiersPreSpawn, std::vector<UnitType>{UnitType::Archer});
    EXPECT_EQ(E::SoldiersPerCohort, 3);
    EXPECT_EQ(E::SoldiersSpawnTime, 1.5f);
    // Left from the colony defence.
    EXPECT_EQ(E::CityDifficultyIndex, 1);
    EXPECT_EQ(E::ArmySoldiers, (std::vector<UnitType>{UnitType::Spear, UnitType::Siege}));
    EXPECT_EQ(E::ArmySoldiersPerCohort, (std::vector<int>{5, 6}));
    EXPECT_EQ(E::AreArmySoldiersSecondLevel, (std::vector<bool>{true, false}));
}

// The reverse order: the cost index, the pre-soldier lists and the soldiers' level flag and spawn
// time survive, while the shared fields take the new values.
TEST_F(EnemyPrefs, ColonyDefenceAfterInvasionKeepsTheInvasionFields) {
    Invade();
    DefendColony();
    EXPECT_EQ(E::LevelIndex, 14);
    EXPECT_EQ(E::FactionSelected, Faction::Iberian);
    EXPECT_EQ(E::WallLvl, 25);
    EXPECT_EQ(E::WallSkin, 2);
    EXPECT_EQ(E::CityDifficultyIndex, 1);
    EXPECT_EQ(E::TowerLvl, 3);
    EXPECT_EQ(E::TowerAmmoBigLvl, 4);
    EXPECT_EQ(E::TowerAmmoSmallLvl, 5);
    EXPECT_EQ(E::CatapultLvl, 2);
    EXPECT_EQ(E::CatapultAmmoBigLvl, 3);
    EXPECT_EQ(E::CatapultAmmoSmallLvl, 4);
    EXPECT_TRUE(E::AreArchersSecondLevel);
    EXPECT_EQ(E::ArchersAmount, 6);
    EXPECT_EQ(E::ArchersLvl, 2);
    EXPECT_EQ(E::AllSoldiersStrengthIndex, 35);
    // Left from the invasion.
    EXPECT_EQ(E::CityCostIndex, 8);
    EXPECT_EQ(E::PreSoldiersPerCohort, std::vector<int>{4});
    EXPECT_TRUE(E::AreSoldiersSecondLevel);
    EXPECT_EQ(E::SoldiersSpawnTime, 1.5f);
}

TEST_F(EnemyPrefs, ACityRecordHandsOverWhole) {
    engine::Log::SetEcho(false);
    auto city = CityData::LoadForStrength(42);
    ASSERT_NE(city, nullptr);
    // Ammunition levels go big before small, for towers and catapults alike. The arguments are
    // adjacent ints, so the compiler can't notice a swap.
    E::SetConfigurationInvasion(17, 42, 16, city->cityTerrain, Faction::Italian, city->wallsLvl, city->wallSkinIndex,
                                city->towerLvl, city->towerAmmoBigLvl, city->towerAmmoSmallLvl, city->towerAmmo,
                                city->catapultLvl, city->catapultAmmoBigLvl, city->catapultAmmoSmallLvl,
                                city->catapultAmmo, city->areArchersSecondLevel, city->archersAmount,
                                city->archersLvl, city->allSoldiersStrengthIndex, city->arePreSoldiersSecondLevel,
                                city->preSoldiersPerCohort, city->preSoldiersPreSpawn, city->areSoldiersSecondLevel,
                                city->soldiersPerCohort, city->soldiersSpawnTime);
    EXPECT_EQ(E::TowerAmmo, city->towerAmmo);
    EXPECT_EQ(E::PreSoldiersPreSpawn, city->preSoldiersPreSpawn);
    // The setter receives the record's own strength index here, so this also shows that the record
    // loaded for strength 42 carries 42.
    EXPECT_EQ(E::AllSoldiersStrengthIndex, 42);
}

} // namespace
