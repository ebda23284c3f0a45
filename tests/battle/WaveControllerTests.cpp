// Wave composition by number: kinds, cohort splits, release times and lanes,
// level-1 promotion, the invasion and colony queues, and the release timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "battle/WaveController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/TarvelInjector.h"
#include "map/WaveDravikan.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/battle/MainSceneFixture.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Fixture around one WaveController. Its queue is a set of parallel lists in which the same index
// describes one cohort: size, release time, lane, faction, level and kind. Tests fill the queue
// through the controller and then read these lists directly.
class WaveComposition : public ::testing::Test {
protected:
    void SetUp() override {
        battle_test::ResetBattleStatics();
        game = std::make_unique<test::HeadlessGame>();
        // A fixed seed makes the random kinds, promotions and shuffles repeat from run to run.
        engine::Random::SeedAll(3);
        // All four unit kinds are drawn once the tutorial is past step 10.
        PlayerSaveController::tutorialSteps.fill(true);
        waves = engine::GameObject::Create("Waves")->AddComponent<WaveController>();
    }

    // The sizes of the queued cohorts, and how many soldiers they hold.
    std::vector<int> Sizes() const { return waves->waveCohortSize; }
    int Total() const { return std::accumulate(waves->waveCohortSize.begin(), waves->waveCohortSize.end(), 0); }

    // Clears the queue first, so that several calls in one test do not pile up. The soldier count
    // is a static that CreateWaveArmy takes as input, so it has to be set before the call.
    void Army(int soldiers, int wave = 10) {
        waves->ClearQueue();
        WaveController::amountSoldiers = soldiers;
        waves->CreateWaveArmy(wave, false, false);
    }

    std::unique_ptr<test::HeadlessGame> game;
    WaveController* waves = nullptr;
};

TEST_F(WaveComposition, WaveKindsByNumber) {
    struct Case {
        int wave;
        int kind;
        bool ram;
    };
    // In these rows the multiples of 30 bring elephants, the other multiples of 10 bring an army,
    // and the rest are hordes. A ram comes with 20 and 40 but not with 10 or 50.
    const Case cases[] = {
        {1, WaveController::kWaveHorde, false},     {4, WaveController::kWaveHorde, false},
        {5, WaveController::kWaveHorde, false},     {10, WaveController::kWaveArmy, false},
        {20, WaveController::kWaveArmy, true},      {30, WaveController::kWaveElephants, false},
        {40, WaveController::kWaveArmy, true},      {50, WaveController::kWaveArmy, false},
        {60, WaveController::kWaveElephants, false}, {90, WaveController::kWaveElephants, false},
        {23, WaveController::kWaveHorde, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WaveController::WaveTypeOf(c.wave), c.kind) << "wave " << c.wave;
        EXPECT_EQ(WaveController::WaveHasRam(c.wave), c.ram) << "wave " << c.wave;
    }
}

