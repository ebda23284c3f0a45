// The combat formulas of the balance configuration.
#include "state/ConfigPrefsController.h"

#include "FakeSaveReader.h"
#include "engine/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using CPC = ConfigPrefsController;
using Combat = BalanceTest;

namespace {
constexpr CohortType kRanged = CohortType::Ranged, kMixed = CohortType::Mixed, kSiege = CohortType::Siege;
constexpr CohortSubType kNone = CohortSubType::None, kSpear = CohortSubType::Spear, kMounted = CohortSubType::Mounted,
                        kJavaline = CohortSubType::Javaline;
} // namespace

// The cases sit on both sides of each band edge: wave 100 still gives 1.0 and wave 101 already
// gives 0.95. Waves below 1 share the first band and very late waves stay in the last one. The
// comparison is exact, so a moved edge or a changed factor fails at once.
TEST_F(Combat, BalanceMultiplierBands) {
    struct Case { int wave; float factor; };
    const Case cases[] = {
        {-10, 0.75f}, {0, 0.75f}, {2, 0.75f}, {3, 0.9f}, {20, 0.9f}, {21, 1.0f}, {100, 1.0f}, {101, 0.95f},
        {110, 0.95f}, {111, 0.975f}, {120, 0.975f}, {121, 1.0f}, {350, 1.0f}, {351, 0.9f}, {380, 0.9f},
        {381, 0.925f}, {530, 0.925f}, {531, 0.95f}, {570, 0.95f}, {571, 0.925f}, {650, 0.925f}, {651, 0.915f},
        {690, 0.915f}, {691, 0.9f}, {800, 0.9f}, {801, 0.775f}, {920, 0.775f}, {921, 0.785f}, {950, 0.785f},
        {951, 0.8f}, {970, 0.8f}, {971, 0.81f}, {1090, 0.81f}, {1091, 0.825f}, {5000, 0.825f},
    };
    for (const Case& c : cases) EXPECT_EQ(CPC::GetBalanceMultiplier(c.wave), c.factor) << c.wave;
}

// The band factor is multiplied by 1.05 + 0.05 x repeats, so the first pandemonium, with 0
// repeats, already adds 5 percent. Wave 105 lies in the 0.95 band.
TEST_F(Combat, PandemoniumRaisesTheMultiplierPerRepeat) {
    CPC::pandemoniumActivated = true;
    save->pandemoniumRepeated = 0;
    EXPECT_EQ(CPC::GetBalanceMultiplier(105), 0.95f * 1.05f);
    save->pandemoniumRepeated = 2;  // 0.95 x 1.15
    EXPECT_EQ(CPC::GetBalanceMultiplier(105), 0.95f * (1.05f + 0.05f * 2.0f));
    // The same value as a literal, so a reordered float calculation that rounds differently is
    // noticed even if the expression above would follow it.
    EXPECT_EQ(CPC::GetBalanceMultiplier(105), 1.0924999713897705f);
}

// Each kind is measured with pandemonium off and then on, and the table says whether health and
// attack must rise. Wave 60 has a band factor of 1.0, so 4 repeats give 1.05 + 0.05 x 4 = 1.25, a
// rise too large to be lost in rounding.
TEST_F(Combat, PandemoniumNeverTouchesElephantsOrSpecialSiege) {
    struct Kind { CohortType type; CohortSubType sub; bool health, attack; };
    const Kind kinds[] = {
        {kMixed, kNone, true, true}, {kRanged, kJavaline, true, true}, {kSiege, kNone, true, true},
        {kMixed, kSpear, true, true},
        {kSiege, kMounted, false, false},   // elephants
        {kSiege, kJavaline, true, false},
    };
    for (const Kind& k : kinds) {
        // The previous round left the flag on, so it has to be cleared before the plain values are
        // taken.
        CPC::pandemoniumActivated = false;
        const float health = CPC::GetUnitsBarbarianHealth(k.type, k.sub, 60, 3);
        const float attack = CPC::GetUnitsBarbarianAttack(k.type, k.sub, 60, 3);
        CPC::pandemoniumActivated = true;
        save->pandemoniumRepeated = 4;
        // The comparison yields a bool that must equal the table entry, so a rise where none is
        // allowed fails just like a missing one.
        EXPECT_EQ(CPC::GetUnitsBarbarianHealth(k.type, k.sub, 60, 3) > health, k.health) << int(k.type) << int(k.sub);
        EXPECT_EQ(CPC::GetUnitsBarbarianAttack(k.type, k.sub, 60, 3) > attack, k.attack) << int(k.type) << int(k.sub);
    }
}

