// The main-scene driver: the end test per screen, the two halves of a result,
// the meters, the gate's life, and the bookkeeping of the result handlers.
#include "tests/battle/MainSceneFixture.h"

namespace battle_test {
namespace {

// Each test opens the main scene on the home screen and then sets the battle state by hand, so
// that one rule can be tested without playing a wave.
class EndTest : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        OpenMainScene();
    }

    // A running battle on `screen` with the wave over and nothing on the field.
    void Running(WorldScreen screen) {
        MainController::worldScreen = screen;
        // CheckEndBattle clears this flag when it finds an end and then reports no further one.
        // Setting it again lets one test run through several endings.
        MainController::expectingFinishGame = true;
        waves->isWavePlaying = false;
        waves->waveTimeActual = 0.0f;
        waves->ClearQueue();
        main->gateLifeActual = main->gateLife;
    }

    // Enemies and friends are spawned through the same controller the game uses, so the end test
    // finds them in its usual lists.
    Cohort* Enemy() {
        return up->SpawnUnitBarbarian(false, CohortStance::Attacker, Faction::Italian, UnitType::Sword, 0, 2, 0, false);
    }
    Cohort* Friend() {
        return up->SpawnUnitDravikan(false, 0, CohortStance::Defender, Faction::Dravikan, UnitType::Sword, 0, nullptr);
    }
};

// The conditions are added one at a time: first a running countdown blocks the end, then a living
// enemy does. Once both are gone the win is scheduled by name, and the flag and the pause button
// are switched off at once.
TEST_F(EndTest, HomeWaveEndsWhenTheCountdownIsOverAndNoEnemyLives) {
    Running(WorldScreen::UpgradeStarted);
    waves->waveTimeActual = 2.0f;
    waves->isWavePlaying = true;
    EXPECT_FALSE(main->CheckEndBattle()) << "the last enemy died while the countdown runs";

    waves->waveTimeActual = 0.0f;
    waves->isWavePlaying = false;
    Cohort* e = Enemy();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(main->CheckEndBattle()) << "enemies still live";
    // Zero life is enough for a soldier to count as dead; it need not have left the array. Slots
    // may be empty, hence the null check.
    for (auto& s : e->soldiersArray)
        if (s) s->statsHP = 0.0f;
    EXPECT_TRUE(main->CheckEndBattle());
    EXPECT_FALSE(MainController::expectingFinishGame);
    EXPECT_FALSE(ui->pauseEnabled);
    EXPECT_TRUE(main->IsInvoking("WinWave"));
    EXPECT_FALSE(main->CheckEndBattle()) << "an end is detected once";
}

// With both sides empty the home screens would otherwise report a win and the invasion a loss. A
// fallen gate reverses each of these results, which shows that it is looked at before the troops.
TEST_F(EndTest, TheGateIsTestedFirst) {
    struct Case {
        WorldScreen screen;
        const char* result;
    };
    for (const Case c : {Case{WorldScreen::UpgradeStarted, "LoseWave"}, Case{WorldScreen::DefendStarted, "LoseWaveDefend"},
                         Case{WorldScreen::AttackStarted, "WinInvasion"}}) {
        // A result still pending from the previous case would blur the check, so it is cancelled
        // first.
        main->CancelInvoke();
        Running(c.screen);
        main->gateLifeActual = 0.0f;   // and nobody lives on either side
        EXPECT_TRUE(main->CheckEndBattle());
        EXPECT_TRUE(main->IsInvoking(c.result)) << c.result;
    }
}

TEST_F(EndTest, AnInvasionWithLegionsStillQueuedDoesNotEnd) {
    Running(WorldScreen::AttackStarted);
    waves->isWavePlaying = true;
    // The queue is held in parallel arrays, where index 0 of each one describes the same legion.
    // They have to be filled together and kept at equal length.
    waves->waveCohortFaction = {Faction::Dravikan};
    waves->waveCohortTime = {10.0f};
    waves->waveCohortSize = {2};
    waves->waveCohortType = {2};
    waves->waveCohortPosition = {0};
    waves->waveCohortLevel = {0};
    waves->waveCohortIsHero = {false};
    EXPECT_FALSE(main->CheckEndBattle());
    // Emptying the queue turns the same empty field into a lost invasion, so it was the waiting
    // legion that held the end back.
    waves->ClearQueue();
    EXPECT_TRUE(main->CheckEndBattle());
    EXPECT_TRUE(main->IsInvoking("LoseInvasion"));
}