TEST_F(WaveComposition, AFirstWaveHordeReleasesOneSoldierEvery3Point4Seconds) {
    PlayerSaveController::playerWave(1);
    waves->StartWave();
    EXPECT_EQ(WaveController::amountSoldiers, 4);
    ASSERT_EQ(Sizes(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(waves->waveTime, 13.6f);
    // Release times are what is left on the countdown, so larger values go out first. Four
    // soldiers at 3.4 seconds each give 13.6; the first leaves at 13.6 - 3.4 = 10.2 and the last
    // at 0.
    const float times[] = {10.2f, 6.8f, 3.4f, 0.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(waves->waveCohortTime[i], times[i], 1e-4f);
        // Lanes go round in threes: 0, 1, 2 and then 0 again for the fourth soldier.
        EXPECT_EQ(waves->waveCohortPosition[i], static_cast<int>(i % 3));
        EXPECT_EQ(waves->waveCohortFaction[i], Faction::Italian);
    }
    EXPECT_TRUE(waves->isWavePlaying);
}

TEST_F(WaveComposition, ArmyWavesSplitIntoSixLinesOfThreeCohortsOfAtMostEight) {
    Army(18);
    EXPECT_EQ(Sizes(), std::vector<int>(18, 1));

    Army(30);
    // Thirty soldiers over six lines make 5 a line, and 5 over three lanes becomes 1, 2, 2. With
    // sixty it is 10 a line, split 3, 3, 4. The remainder goes to the later lanes.
    EXPECT_EQ(Sizes(), (std::vector<int>{1, 2, 2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 1, 2, 2}));

    Army(60);
    std::vector<int> expect;
    for (int line = 0; line < 6; ++line) expect.insert(expect.end(), {3, 3, 4});
    EXPECT_EQ(Sizes(), expect);

    // Only 18 cohorts of 8 go out; the other 56 soldiers never come.
    Army(200);
    EXPECT_EQ(Sizes(), std::vector<int>(18, 8));
    EXPECT_EQ(Total(), 144);
}

TEST_F(WaveComposition, ArmyLinesComeAtTheirMiniWaveTimesWithOnePairOfKindsEach) {
    Army(18);
    // Six lines form three pairs. The lines of a pair are 3 seconds apart and the pairs start 20
    // seconds apart: 48/45, 28/25, 8/5. Index i / 3 picks the line and i % 3 the lane.
    const float lineTimes[] = {48, 45, 28, 25, 8, 5};
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_FLOAT_EQ(waves->waveCohortTime[i], lineTimes[i / 3]) << i;
        EXPECT_EQ(waves->waveCohortPosition[i], static_cast<int>(i % 3));
    }
    // The countdown starts 5 seconds above the first line's 48, so the field stays empty for that
    // long.
    EXPECT_FLOAT_EQ(waves->waveTime, 53.0f);
    // A mini-wave's two lines never share a kind.
    const auto types = waves->GetArmyUnitsTypes();
    ASSERT_EQ(types.size(), 6u);
    EXPECT_NE(types[0], types[1]);
    EXPECT_NE(types[2], types[3]);
    EXPECT_NE(types[4], types[5]);
}

TEST_F(WaveComposition, ARamFollowsTheArmyAtOneSecondWithTheErasLevel) {
    waves->ClearQueue();
    WaveController::amountSoldiers = 18;
    waves->CreateWaveArmy(120, false, true);   // a Gallic army
    // The ram is one entry added after the 18 cohorts. Its time of 1 is below the last line's 5,
    // so it is also the last to be released.
    ASSERT_EQ(waves->waveCohortType.size(), 19u);
    EXPECT_EQ(waves->waveCohortType.back(), static_cast<int>(UnitType::Siege));
    EXPECT_FLOAT_EQ(waves->waveCohortTime.back(), 1.0f);
    EXPECT_EQ(waves->waveCohortLevel.back(), 1);
    EXPECT_EQ(waves->waveCohortSize.back(), 1);
    // The kinds list has one entry per line, not per cohort: six lines and the ram make seven.
    EXPECT_EQ(waves->GetArmyUnitsTypes().size(), 7u);
    EXPECT_EQ(waves->GetArmyUnitsTypes().back(), UnitType::Siege);
}

TEST_F(WaveComposition, ElephantWave150BringsALevelOneThenALevelZeroElephant) {
    PlayerSaveController::playerWave(150);
    waves->StartWave();
    ASSERT_EQ(waves->waveCohortFaction.size(), 2u);
    EXPECT_FLOAT_EQ(waves->waveTime, 26.0f);
    // The first elephant's time equals the whole countdown, so it is due at the start. The second,
    // at 14, follows 12 seconds later.
    EXPECT_FLOAT_EQ(waves->waveCohortTime[0], 26.0f);
    EXPECT_FLOAT_EQ(waves->waveCohortTime[1], 14.0f);
    EXPECT_EQ(waves->waveCohortLevel, (std::vector<int>{1, 0}));
    EXPECT_EQ(waves->waveCohortFaction[0], Faction::Carthaginian);
    EXPECT_TRUE(waves->waveCohortIsHero[0]);
    EXPECT_EQ(waves->waveCohortPosition, (std::vector<int>{0, 1}));
}

TEST_F(WaveComposition, AdvancedSoldiersFollowTheEraRamp) {
    // The Italian share grows from 0 at wave 25 to the whole count at wave 95: (60 - 25) / 70 x 10
    // = 5. Wave 10 lies before the ramp and gives 0, not a negative count. For Gallic, wave 245 is
    // the halfway point, 9 of 18, while Egyptian gets none even at 500.
    EXPECT_EQ(WaveController::GetAdvancedSoldiersCount(60, 10, Faction::Italian), 5);
    EXPECT_EQ(WaveController::GetAdvancedSoldiersCount(25, 10, Faction::Italian), 0);
    EXPECT_EQ(WaveController::GetAdvancedSoldiersCount(95, 10, Faction::Italian), 10);
    EXPECT_EQ(WaveController::GetAdvancedSoldiersCount(10, 10, Faction::Italian), 0);
    EXPECT_EQ(WaveController::GetAdvancedSoldiersCount(245, 18, Faction::Gallic), 9);
    EXPECT_EQ(WaveController::GetAdvancedSoldiersCount(500, 18, Faction::Egyptian), 0);
    // Halves go to the even neighbour: (60 - 25) / 70 x 5 = 2.5.
    EXPECT_EQ(WaveController::GetAdvancedSoldiersCount(60, 5, Faction::Italian), 2);
}

TEST_F(WaveComposition, PromotionNeverPromotesTheSameEntryTwice) {
    waves->ClearQueue();
    WaveController::amountSoldiers = 60;
    waves->CreateWaveArmy(95, false, false);   // the whole count is promoted
    // Entries are counted, not soldiers. At wave 95 all 18 cohorts reach level 1, and at wave 60
    // half of them do. Drawing one cohort twice would leave fewer than 18 or 9.
    EXPECT_EQ(std::count(waves->waveCohortLevel.begin(), waves->waveCohortLevel.end(), 1), 18);
    // Without this the 18 promoted cohorts of the first army would be counted with the second.
    waves->ClearQueue();
    waves->CreateWaveArmy(60, false, false);
    EXPECT_EQ(std::count(waves->waveCohortLevel.begin(), waves->waveCohortLevel.end(), 1), 9);
}

TEST_F(WaveComposition, ShuffleKeepsEveryElementOnce) {
    std::vector<int> in(20);
    std::iota(in.begin(), in.end(), 0);
    auto out = WaveController::Shuffle(in);
    // A shuffle may by chance return the order it was given; the fixed seed keeps this check from
    // failing now and then. The sorted comparison below then shows that no element was lost or
    // doubled.
    EXPECT_NE(out, in);
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, in);
}