// Types 0 and 1 grow with the wave, type 2 follows the elephant countdown, and a type outside 0 to
// 2 gives no units at all. Type 0 falls from 84 to 32 between waves 100 and 101, where the next
// era starts.
TEST_F(Combat, EnemyCounts) {
    struct Case { int wave, type, amount; };
    const Case cases[] = {
        {1, 0, 4}, {100, 0, 84}, {101, 0, 32},  // the per-wave increment is per era
        {10, 1, 18}, {100, 1, 84}, {1, 1, 18},
        {30, 2, 1}, {60, 2, 2}, {90, 2, 3}, {120, 2, 1}, {150, 2, 2}, {240, 2, 2}, {10, 2, 1}, {0, 2, 1},
        {50, 3, 0}, {50, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CPC::GetUnitsBarbarianAmount(c.wave, c.type), c.amount) << c.wave << "/" << c.type;
}

TEST_F(Combat, ElephantCountMatchesTheCountdown) {
    // The range starts below zero to show that negative waves still give one elephant cohort.
    for (int wave = -60; wave <= 3000; ++wave) {
        int c = engine::FloatToInt(static_cast<float>(wave) / 30.0f);
        int count = 0;
        // One is counted before the test, which gives the minimum of 1. Steps of 4 are taken while
        // they fit, then steps of 1: wave 210 starts at 7 and goes 3, 2, 1, 0, so the count is 4,
        // while wave 240 starts at 8 and needs only 2.
        do {
            ++count;
            c -= c >= 4 ? 4 : 1;
        } while (c > 0);
        ASSERT_EQ(CPC::GetUnitsBarbarianAmount(wave, 2), count) << wave;
    }
}

// The last argument is the number of soldiers, and a cohort's total is shared among them: 290
// health over 4 soldiers is 72.5 each before the wave factor. Waves are chosen to cover several
// bands: 2 gives 0.75, 10 gives 0.9, 50 and 60 give 1.0 and 105 gives 0.95. Wave gold is the
// soldier's gold times the count, 90.75 x 4 = 363.
TEST_F(Combat, EnemySoldierStatistics) {
    struct Case { const char* what; float value; float expected; };
    const Case cases[] = {
        {"health mixed", CPC::GetUnitsBarbarianHealth(kMixed, kNone, 10, 4), 65.25f},       // 290 / 4 x 0.9
        {"health siege", CPC::GetUnitsBarbarianHealth(kSiege, kNone, 50, 1), 8190.0f},       // 1170 x 7 x 1.0
        {"health elephant", CPC::GetUnitsBarbarianHealth(kSiege, kMounted, 60, 1), 1181.5f}, // 1390 x 0.85
        {"attack javelin", CPC::GetUnitsBarbarianAttack(kRanged, kJavaline, 105, 5), 118.71999f * 0.95f},
        {"attack siege", CPC::GetUnitsBarbarianAttack(kSiege, kNone, 60, 1), 2440.0f},        // 488 x 5
        {"attack elephant", CPC::GetUnitsBarbarianAttack(kSiege, kMounted, 60, 1), 195.2f},   // 488 x 0.4
        {"attack siege javelin", CPC::GetUnitsBarbarianAttack(kSiege, kJavaline, 60, 2), 29.279999f},
        {"attack spear", CPC::GetUnitsBarbarianAttack(kMixed, kSpear, 2, 2), 12.0f * 0.75f},
        {"ranged of melee", CPC::GetUnitBarbarianRangedAttack(kMixed, kNone, 105, 5), 118.71999f * 0.95f},
        {"ranged of elephant", CPC::GetUnitBarbarianRangedAttack(kSiege, kMounted, 60, 1), 195.2f},
        {"gold", CPC::GetUnitsBarbarianIncomeMoney(10, 4), 90.75f},
        {"wave gold", CPC::GetWaveBarbarianIncomeMoney(10, 4), 363.0f},
        {"experience", CPC::GetUnitsBarbarianIncomeExp(10, 4), 5.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
    // A cohort is never counted as empty: no infinite statistics.
    EXPECT_EQ(CPC::GetUnitsBarbarianHealth(kMixed, kNone, 10, 0), CPC::GetUnitsBarbarianHealth(kMixed, kNone, 10, 1));
    // For a negative count only finiteness is required, the amount itself is not fixed here.
    EXPECT_TRUE(std::isfinite(CPC::GetUnitsBarbarianIncomeMoney(10, -2)));
}

// Health at wave 25 is (70 + 22 x 25) / 10 = 62, and siege has seven times that, 434. The general
// attack is 20.8, siege has five times that, 104, and javelins have 0.7 of it, about 14.56.
TEST_F(Combat, ScenarioEnemiesUseTheFirstEraAndTenSoldiers) {
    struct Case { const char* what; float value; float expected; };
    const Case cases[] = {
        {"health", CPC::GetUnitsScenarioBarbarianHealth(kMixed, kSpear, 25), 62.0f},
        {"health siege", CPC::GetUnitsScenarioBarbarianHealth(kSiege, kNone, 25), 434.0f},
        {"attack javelin", CPC::GetUnitsScenarioBarbarianAttack(kRanged, kJavaline, 25), 14.559999f},
        {"attack siege", CPC::GetUnitsScenarioBarbarianAttack(kSiege, kNone, 25), 104.0f},
        {"attack other", CPC::GetUnitsScenarioBarbarianAttack(kMixed, kMounted, 25), 20.8f},
        {"ranged other", CPC::GetUnitsScenarioBarbarianRangedAttack(kMixed, kNone, 25), 14.559999f},
        {"ranged siege", CPC::GetUnitsScenarioBarbarianRangedAttack(kSiege, kNone, 25), 104.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
    // No era change, no difficulty: a later era's numbers do not apply.
    CPC::waveUnitsEnemy_Stats_Hp_Base[3] = 1000.0f;
    // Wave 900 lies in the 0.775 band and pandemonium is on, so either factor would move the
    // result away from (70 + 22 x 900) / 10 = 1987.
    CPC::pandemoniumActivated = true;
    save->pandemoniumRepeated = 3;
    EXPECT_EQ(CPC::GetUnitsScenarioBarbarianHealth(kMixed, kSpear, 900), (70.0f + 22.0f * 900.0f) / 10.0f);
}

// L is three steps per unit index plus the upgrade level, here 1 x 3 + 2 = 5. The skill bonuses
// further down stay set once written, so each later check also shows that a statistic reads only
// its own skill.
TEST_F(Combat, HomeSoldierStatistics) {
    // The spear block at unit index 1, upgrade level 2 (L = 5).
    EXPECT_EQ(CPC::GetUnitsDravikanHealth(kMixed, kSpear, 1, 2), 86.0f);
    EXPECT_EQ(CPC::GetUnitsDravikanAttack(kMixed, kSpear, 1, 2), 9.0f);
    EXPECT_EQ(CPC::GetUnitsDravikanDefence(kMixed, kSpear, 1, 2), 8.0f);
    // Blocks by kind.
    EXPECT_EQ(CPC::GetUnitsDravikanHealth(kMixed, kNone, 0, 0), 20.0f);      // melee
    EXPECT_EQ(CPC::GetUnitsDravikanHealth(kRanged, kNone, 0, 0), 20.0f);     // melee too
    EXPECT_EQ(CPC::GetUnitsDravikanHealth(kSiege, kNone, 0, 0), 1000.0f);
    EXPECT_EQ(CPC::GetUnitsDravikanHealth(kMixed, kMounted, 0, 0), 122.0f);
    EXPECT_EQ(CPC::GetUnitsDravikanRangedAttack(kRanged, kJavaline, 0, 0), 3.0f);
    // A subtype outside the known ones selects no block and gives 0 instead of another kind's
    // numbers.
    EXPECT_EQ(CPC::GetUnitsDravikanHealth(kMixed, static_cast<CohortSubType>(4), 0, 0), 0.0f);
    EXPECT_EQ(CPC::GetUnitsDravikanAttack(kMixed, static_cast<CohortSubType>(-1), 0, 0), 0.0f);

    // Skill bonuses.
    save->siegeHealth = 3;
    EXPECT_EQ(CPC::GetUnitsDravikanHealth(kSiege, kNone, 1, 2), 1802.5f);   // 1750 + 1750 x 0.01 x 3
    EXPECT_EQ(CPC::GetUnitsDravikanHealth(kMixed, kSpear, 1, 2), 86.0f);     // siege only
    save->meleeDamage = 10;
    EXPECT_EQ(CPC::GetUnitsDravikanAttack(kMixed, kNone, 0, 3), 6.6f);      // 6 + 6 x 0.01 x 10
    // Mounted units use the melee skill as well: 13 + 1.3 = 14.3.
    EXPECT_EQ(CPC::GetUnitsDravikanAttack(kMixed, kMounted, 0, 0), 13.0f + 13.0f * 0.01f * 10.0f);
    save->rangedDamage = 4;
    // The melee skill is still 10 at this point; reading it by mistake would give 11 instead of
    // 10.4.
    EXPECT_EQ(CPC::GetUnitsDravikanRangedAttack(kRanged, kJavaline, 2, 1), 10.4f);  // 10 + 10 x 0.01 x 4
    save->siegeDamage = 5;
    EXPECT_EQ(CPC::GetUnitsDravikanAttack(kSiege, kNone, 0, 0), 30.0f + 30.0f * 0.01f * 5.0f);
    // The bonus is a percentage of the base and not a flat addition, so a base of 0 stays 0. One
    // level higher the base is 1 and the result 1.05.
    EXPECT_EQ(CPC::GetUnitsDravikanRangedAttack(kSiege, kNone, 0, 0), 0.0f);
    EXPECT_EQ(CPC::GetUnitsDravikanRangedAttack(kSiege, kNone, 0, 1), 1.0f + 1.0f * 0.01f * 5.0f);
}

// The price index is k = unit x 3 + the unit's level in the save's tech list, so the tech entries
// have to be written before the price is asked for.
TEST_F(Combat, UpgradeUnitPriceFollowsTheLineTables) {
    using BPC = BalancePrefsController;
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kMixed, kNone, 0), BPC::price_Soldiers_Melee[0]);
    // Pins the actual first price, since the line above would still pass if the table itself
    // changed.
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kMixed, kNone, 0), 367);
    // Unit 1 is at level 2, so k = 1 x 3 + 2 = 5. Unit 0's level of 3 must not matter.
    save->tech[UnitType::Sword] = {3, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kMixed, kNone, 1), BPC::price_Soldiers_Melee[5]);
    save->tech[UnitType::Spear] = {0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kMixed, kSpear, 1), BPC::price_Soldiers_Spear[4]);
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kRanged, kJavaline, 0), BPC::price_Soldiers_Ranged[0]);
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kMixed, kMounted, 3), BPC::price_Soldiers_Mounted[9]);
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kSiege, kNone, 0), BPC::price_Soldiers_Siege[0]);
    // Fully upgraded, beyond the line, or no such kind: nothing to pay.
    save->tech[UnitType::Siege] = {0, 0, 0, 3};
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kSiege, kNone, 3), 0);  // k = 12, past the 12 entries
    save->tech[UnitType::Siege] = {0, 0, 0, 2};
    // One level lower, k = 3 x 3 + 2 = 11 is the last valid entry, so the 0 above comes from the
    // table's end and not from the unit.
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kSiege, kNone, 3), BPC::price_Soldiers_Siege[11]);
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kSiege, kNone, 4), 0);
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kSiege, kNone, -1), 0);
    EXPECT_EQ(CPC::GetUpgradeUnitPrice(kMixed, static_cast<CohortSubType>(7), 0), 0);
}

