/*
 * Loads city records by strength and holds them to the limits the battle code relies on. One case
 * walks the shipped records from 1 to 155; another points the content directory at a temporary
 * folder with bad and partial records. A record is either complete, with defaults for what it
 * leaves out, or it is null.
 */
#include "state/CityData.h"

#include <gtest/gtest.h>

#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "tests/support/TempDir.h"

namespace {

TEST(CityData, PathPadsTheStrengthToThreeDigits) {
    // Three digits are a minimum width: 7 is padded to 007, while 1234 keeps all four digits. The
    // path has no extension, though the record on disk ends in .json.
    EXPECT_EQ(CityData::PathFor(7), "Cities/City_007");
    EXPECT_EQ(CityData::PathFor(123), "Cities/City_123");
    EXPECT_EQ(CityData::PathFor(1234), "Cities/City_1234");
}

// Every strength a city icon can carry has a record, and its values fit what the
// battlefield builder and the wave driver do with them.
TEST(CityData, EveryStrengthHasARecordThatFitsTheBattle) {
    engine::Log::SetEcho(false);
    // Created before the loop, so the counts at the end cover all 155 loads. A record that loads
    // but logs a warning fails too.
    engine::LogCapture log;
    for (int s = 1; s <= 155; ++s) {
        SCOPED_TRACE("strength " + std::to_string(s));
        auto city = CityData::LoadForStrength(s);
        ASSERT_NE(city, nullptr);
        EXPECT_GE(city->wallsLvl, 1);
        EXPECT_GE(city->wallSkinIndex, 0);
        EXPECT_LE(city->wallSkinIndex, 3);
        EXPECT_LE(city->towerAmmo.size(), 6u);
        EXPECT_LE(city->catapultAmmo.size(), 2u);
        EXPECT_GE(city->towerLvl, 1);
        EXPECT_GE(city->catapultLvl, 1);
        EXPECT_LE(city->archersAmount, 10);
        EXPECT_GE(city->allSoldiersStrengthIndex, 1);
        EXPECT_GE(city->soldiersPerCohort, 1);
        EXPECT_LE(city->soldiersPerCohort, 8);
        EXPECT_GT(city->soldiersSpawnTime, 0.0f);
        // These three lists run in parallel: the same index gives a cohort's unit type, its size
        // and its second-level flag. A list of another length would leave a cohort without one of
        // them.
        ASSERT_EQ(city->preSoldiersPreSpawn.size(), city->preSoldiersPerCohort.size());
        ASSERT_EQ(city->preSoldiersPreSpawn.size(), city->arePreSoldiersSecondLevel.size());
        for (int n : city->preSoldiersPerCohort) EXPECT_TRUE(n >= 1 && n <= 8);
        for (UnitType t : city->preSoldiersPreSpawn) EXPECT_NE(t, UnitType::Siege);
        // The three armies are separate members, so pointers to them are gathered by kind. Index k
        // then picks the types, sizes and level flags of the same army.
        const std::vector<UnitType>* armies[] = {&city->armySoldiers_0, &city->armySoldiers_1, &city->armySoldiers_2};
        const std::vector<int>* sizes[] = {&city->armySoldiersPerCohort_0, &city->armySoldiersPerCohort_1,
                                           &city->armySoldiersPerCohort_2};
        const std::vector<bool>* second[] = {&city->areArmySoldiersSecondLevel_0, &city->areArmySoldiersSecondLevel_1,
                                             &city->areArmySoldiersSecondLevel_2};
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(armies[k]->empty());
            EXPECT_LE(armies[k]->size(), 18u) << "a colony army has at most 18 cohorts";
            EXPECT_EQ(armies[k]->size(), sizes[k]->size());
            EXPECT_EQ(armies[k]->size(), second[k]->size());
            for (int n : *sizes[k]) EXPECT_TRUE(n >= 1 && n <= 8);
        }
        EXPECT_GE(city->armySoldiersStrengthIndex_0, 1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(CityData, BadRecordsGiveNoRecord) {
    engine::Log::SetEcho(false);
    test::TempDir dir;
    // Each record fails in its own way: an unknown terrain name, a text where a number belongs,
    // and JSON that stops early. The fourth is valid but sets a single member.
    dir.Write("Cities/City_001.json", R"({"cityTerrain":"Swamp","towerAmmo":["Big"]})");
    dir.Write("Cities/City_002.json", R"({"wallsLvl":"high"})");
    dir.Write("Cities/City_003.json", R"({"wallsLvl":)");
    dir.Write("Cities/City_004.json", R"({"wallsLvl":12})");
    engine::DataFiles::SetContentDir(dir.Path());
    engine::LogCapture log;
    EXPECT_EQ(CityData::LoadForStrength(1), nullptr);
    // The error has to quote the bad value, so that someone editing the data can find it.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Swamp"));
    EXPECT_EQ(CityData::LoadForStrength(2), nullptr);
    EXPECT_EQ(CityData::LoadForStrength(3), nullptr);
    // No record was written for strength 9, so a missing file also gives null and does not throw.
    EXPECT_EQ(CityData::LoadForStrength(9), nullptr);
    // Members left out keep the record's defaults.
    auto partial = CityData::LoadForStrength(4);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->wallsLvl, 12);
    EXPECT_EQ(partial->towerLvl, 1);
    EXPECT_EQ(partial->soldiersSpawnTime, 1.0f);
    EXPECT_EQ(partial->armySoldiersStrengthIndex_2, 1);
    // The content directory is a global setting and the temporary folder goes away with this test,
    // so later loads need the normal one back.
    engine::DataFiles::ResetContentDir();
}

} // namespace