TEST_F(WaveComposition, TheHordeBarShowsTheFirstKindAndTheFirstDifferentOne) {
    // The first entry, 2, is Sword; the repeated 2 is skipped and 1 gives Spear, with the final 0
    // ignored. In {3, 3} there is no different kind, so the second place falls back to Archer.
    waves->waveCohortType = {2, 2, 1, 0};
    EXPECT_EQ(waves->GetWaveUnitTypes(), (std::array<UnitType, 2>{UnitType::Sword, UnitType::Spear}));
    waves->waveCohortType = {3, 3};
    EXPECT_EQ(waves->GetWaveUnitTypes(), (std::array<UnitType, 2>{UnitType::Mounted, UnitType::Archer}));
}

TEST_F(WaveComposition, EarlyInTheTutorialTheSecondKindOfEachPairIsAnArcherOrASpear) {
    // Undoes the finished tutorial from SetUp, which would let other kinds into these places.
    PlayerSaveController::tutorialSteps.fill(false);
    // The kinds are drawn at random, so one army could satisfy the rule by luck; twenty are drawn.
    // The odd indexes are the second line of each pair.
    for (int attempt = 0; attempt < 20; ++attempt) {
        Army(18);
        const auto types = waves->GetArmyUnitsTypes();
        ASSERT_EQ(types.size(), 6u);
        for (size_t i = 1; i < 6; i += 2)
            EXPECT_TRUE(types[i] == UnitType::Archer || types[i] == UnitType::Spear) << i;
    }
}

TEST_F(WaveComposition, TheCountdownReleasesDueEntriesAndStops) {
    PlayerSaveController::playerWave(1);
    waves->StartWave();   // releases at 10.2, 6.8, 3.4 and 0 of 13.6
    // 13.6 - 3.3 = 10.3 is still above the first time of 10.2, so nothing goes. Another 0.2 gives
    // 10.1 and releases one.
    waves->Advance(3.3f);
    EXPECT_EQ(waves->waveCohortFaction.size(), 4u);
    waves->Advance(0.2f);
    EXPECT_EQ(waves->waveCohortFaction.size(), 3u);
    // One long step down to 0.1 passes both 6.8 and 3.4, so a single Advance must release more
    // than one due entry.
    waves->Advance(10.0f);
    EXPECT_EQ(waves->waveCohortFaction.size(), 1u) << "the last comes when the countdown ends";
    EXPECT_TRUE(waves->isWavePlaying);
    // This step is longer than the 0.1 that remains. The countdown stops at 0 instead of going
    // negative, and the wave ends with its queue empty.
    waves->Advance(0.2f);
    EXPECT_TRUE(waves->QueueEmpty());
    EXPECT_FALSE(waves->isWavePlaying);
    EXPECT_FLOAT_EQ(waves->waveTimeActual, 0.0f);
    waves->FinishWave();
    EXPECT_FLOAT_EQ(waves->waveTime, 1.0f);
    EXPECT_FLOAT_EQ(waves->waveTimeActual, 1.0f);
}

