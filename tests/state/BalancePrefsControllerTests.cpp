/*
 * Pins the generated price and experience tables, the rules that build them, and the default sound
 * volumes with their mixing. The tables are static data computed from static inputs (step counts
 * per era, budgets, weights), so the cases either read the defaults, call the ramp on a vector of
 * their own, or change inputs and call Initialize. Expected numbers are exact integers, which
 * makes a change in rounding or in the order of the calculation show up as a failure.
 */
#include "state/AudioPrefsController.h"
#include "state/BalancePrefsController.h"

#include "FakeSaveReader.h"
#include "engine/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>

using BPC = BalancePrefsController;

namespace {
// Copies at most n leading entries. The min keeps the end iterator inside a shorter table, so a
// table that came out too short gives a failed comparison and not a read past its end.
std::vector<int> Head(const std::vector<int>& v, size_t n) { return {v.begin(), v.begin() + static_cast<long>(std::min(n, v.size()))}; }
}

using BalanceTables = BalanceTest;

TEST_F(BalanceTables, LengthsFollowTheStepCounts) {
    // The soldier lengths depend on each other: the five lines share out the combined table, 30 +
    // 21 + 15 + 12 + 12 = 90. Changing the steps of one line must change the combined length as
    // well.
    struct Case { const char* name; const std::vector<int>* table; size_t length; };
    const Case cases[] = {
        {"walls", &BPC::price_Walls, 174}, {"archers", &BPC::price_Archers, 100},
        {"towers", &BPC::price_Towers, 99}, {"catapults", &BPC::price_Catapults, 99},
        {"towerAmmoBig", &BPC::price_TowerAmmoBig, 99}, {"towerAmmoSmall", &BPC::price_TowerAmmoSmall, 99},
        {"catapultAmmoBig", &BPC::price_CatapultAmmoBig, 99}, {"catapultAmmoSmall", &BPC::price_CatapultAmmoSmall, 99},
        {"soldiers", &BPC::price_Soldiers, 90}, {"melee", &BPC::price_Soldiers_Melee, 30},
        {"spear", &BPC::price_Soldiers_Spear, 21}, {"ranged", &BPC::price_Soldiers_Ranged, 15},
        {"mounted", &BPC::price_Soldiers_Mounted, 12}, {"siege", &BPC::price_Soldiers_Siege, 12},
        {"experience", &BPC::player_Exp_Levels, 165},
    };
    for (const Case& c : cases) EXPECT_EQ(c.table->size(), c.length) << c.name;
}

TEST_F(BalanceTables, TellingRowsOfTheDefaultBudgets) {
    EXPECT_EQ(Head(BPC::price_Walls, 5), (std::vector<int>{15, 98, 147, 196, 245}));
    // Up to here the walls rise by a little over 49 a step, and 43 such steps give 2110. The next
    // entry is 493 higher, because a new era brings a new budget and so a steeper ramp.
    EXPECT_EQ(BPC::price_Walls[42], 2110);
    EXPECT_EQ(BPC::price_Walls[43], 2603);  // the first Gallic step
    EXPECT_EQ(BPC::price_Walls.back(), 312618);
    EXPECT_EQ(Head(BPC::price_Archers, 5), (std::vector<int>{15, 285, 428, 571, 714}));
    EXPECT_EQ(BPC::price_Archers.back(), 544829);
    // These six tables have the same length and the same prices, so one set of expected values
    // serves them all. Giving one of them its own steps or weight means taking it out of this
    // list.
    for (const std::vector<int>* table : {&BPC::price_Towers, &BPC::price_Catapults, &BPC::price_TowerAmmoBig,
                                          &BPC::price_TowerAmmoSmall, &BPC::price_CatapultAmmoBig,
                                          &BPC::price_CatapultAmmoSmall}) {
        EXPECT_EQ(Head(*table, 5), (std::vector<int>{44, 88, 132, 176, 221}));
        EXPECT_EQ(table->back(), 155633);
    }
    EXPECT_EQ(Head(BPC::price_Soldiers, 5), (std::vector<int>{367, 734, 1101, 1468, 1835}));
    EXPECT_EQ(BPC::price_Soldiers.back(), 1185601);
}