// The argument chooses between two rules. From 1 up it is a hero level and gives one soldier per
// 12 levels, at most 8: 95 gives 7 and 96 gives 8. At 0 or below the player level in the save
// decides.
TEST_F(Combat, SoldiersPerCohort) {
    struct Case { int heroLevel, soldiers; };
    const Case heroes[] = {{1, 0}, {11, 0}, {12, 1}, {23, 1}, {24, 2}, {95, 7}, {96, 8}, {150, 8}};
    for (const Case& c : heroes) EXPECT_EQ(CPC::GetSoldierAmmount(c.heroLevel), c.soldiers) << c.heroLevel;
    struct PlayerCase { int playerLevel, soldiers; };
    // The player starts with 2 soldiers and gains one at levels 2, 5, 8, 11, 14 and 17. Level 10
    // has passed three of them, which gives 5.
    const PlayerCase players[] = {{0, 2}, {1, 2}, {2, 3}, {4, 3}, {5, 4}, {7, 4}, {8, 5}, {10, 5},
                                  {11, 6}, {13, 6}, {14, 7}, {16, 7}, {17, 8}, {164, 8}};
    for (const PlayerCase& c : players) {
        save->level = c.playerLevel;
        EXPECT_EQ(CPC::GetSoldierAmmount(0), c.soldiers) << c.playerLevel;
        EXPECT_EQ(CPC::GetSoldierAmmount(-5), c.soldiers) << c.playerLevel;
    }
    // Counting stops at the first entry above the level.
    CPC::upgradeLvlCohort = {2, 50, 3, 4, 5, 6};
    save->level = 10;
    EXPECT_EQ(CPC::GetSoldierAmmount(0), 3);
}