TEST_F(WaveComposition, AnInvasionReleasesItsLegionsAtTheirTimes) {
    auto* army = engine::GameObject::Create("Army")->AddComponent<WaveDravikan>();
    game->Step();
    std::vector<ArmyType> kinds(18, ArmyType::None);
    // Only slots that hold a kind are queued; None leaves a gap. Slots count three to a line, so 7
    // and 13 both fall in lane 1 (7 % 3 and 13 % 3), on the third and fifth lines.
    kinds[0] = kinds[7] = kinds[13] = ArmyType::Soldier;
    army->SetData(std::vector<Faction>(18, Faction::Dravikan), kinds, std::vector<int>(18, 2), std::vector<int>(18, 0));
    MainController::worldScreen = WorldScreen::Attack;
    waves->SetWaveDravikan();   // slot 0 goes out at once
    ASSERT_EQ(waves->waveCohortFaction.size(), 2u);
    EXPECT_FLOAT_EQ(waves->waveCohortTime[0], 35.0f);
    EXPECT_EQ(waves->waveCohortPosition[0], 1);
    EXPECT_FLOAT_EQ(waves->waveCohortTime[1], 10.0f);
    EXPECT_EQ(waves->waveCohortPosition[1], 1);
    EXPECT_EQ(waves->waveCohortSize[0], WaveController::CohortSizeForLevel(PlayerSaveController::playerLevel));

    waves->StartWaveDravikan();
    EXPECT_FLOAT_EQ(waves->waveTimeActual, 60.0f);
    // 60 - 25 = 35 is exactly the first waiting entry's time, and the next step reaches exactly
    // 10. An entry is therefore due when the countdown equals its time, not only once it is below.
    waves->Advance(25.0f);
    EXPECT_EQ(waves->waveCohortFaction.size(), 1u);
    waves->Advance(25.0f);
    EXPECT_TRUE(waves->QueueEmpty());
}

TEST_F(WaveComposition, AColonyArmyLongerThanEighteenIsCut) {
    EnemyPrefsController::ArmySoldiers.assign(20, UnitType::Sword);
    EnemyPrefsController::ArmySoldiersPerCohort.assign(20, 3);
    EnemyPrefsController::AreArmySoldiersSecondLevel.assign(20, false);
    EnemyPrefsController::AreArmySoldiersSecondLevel[8] = true;
    MainController::worldScreen = WorldScreen::Defend;
    waves->SetWaveBarbarian();
    // Six went out at once; twelve wait, the last two were never queued.
    ASSERT_EQ(waves->waveCohortFaction.size(), 12u);
    // Entry 8 was marked as second level. With the first six already released it stands at 8 - 6 =
    // 2 in the waiting queue, so its level moved along with it.
    EXPECT_EQ(waves->waveCohortLevel[2], 1);
    EXPECT_EQ(waves->waveCohortSize[0], 3);
}

TEST_F(WaveComposition, HeroCodesTurnBackIntoListPositions) {
    // Codes 0, 1 and 3 are remapped to 1, 3 and 0, while 2 and 5 come back unchanged.
    EXPECT_EQ(WaveController::HeroPositionFromCode(0), 1);
    EXPECT_EQ(WaveController::HeroPositionFromCode(1), 3);
    EXPECT_EQ(WaveController::HeroPositionFromCode(2), 2);
    EXPECT_EQ(WaveController::HeroPositionFromCode(3), 0);
    EXPECT_EQ(WaveController::HeroPositionFromCode(5), 5);
    EXPECT_EQ(WaveController::CohortSizeForLevel(1), 2);
    EXPECT_EQ(WaveController::CohortSizeForLevel(2), 3);
    // Levels 1 and 2 give one soldier more than the level, but level 17 gives 8, the same size
    // that limits the army cohorts.
    EXPECT_EQ(WaveController::CohortSizeForLevel(17), 8);
}

} // namespace