TEST_F(BalanceTables, EntryZeroOfWallsIsOverwrittenAfterTheRamp) {
    // The ramp itself gives 49 at entry 0; the table starts at 15 and the ramp
    // of the next entries is unchanged.
    std::vector<int> raw(174, 0);
    // The ramp fills the vector in place, which is why it is sized to the full 174 entries first.
    // Comparing entry 1 and the last entry with the real table shows that the 15 is written after
    // the ramp and is not carried into later prices.
    BPC::SetUpgradePrice(BPC::upgrades_Walls, BPC::budgetWeight_Walls, raw);
    EXPECT_EQ(raw[0], 49);
    EXPECT_EQ(raw[1], BPC::price_Walls[1]);
    EXPECT_EQ(raw.back(), BPC::price_Walls.back());
}

TEST_F(BalanceTables, PricesRiseWithinEveryTable) {
    for (const std::vector<int>* table : {&BPC::price_Walls, &BPC::price_Archers, &BPC::price_Towers, &BPC::price_Soldiers,
                                          &BPC::price_Soldiers_Melee, &BPC::price_Soldiers_Spear, &BPC::price_Soldiers_Ranged,
                                          &BPC::price_Soldiers_Mounted, &BPC::price_Soldiers_Siege}) {
        // The comparison is strict, so two equal neighbours fail too: a step whose increment
        // truncates to zero would be caught here. The index starts at 1 because each entry is
        // compared with the one before it.
        for (size_t i = 1; i < table->size(); ++i) EXPECT_LT((*table)[i - 1], (*table)[i]) << i;
    }
}

TEST_F(BalanceTables, CombinedSoldierPricesSplitByTheUnitOrder) {
    // Entries 0..4 go to Sword, Sword, Sword, Spear, Spear.
    EXPECT_EQ(Head(BPC::price_Soldiers_Melee, 3), (std::vector<int>{367, 734, 1101}));
    // Spear gets its first price only at combined entry 3, so its own table starts at 1468 and not
    // at 367. A unit line's first price therefore depends on where the order first names it.
    EXPECT_EQ(Head(BPC::price_Soldiers_Spear, 2), (std::vector<int>{1468, 1835}));
    // Every combined price lands in exactly one line, in order.
    std::map<UnitType, const std::vector<int>*> lines = {
        {UnitType::Archer, &BPC::price_Soldiers_Ranged}, {UnitType::Spear, &BPC::price_Soldiers_Spear},
        {UnitType::Sword, &BPC::price_Soldiers_Melee}, {UnitType::Mounted, &BPC::price_Soldiers_Mounted},
        {UnitType::Siege, &BPC::price_Soldiers_Siege}};
    // One read position per line, starting at zero when a line is first looked up. For j = 0 Sword
    // reads its entry 0 (367), and for j = 3 Spear reads its entry 0 (1468).
    std::map<UnitType, size_t> next;
    for (size_t j = 0; j < 90; ++j) {
        const UnitType line = BPC::unitOrder[j];
        // Checked before the indexing below, so an order that names a line too often stops the
        // test instead of reading past that line's table.
        ASSERT_LT(next[line], lines[line]->size());
        EXPECT_EQ((*lines[line])[next[line]++], BPC::price_Soldiers[j]) << j;
    }
    EXPECT_EQ(BPC::price_Soldiers_Mounted.back(), BPC::price_Soldiers.back());  // the order ends on Mounted
}

TEST_F(BalanceTables, ExperienceIsAnEvenRamp) {
    EXPECT_EQ(BPC::player_Exp_Levels[0], 0);
    // Level k needs 85 * k points, so the last one, 164, needs 85 * 164 = 13940. Level 0 needs
    // nothing, which is why 165 entries end at level 164.
    for (int k = 1; k < 165; ++k) EXPECT_EQ(BPC::player_Exp_Levels[static_cast<size_t>(k)], 85 * k);
    EXPECT_EQ(BPC::player_Exp_Levels[164], 13940);
    EXPECT_EQ(BPC::ExperienceForLevel(164), 13940);
    EXPECT_EQ(BPC::ExperienceForLevel(165), 13940);  // clamped: 164 is the last level
    // Levels below the table are clamped to entry 0, as those above it are clamped to the last
    // entry.
    EXPECT_EQ(BPC::ExperienceForLevel(-3), 0);
}