TEST_F(EndTest, AColonyDefenceIsWonWhenTheQueueIsEmptyAndNoEnemyLives) {
    Running(WorldScreen::DefendStarted);
    Friend();
    EXPECT_TRUE(main->CheckEndBattle());
    EXPECT_TRUE(main->IsInvoking("WinWaveDefend"));
}

// The first round ends as a loss because the gate is at zero. Running then restores the gate and
// the finish flag, so the second round ends as a win on the same panel.
TEST_F(EndTest, WinsHideTheOptionsPanelAndLossesKeepIt) {
    auto* panel = engine::GameObject::Create("transformOptionsBattle");
    ui->transformOptionsBattle = panel;
    Running(WorldScreen::UpgradeStarted);
    main->gateLifeActual = 0.0f;
    main->CheckEndBattle();
    EXPECT_TRUE(panel->activeSelf());
    main->CancelInvoke();
    Running(WorldScreen::UpgradeStarted);
    main->CheckEndBattle();
    EXPECT_FALSE(panel->activeSelf());
}

// The banner and the result run on different clocks. The banner shows within 0.6 s even when
// paused, while the result uses scaled time: the 5.6 s spent paused do not count, and it arrives
// between 2.0 s and 2.6 s after time resumes.
TEST_F(EndTest, APausedResultWaitsWhileTheBannerShows) {
    Running(WorldScreen::UpgradeStarted);
    main->gateLifeActual = 0.0f;
    ASSERT_TRUE(main->CheckEndBattle());
    engine::Time::SetTimeScale(0.0f);
    const int before = ui->bannersShown;
    game->StepSeconds(0.6f);
    EXPECT_EQ(ui->bannersShown, before + 1) << "the banner follows real time";
    game->StepSeconds(5.0f);
    EXPECT_EQ(MainController::worldScreen, WorldScreen::UpgradeStarted) << "the result waits while paused";
    engine::Time::SetTimeScale(1.0f);
    game->StepSeconds(2.0f);
    EXPECT_EQ(MainController::worldScreen, WorldScreen::UpgradeStarted);
    game->StepSeconds(0.6f);
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Upgrade);
    EXPECT_EQ(PlayerSaveController::wavesLostConsecutive(), 1);
}

// The counters gain 0.25 per second up to their limits of 5, 15 and 10, which gives 20 s, 60 s and
// 40 s.
TEST_F(EndTest, PowersAreReadyAfter20And60And40Seconds) {
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    main->timeReloadPowerCounter = {0, 0, 0};
    up->timeSpawn = 0.0f;
    // These 599 frames add up to about 19.97 s, which leaves the first counter just short of 5.
    // The double frame that follows passes the limit and is cut back to exactly 5.
    for (int i = 0; i < 20 * 30 - 1; ++i) main->UpdatePowerAndSpawnMeters(1.0f / 30.0f);
    EXPECT_LT(main->timeReloadPowerCounter[0], main->timeReloadPower[0]);
    main->UpdatePowerAndSpawnMeters(2.0f / 30.0f);
    EXPECT_FLOAT_EQ(main->timeReloadPowerCounter[0], 5.0f);
    main->UpdatePowerAndSpawnMeters(20.0f);
    EXPECT_NEAR(main->timeReloadPowerCounter[2], 10.0f, 1e-3f);
    // About 40.03 s have passed, so this counter stands near 10.008, still below its limit of 15.
    // The wider tolerance covers that extra.
    EXPECT_NEAR(main->timeReloadPowerCounter[1], 10.0f, 0.05f);
    main->UpdatePowerAndSpawnMeters(20.0f);
    EXPECT_FLOAT_EQ(main->timeReloadPowerCounter[1], 15.0f);
    // The spawn meter fills 0.015 per second and stops at 1.
    main->UpdatePowerAndSpawnMeters(10.0f);
    EXPECT_FLOAT_EQ(up->timeSpawn, 1.0f);
    up->timeSpawn = 0.0f;
    main->UpdatePowerAndSpawnMeters(10.0f);
    EXPECT_FLOAT_EQ(up->timeSpawn, 0.15f);
    MainController::worldScreen = WorldScreen::AttackStarted;
    // On an invasion the spawn time acts as a factor on the meter: 10 s x 0.015 x 2 = 0.3.
    EnemyPrefsController::SoldiersSpawnTime = 2.0f;
    up->timeSpawn = 0.0f;
    main->UpdatePowerAndSpawnMeters(10.0f);
    EXPECT_FLOAT_EQ(up->timeSpawn, 0.3f);
}