TEST_F(Combat, HeroStatistics) {
    save->heroHealth = 5;
    EXPECT_EQ(CPC::GetUnitsDravikanHeroHealth(100, 20), 178.5f);  // 170 + 170 x 0.01 x 5
    save->heroDamage = 7;
    // The base at level 33 is 34.75, and 7 percent on top makes 37.1825. The literal is the
    // nearest float result, and ranged attack must give the same one.
    EXPECT_EQ(CPC::GetUnitsDravikanHeroAttack(10, 33), 37.182499f);
    EXPECT_EQ(CPC::GetUnitsDravikanHeroRangedAttack(10, 33), 37.182499f);
    EXPECT_EQ(CPC::GetUnitsDravikanHeroDefence(5, 33), 13.25f);
    // With both skills cleared the bare bases appear, 170 and 34.75, from which the values above
    // are built.
    save->heroHealth = 0;
    save->heroDamage = 0;
    EXPECT_EQ(CPC::GetUnitsDravikanHeroHealth(100, 20), 170.0f);
    EXPECT_EQ(CPC::GetUnitsDravikanHeroAttack(10, 33), 34.75f);
}

// Every formula over every wave and level the game reaches stays finite and
// no price goes below zero.
TEST_F(Combat, SweepOfWavesAndLevelsStaysFiniteAndNonNegative) {
    using BPC = BalancePrefsController;
    // Skills are set high so that the bonus terms take part in each formula; the two health skills
    // go further, to 35.
    save->incomeColony = 25;
    save->meleeDamage = save->rangedDamage = save->siegeDamage = save->heroDamage = 25;
    save->siegeHealth = save->heroHealth = 25 + 10;
    const CohortType types[] = {kRanged, kMixed, kSiege};
    const CohortSubType subs[] = {kNone, kSpear, kMounted, kJavaline};
    // NaN and infinity fail isfinite, so a division by zero is caught even where a comparison
    // alone would let infinity pass.
    auto finiteNonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };

    // With 20 repeats the pandemonium factor is 1.05 + 0.05 x 20 = 2.05. The second pass leaves
    // the flag on for the home, hero and colony checks that follow.
    for (bool pandemonium : {false, true}) {
        CPC::pandemoniumActivated = pandemonium;
        save->pandemoniumRepeated = 20;
        for (int wave = 1; wave <= 1000; ++wave) {
            const float m = CPC::GetBalanceMultiplier(wave);
            // Stricter than the other checks: a multiplier of 0 would wipe out the statistics it
            // scales.
            ASSERT_TRUE(finiteNonNegative(m) && m > 0.0f) << wave;
            ASSERT_GE(CPC::GetGoldForWave(wave), 0) << wave;
            ASSERT_GE(CPC::GetVideosIncome(wave), 0) << wave;
            ASSERT_GE(CPC::GetRateIncome(wave), 0) << wave;
            // Only types 0 to 2 are asked for, as any other type rightly gives 0.
            for (int type = 0; type < 3; ++type) ASSERT_GE(CPC::GetUnitsBarbarianAmount(wave, type), 1) << wave;
            // The offer pack takes no wave argument, so the save's wave must be set before the
            // call.
            save->wave = wave;
            ASSERT_GE(CPC::GetGoldAmountInOfferPack(10), 0) << wave;
            // The statistics are divided by the count, so both a single soldier and a very large
            // cohort are tried.
            for (int n : {1, 2, 8, 100}) {
                ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsBarbarianIncomeMoney(wave, n)));
                ASSERT_TRUE(finiteNonNegative(CPC::GetWaveBarbarianIncomeMoney(wave, n)));
                ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsBarbarianIncomeExp(wave, n)));
                // Types and subtypes are fully crossed, including pairs that no row of the tests
                // above uses, such as ranged with mounted.
                for (CohortType t : types)
                    for (CohortSubType s : subs) {
                        ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsBarbarianHealth(t, s, wave, n))) << wave;
                        ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsBarbarianAttack(t, s, wave, n))) << wave;
                        ASSERT_TRUE(finiteNonNegative(CPC::GetUnitBarbarianRangedAttack(t, s, wave, n))) << wave;
                    }
            }
            for (CohortType t : types)
                for (CohortSubType s : subs) {
                    ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsScenarioBarbarianHealth(t, s, wave)));
                    ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsScenarioBarbarianAttack(t, s, wave)));
                    ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsScenarioBarbarianRangedAttack(t, s, wave)));
                }
        }
    }

    // Home units over every unit index and technology level of their lines.
    const std::pair<UnitType, size_t> lines[] = {{UnitType::Sword, 10}, {UnitType::Spear, 7}, {UnitType::Archer, 5},
                                                 {UnitType::Mounted, 4}, {UnitType::Siege, 4}};
    // Unit indexes run to 9, the length of the sword line, for shorter lines too; a siege index of
    // 9 must still give a usable number.
    for (CohortType t : types)
        for (CohortSubType s : subs)
            for (int unit = 0; unit < 10; ++unit)
                for (int level = 0; level <= 3; ++level) {
                    ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsDravikanHealth(t, s, unit, level)));
                    ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsDravikanAttack(t, s, unit, level)));
                    ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsDravikanRangedAttack(t, s, unit, level)));
                    ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsDravikanDefence(t, s, unit, level)));
                }
    for (const auto& [line, units] : lines)
        for (int level = 0; level <= 3; ++level) {
            // All units of this line get the same level, and then each kind is priced, not only
            // this line's own. Indexes past a shorter line, and level 3 on a line's last unit, may
            // give 0, which is why the check allows it.
            save->tech[line] = std::vector<int>(units, level);
            for (CohortType t : types)
                for (CohortSubType s : subs)
                    for (int unit = 0; unit < static_cast<int>(units); ++unit)
                        ASSERT_GE(CPC::GetUpgradeUnitPrice(t, s, unit), 0);
        }

    // Heroes and player levels.
    for (int level = 0; level <= 1000; ++level) {
        ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsDravikanHeroHealth(100, level)));
        ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsDravikanHeroAttack(10, level)));
        ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsDravikanHeroRangedAttack(10, level)));
        ASSERT_TRUE(finiteNonNegative(CPC::GetUnitsDravikanHeroDefence(5, level)));
        // Level 0 falls through to the player rule, so this call covers the hero rule only from
        // level 1 on.
        ASSERT_GE(CPC::GetSoldierAmmount(level), 0);
        // GetHeroPrice takes the hero's index and finds the level in the save, which therefore has
        // to be written first.
        save->heroLevels[0] = level;
        ASSERT_GE(CPC::GetHeroPrice(0), 0);
        save->level = level;
        // Argument 0 selects the player rule, whose minimum is 2 soldiers at any level.
        ASSERT_GE(CPC::GetSoldierAmmount(0), 2);
        ASSERT_GE(BPC::ExperienceForLevel(level), 0);
    }

    // Colonies at every cost index and level, and every price table entry.
    for (int costIndex = 0; costIndex <= 155; ++costIndex)
        for (int level = 0; level <= 20; ++level) ASSERT_GE(CPC::GetColonyIncome(costIndex, level), 1);
    // The total is checked with every city conquered at level 20, so it must be strictly positive;
    // fill keeps the sizes the save already has.
    std::fill(save->conquered.begin(), save->conquered.end(), true);
    std::fill(save->cityLevels.begin(), save->cityLevels.end(), 20);
    ASSERT_GT(CPC::GetColoniesIncome(), 0);
    // Pointers avoid copying the tables. The experience table is not a price list but must not
    // hold negative entries either.
    for (const std::vector<int>* table :
         {&BPC::price_Walls, &BPC::price_Archers, &BPC::price_Towers, &BPC::price_Catapults, &BPC::price_TowerAmmoBig,
          &BPC::price_TowerAmmoSmall, &BPC::price_CatapultAmmoBig, &BPC::price_CatapultAmmoSmall, &BPC::price_Soldiers,
          &BPC::price_Soldiers_Melee, &BPC::price_Soldiers_Spear, &BPC::price_Soldiers_Ranged, &BPC::price_Soldiers_Mounted,
          &BPC::price_Soldiers_Siege, &BPC::player_Exp_Levels})
        for (int price : *table) ASSERT_GE(price, 0);
}