TEST_F(BalanceTables, AnEraWithoutStepsRestartsTheRampFromZero) {
    // The length must match the sum of the steps: 24 + 0 + 24 + 24 = 72. The era without steps
    // takes no entries, so the third era starts at entry 24.
    std::vector<int> withGap(72, 0);
    BPC::SetUpgradePrice({24, 0, 24, 24}, 0.05f, withGap);
    std::vector<int> alone(24, 0);
    // The same third era with nothing before it, so its ramp starts from zero. It keeps position 2
    // in the step list because the position picks the era's budget.
    BPC::SetUpgradePrice({0, 0, 24, 0}, 0.05f, alone);
    // The third era does not carry the first era's last price.
    for (size_t j = 0; j < 24; ++j) EXPECT_EQ(withGap[24 + j], alone[j]) << j;
    // Without the gap the same era carries the previous era's last price.
    std::vector<int> noGap(72, 0);
    BPC::SetUpgradePrice({24, 24, 24, 0}, 0.05f, noGap);
    // Here the third era starts at entry 48 and follows an era that has steps, so its first price
    // differs from the one that starts at zero.
    EXPECT_NE(noGap[48], alone[0]);
    // The fourth era carries the third's last price, and its increments add up
    // to its share less the carried base.
    EXPECT_GT(withGap[48], withGap[47]);
    // The fourth era's part of the budget for this weight, cut to a whole number. Index 3 is that
    // era, and 0.05 has to be the weight given to the ramp above.
    const int share = engine::FloatToInt(BPC::budgetFaction[3] * 0.05f);
    const int carry = withGap[47];
    int increments = 0;
    // Each price of the era is the carried price plus its own increment. Taking the carry off all
    // 24 entries leaves the increments, whose sum should be the share less 24 times the carry.
    for (size_t j = 48; j < 72; ++j) increments += withGap[j] - carry;
    EXPECT_LE(increments, share - carry * 24);
    // Truncation only lowers a step, so the sum can't pass the exact amount, and 24 steps together
    // lose less than 24.
    EXPECT_GT(increments, share - carry * 24 - 24);  // each step truncates less than 1
}

TEST_F(BalanceTables, InitializeRebuildsFromChangedInputs) {
    // Changing an input does nothing to the tables by itself; they follow only when Initialize
    // runs.
    BPC::upgrades_Towers = {10, 0, 0, 0};
    BPC::experience_Max_Level = 3;
    BPC::experience_AllWaves = 10;  // ceil(10 / 3) = 4 per level
    BPC::Initialize();
    EXPECT_EQ(BPC::price_Towers.size(), 10u);
    // With 4 points per level, the three levels need 0, 4 and 8. Rounding up means the last levels
    // may ask for more than the waves give in total.
    EXPECT_EQ(BPC::player_Exp_Levels, (std::vector<int>{0, 4, 8}));
    // One call brings the default tables back, with no separate Initialize, so the small tables
    // set up above don't stay behind in the static data.
    BPC::ResetToDefaults();
    EXPECT_EQ(BPC::price_Towers.size(), 99u);
    EXPECT_EQ(BPC::player_Exp_Levels.size(), 165u);
}

TEST_F(BalanceTables, NextLevelPricesFollowTheUpgradeWindowsIndexing) {
    // Walls and archers by the level itself; towers, catapults and ammunition by level - 1.
    EXPECT_EQ(BPC::NextWallPrice(0), 15);
    EXPECT_EQ(BPC::NextWallPrice(1), 98);
    // Entry 173 is the last of the 174 wall prices. At level 174 there is nothing left to buy, and
    // the answer is no value, not a zero price.
    EXPECT_EQ(BPC::NextWallPrice(173), 312618);
    EXPECT_EQ(BPC::NextWallPrice(174), std::nullopt);
    EXPECT_EQ(BPC::NextArchersPrice(0), 15);
    EXPECT_EQ(BPC::NextArchersPrice(100), std::nullopt);
    EXPECT_EQ(BPC::NextTowerPrice(1), 44);
    EXPECT_EQ(BPC::NextTowerPrice(99), 155633);
    EXPECT_EQ(BPC::NextTowerPrice(100), std::nullopt);
    // Level 0 would mean entry -1 in the tables read by level - 1, so it has to give no price.
    EXPECT_EQ(BPC::NextTowerPrice(0), std::nullopt);
    EXPECT_EQ(BPC::NextCatapultPrice(2), 88);
    EXPECT_EQ(BPC::NextTowerAmmoBigPrice(1), 44);
    EXPECT_EQ(BPC::NextTowerAmmoSmallPrice(100), std::nullopt);
    EXPECT_EQ(BPC::NextCatapultAmmoBigPrice(3), 132);
    EXPECT_EQ(BPC::NextCatapultAmmoSmallPrice(5), 221);
}