// SetWallLife reads the player's wall level at home and the enemy's on an invasion, and it also
// refills the current life. RestoreGateLife takes a percentage of the full life, so 75 of 300
// gives 225. Once the attack has started, the same enemy level gives 100 instead of 200.
TEST_F(EndTest, GateLifeFollowsTheWallAndRestoresByPercentage) {
    PlayerSaveController::WallLvl = 4;
    MainController::worldScreen = WorldScreen::Upgrade;
    main->SetWallLife();
    EXPECT_FLOAT_EQ(main->gateLife, 300.0f);
    main->RestoreGateLife(75);
    EXPECT_FLOAT_EQ(main->gateLifeActual, 225.0f);
    MainController::worldScreen = WorldScreen::Attack;
    EnemyPrefsController::WallLvl = 2;
    main->SetWallLife();
    EXPECT_FLOAT_EQ(main->gateLife, 200.0f);
    EXPECT_FLOAT_EQ(main->gateLifeActual, 200.0f);
    MainController::worldScreen = WorldScreen::AttackStarted;
    main->SetWallLife();
    EXPECT_FLOAT_EQ(main->gateLife, 100.0f);
}

// The running screens are the odd values of the enum, so reordering it would break this table.
TEST_F(EndTest, OnlyRunningScreensPauseOnBlur) {
    const bool expected[] = {false, true, false, true, false, true};
    for (int s = 0; s < 6; ++s) {
        MainController::worldScreen = static_cast<WorldScreen>(s);
        EXPECT_EQ(MainController::pauseOnBlurScreen(), expected[s]) << s;
    }
}

// The first argument is gold and the second experience. A kill on an invasion pays neither but
// still raises the kill signal, so listeners must not take the signal as proof of a reward.
TEST_F(EndTest, KillsPayGoldAndExperienceOnlyAtHome) {
    int signals = 0;
    TarvelEventHandler::onEnemyKill.AddCallback([&] { ++signals; });
    MainController::worldScreen = WorldScreen::AttackStarted;
    const float gold = PlayerSaveController::playerMoney();
    main->KilledEnemy(50.0f, 3.0f);
    EXPECT_EQ(PlayerSaveController::playerMoney(), gold);
    EXPECT_EQ(signals, 1);
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    main->waveAccumulatedMoney = 0.0f;
    const float exp = PlayerSaveController::playerExp;
    main->KilledEnemy(50.0f, 3.0f);
    EXPECT_EQ(PlayerSaveController::playerMoney(), gold + 50.0f);
    EXPECT_EQ(main->waveAccumulatedMoney, 50.0f);
    EXPECT_EQ(PlayerSaveController::playerExp, exp + 3.0f);
    EXPECT_EQ(signals, 2);
}

// One kill raises the level by one at most. The experience left over is dropped, not carried into
// the next level, and the new level is stored at once.
TEST_F(EndTest, AKillCrossingTwoThresholdsGainsOneLevel) {
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    const int level = PlayerSaveController::playerLevel;
    main->KilledEnemy(0.0f, 1.0e6f);
    EXPECT_EQ(PlayerSaveController::playerLevel, level + 1);
    EXPECT_EQ(PlayerSaveController::playerExp, 0.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("playerLevel", 0), level + 1);
}

TEST_F(EndTest, WavesAnalyticWavesTable) {
    for (int w : {1, 5, 10, 195, 200, 300, 1000}) EXPECT_TRUE(MainController::IsWaveAnalyticWave(w)) << w;
    for (int w : {2, 201, 250, 1100, 0}) EXPECT_FALSE(MainController::IsWaveAnalyticWave(w)) << w;
}

// The first WinWave moves the save from wave 12 to 13 without counting. The second wins wave 13,
// ends on 14 and raises the count to 1, while both add to the victories.
TEST_F(EndTest, WinningWave13RaisesThePandemoniumCountAndWave12DoesNot) {
    const std::string key = ConfigPrefsController::pandemoniumCounterKey;
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    PlayerSaveController::playerWave(12);
    main->WinWave();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, 0), 0);
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    main->WinWave();
    EXPECT_EQ(PlayerSaveController::playerWave(), 14);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("playerVictories", 0), 2);
}

