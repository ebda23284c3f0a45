/*
 * Checks reading and writing of a save stored as one line of 289 values split by semicolons.
 * Values have no names, so meaning depends on position alone, and OldLine builds a sample in
 * exactly that order for the tests to read, alter or cut. A faulty line must be refused with the
 * first bad position named and the caller's data left as it was.
 */
#include <gtest/gtest.h>

#include "state/LegacyCloudSave.h"

namespace {

// A line as an old install stored it: floats with their fraction, flags as 0/1.
std::string OldLine() {
    // These nine values take positions 0 to 8, and the groups that follow run on from there.
    // Adding or dropping one value shifts everything after it.
    std::string t = "1520.75;34;2;7;120.5;5;3;2;4;";   // gold .. archers, two heroes
    t += "12;8;0;3;";                                    // hero levels 0..3
    t += "0;1;0;1;1;0;";                                 // ballista ammunition
    t += "6;2;3;1;0;4;2;1;";                             // ballista levels, catapult ammo and levels
    t += "3;3;2;1;0;0;0;";                               // spear
    t += "3;3;3;2;2;1;0;0;0;0;";                         // melee
    t += "2;1;0;0;0;";                                   // ranged
    t += "1;0;0;0;";                                     // mounted
    t += "1;1;0;0;";                                     // siege
    t += "1;1;0;0;0;0;0;0;0;";                           // mercenaries
    t += "2;1;0;3;1;0;0;1;";                             // base skills
    t += "1;0;0;0;2;0;1;0;";                             // army skills
    t += "1;0;1;";                                       // powers
    // Two blocks of 100 follow, conquered flags and then levels. The first 12 cities are
    // conquered, with levels repeating 0, 1, 2, so city 5 has level 5 % 3 = 2.
    for (int i = 0; i < 100; ++i) t += i < 12 ? "1;" : "0;";
    for (int i = 0; i < 100; ++i) t += i < 12 ? std::to_string(i % 3) + ";" : "0;";
    // The last value has no separator after it and takes position 288.
    t += "7;9;1;0";
    return t;
}

TEST(LegacyCloudSave, ReadsEveryPositionOfAnOldLine) {
    LegacyCloudSaveData d;
    std::string error;
    ASSERT_TRUE(LegacyCloudSave::Read(OldLine(), d, &error)) << error;
    EXPECT_EQ(d.gold, 1520.75f);
    EXPECT_EQ(d.wave, 34);
    EXPECT_EQ(d.level, 7);
    EXPECT_EQ(d.exp, 120.5f);
    EXPECT_EQ(d.heroSelected, (std::array<int32_t, 2>{2, 4}));
    EXPECT_EQ(d.heroLvl, (std::array<int32_t, 4>{12, 8, 0, 3}));
    EXPECT_EQ(d.towerAmmo[5], 0);
    EXPECT_EQ(d.towerLvl, 6);
    EXPECT_EQ(d.catapultAmmoBigLvl, 1);
    EXPECT_EQ(d.techSpear[2], 2);
    EXPECT_EQ(d.techMelee[5], 1);
    EXPECT_EQ(d.techSiege[1], 1);
    EXPECT_TRUE(d.mercenary[1]);
    EXPECT_FALSE(d.mercenary[2]);
    EXPECT_EQ(d.generalBase[3], 3);
    EXPECT_EQ(d.generalArmy[4], 2);
    EXPECT_EQ(d.generalPowers, (std::array<int32_t, 3>{1, 0, 1}));
    EXPECT_TRUE(d.citiesConquered[11]);
    EXPECT_FALSE(d.citiesConquered[12]);
    EXPECT_EQ(d.citiesLevel[5], 2);
    EXPECT_EQ(d.unused, (std::array<int32_t, 2>{7, 9}));
    EXPECT_TRUE(d.tutorialSpecialArmy);
    EXPECT_FALSE(d.tutorialSpecialElephants);
}

TEST(LegacyCloudSave, DoubledSeparatorsDoNotShiftPositions) {
    std::string doubled = OldLine();
    // Each separator is doubled in place. The search resumes at + 2, past both the inserted one
    // and the one it pushed along; resuming any earlier would find the same separator again and
    // never end.
    for (size_t at = doubled.find(';'); at != std::string::npos; at = doubled.find(';', at + 2)) doubled.insert(at, ";");
    LegacyCloudSaveData a, b;
    ASSERT_TRUE(LegacyCloudSave::Read(OldLine(), a));
    // Separators are also added at both ends, so empty pieces must be skipped there too and not
    // counted as positions.
    ASSERT_TRUE(LegacyCloudSave::Read(";" + doubled + ";;", b));
    EXPECT_EQ(LegacyCloudSave::Write(a), LegacyCloudSave::Write(b));
}

// The two written texts are compared with each other and not with OldLine, so Write is free to
// spell a number differently as long as reading it back loses nothing.
TEST(LegacyCloudSave, WriterAndReaderAgree) {
    LegacyCloudSaveData a;
    ASSERT_TRUE(LegacyCloudSave::Read(OldLine(), a));
    LegacyCloudSaveData b;
    ASSERT_TRUE(LegacyCloudSave::Read(LegacyCloudSave::Write(a), b));
    EXPECT_EQ(LegacyCloudSave::Write(b), LegacyCloudSave::Write(a));
}

TEST(LegacyCloudSave, BadTextsNameTheFirstBadPosition) {
    const std::string line = OldLine();
    // Cutting at the last separator leaves positions 0 to 287, so the reader runs out at 288.
    const std::string short288 = line.substr(0, line.rfind(';'));
    struct Case {
        std::string text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {short288, "ends at position 288 of 289"},
        {"", "ends at position 0"},
        {"12.5;x" + line.substr(line.find(';', line.find(';') + 1)), "integer from position 1 with value x"},
        {"Infinity" + line.substr(line.find(';')), "float from position 0 with value Infinity"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        LegacyCloudSaveData d;
        // A marker value: it must still be there after the failed read, even in the case where the
        // wave at position 1 comes before the fault.
        d.wave = 77;
        std::string error;
        EXPECT_FALSE(LegacyCloudSave::Read(cases[i].text, d, &error)) << i;
        EXPECT_NE(error.find(cases[i].message), std::string::npos) << error;
        EXPECT_EQ(d.wave, 77);
    }
    // Position 1 is an integer: a value past 32 bits is refused.
    LegacyCloudSaveData d;
    std::string error;
    // The first value is kept and the second replaced by 4294967296, which is 2 to the power of
    // 32. Cut to 32 bits it would turn into 0 and pass as a valid wave.
    std::string hugeWave = line.substr(0, line.find(';') + 1) + "4294967296" + line.substr(line.find(';', line.find(';') + 1));
    EXPECT_FALSE(LegacyCloudSave::Read(hugeWave, d, &error));
    EXPECT_NE(error.find("position 1"), std::string::npos) << error;
}

} // namespace