TEST(AudioPrefsController, DefaultsAndMixing) {
    AudioPrefsController::ResetToDefaults();
    // The values are copied when the list is built, so the reset has to come before it. They can
    // be compared exactly because both sides are plain float constants without arithmetic.
    struct Case { float value; float expected; };
    const Case cases[] = {
        {AudioPrefsController::volumeMaster, 0.9f}, {AudioPrefsController::volumeMusic, 1.0f},
        {AudioPrefsController::volumeMusicUpgrade, 0.85f}, {AudioPrefsController::volumeMusicDefence, 0.85f},
        {AudioPrefsController::volumeMusicMap, 0.5f}, {AudioPrefsController::volumeMusicAttack, 0.85f},
        {AudioPrefsController::volumeMusicAttackStarted, 0.65f}, {AudioPrefsController::volumeMusicChallenge, 1.1f},
        {AudioPrefsController::volumeMusicFadeOnSpeed, 0.5f}, {AudioPrefsController::volumeMusicFadeOnBattleSpeed, 0.5f},
        {AudioPrefsController::volumeMusicFadeOffScreenSpeed, 0.5f}, {AudioPrefsController::volumeMusicFadeOnInvasionSpeed, 0.2f},
        {AudioPrefsController::volumeMusicFadeOffInvasionSpeed, 0.15f}, {AudioPrefsController::volumeMusicDefaultFadeOnSpeed, 0.5f},
        {AudioPrefsController::volumeMusicDefault, 1.0f}, {AudioPrefsController::volumeUI, 1.0f},
        {AudioPrefsController::volumeBattle, 1.0f}, {AudioPrefsController::volumeBattleCatapultReload, 0.3f},
        {AudioPrefsController::volumeBattleCatapultShoot, 1.0f}, {AudioPrefsController::volumeBattleTowerShoot, 0.85f},
        {AudioPrefsController::volumeBattleBoulderHitGround, 1.0f}, {AudioPrefsController::volumeBattleGateOpen, 1.0f},
        {AudioPrefsController::volumeBattleGateDestroy, 1.0f}, {AudioPrefsController::volumeBattlePowerWarcry, 1.0f},
        {AudioPrefsController::volumeBattlePowerArrowHit, 0.2f}, {AudioPrefsController::volumeBattlePowerBoulderStart, 1.0f},
        {AudioPrefsController::volumeBattlePowerBoulderHit, 1.0f}, {AudioPrefsController::volumeBattleWallArrow, 0.8f},
        {AudioPrefsController::volumeBattleMelee, 0.6f}, {AudioPrefsController::volumeBattleSiegeAttack, 1.0f},
        {AudioPrefsController::volumeBattleRanged, 0.9f}, {AudioPrefsController::volumeBattleHittedRanged, 1.0f},
        {AudioPrefsController::volumeBattleDie, 0.5f},
    };
    // Keeps the list complete: a row lost while editing fails here instead of leaving a volume
    // unchecked.
    EXPECT_EQ(std::size(cases), 33u);
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected);
    // A battle sound is its own level times the master volume, 0.9 * 0.6 = 0.54. The product is
    // rounded, so this comparison allows for a tiny difference.
    EXPECT_FLOAT_EQ(AudioPrefsController::BattleVolume(AudioPrefsController::volumeBattleMelee), 0.9f * 0.6f);
    // With the master at zero even a full interface level must come out silent. The reset
    // afterwards is needed because the volumes are static and would stay muted.
    AudioPrefsController::volumeMaster = 0.0f;
    EXPECT_EQ(AudioPrefsController::UIVolume(1.0f), 0.0f);
    AudioPrefsController::ResetToDefaults();
    EXPECT_EQ(AudioPrefsController::volumeMaster, 0.9f);
}

// ctest runs each case in a process of its own, so this sees the tables as the
// program starts, before any load has called Initialize.
TEST(BalanceTablesAtStart, BuiltBeforeTheFirstLoad) {
    EXPECT_EQ(BPC::price_Walls.size(), 174u);
    // Shows that the special first wall price is already in place at start, not only after a later
    // rebuild.
    EXPECT_EQ(BPC::price_Walls[0], 15);
    EXPECT_EQ(BPC::price_Soldiers_Melee.size(), 30u);
    EXPECT_EQ(BPC::player_Exp_Levels.size(), 165u);
}