// Eight counted wins make a roll possible at each start, not certain, so the test accepts 5 to 24
// hits in 40 starts. The repeat key must match the number of hits.
TEST_F(EndTest, APandemoniumIsRolledAfterEightCountedWinsAndALossClearsBoth) {
    const std::string count = ConfigPrefsController::pandemoniumCounterKey;
    const std::string repeat = ConfigPrefsController::pandemoniumRepeatedKey;
    engine::PlayerPrefs::SetInt(count, 8);
    int rolled = 0;
    for (int i = 0; i < 40; ++i) {
        main->StartWave(WorldScreen::Upgrade);
        if (ConfigPrefsController::pandemoniumActivated) ++rolled;
        // The flag is cleared and the wave unwound by hand after each start, so that every round
        // is a fresh roll and no result handler changes the count.
        ConfigPrefsController::pandemoniumActivated = false;
        main->CancelInvoke();
        waves->FinishWave();
        MainController::worldScreen = WorldScreen::Upgrade;
    }
    EXPECT_GT(rolled, 4);
    EXPECT_LT(rolled, 25);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(repeat, 0), rolled);
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    main->LoseWave();
    // The default of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(count, -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(repeat, -1), 0);
}

// Giving up a wave adds one to the losses and the offer count and clears the pandemonium count
// from 5 to 0. The advert counters and the rating reminder keep their values.
TEST_F(EndTest, AnAbandonedWaveCountsNothingButTheLoss) {
    main->StartWave(WorldScreen::Upgrade);
    const int video = ConfigPrefsController::adsVideoCounter;
    const int inter = ConfigPrefsController::adsInterstitialCounter;
    engine::PlayerPrefs::SetInt("rateReminder", 2);
    engine::PlayerPrefs::SetInt(ConfigPrefsController::pandemoniumCounterKey, 5);
    main->CancelWave();
    EXPECT_FALSE(MainController::expectingFinishGame);
    // The result is delayed, so the return to the home screen is only checked after 2.2 s.
    game->StepSeconds(2.2f);
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Upgrade);
    EXPECT_EQ(ConfigPrefsController::adsVideoCounter, video);
    EXPECT_EQ(ConfigPrefsController::adsInterstitialCounter, inter);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rateReminder", 0), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("offerWave", 0), 1);
    EXPECT_EQ(PlayerSaveController::wavesLostConsecutive(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ConfigPrefsController::pandemoniumCounterKey, -1), 0);
    EXPECT_TRUE(up->cohortsEnemyArray.empty());
}

// The counters start full here to show that StartWave empties them. The tower is set to 4.9, which
// is 98 percent of 5, and the spawn meter starts full.
TEST_F(EndTest, StartingAWaveResetsThePowersAndHalfFillsNothing) {
    main->timeReloadPowerCounter = {5, 15, 10};
    up->towerTimeReloadCounter = 0.0f;
    main->StartWave(WorldScreen::Upgrade);
    EXPECT_EQ(main->timeReloadPowerCounter, (std::array<float, 3>{0, 0, 0}));
    EXPECT_FLOAT_EQ(up->towerTimeReloadCounter, 0.98f * 5.0f);
    EXPECT_FLOAT_EQ(up->timeSpawn, 1.0f);
    EXPECT_TRUE(MainController::expectingFinishGame);
    EXPECT_EQ(MainController::worldScreen, WorldScreen::UpgradeStarted);
    EXPECT_TRUE(waves->isWavePlaying);
}

// Both wins are stored against LevelIndex: the invasion marks city 7 as conquered, and the defence
// gives city 3 its first star. Each also sets its own flag for the map.
TEST_F(EndTest, AWonInvasionConquersTheCityAndHeadsForTheMap) {
    EnemyPrefsController::LevelIndex = 7;
    MainController::worldScreen = WorldScreen::AttackStarted;
    main->WinInvasion();
    EXPECT_TRUE(MapController::ComingFromInvasionVictory);
    EXPECT_TRUE(PlayerSaveController::CitiesConquered[7]);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("playerVictoriesMap", 0), 1);
    EnemyPrefsController::LevelIndex = 3;
    main->WinWaveDefend();
    EXPECT_TRUE(MapController::ComingFromDefenceVictory);
    EXPECT_EQ(PlayerSaveController::CitiesStars[3], 1);
}

} // namespace
} // namespace battle_test
