// Home waves 1 to 10 of a fresh save played to their ends through the whole
// chain: composition, release, spawning, soldiers fighting at the gate, kill
// rewards, results, the save, and the store read back after a reopen.
#include "tests/battle/MainSceneFixture.h"

#include <vector>

namespace battle_test {
namespace {

using Result = MainSceneTest::Result;

TEST_F(MainSceneTest, FreshSavePlaysHomeWavesOneToTen) {
    OpenMainScene();
    ASSERT_EQ(PlayerSaveController::playerWave(), 1);
    ASSERT_EQ(MainController::worldScreen, WorldScreen::Upgrade);
    ASSERT_NE(up->gateController(), nullptr);

    int won = 0, lost = 0;
    std::vector<Result> results;
    while (PlayerSaveController::playerWave() <= 10 && won + lost < 40) {
        const int wave = PlayerSaveController::playerWave();
        const float goldBefore = PlayerSaveController::playerMoney();
        const float expBefore = PlayerSaveController::playerExp;
        const int levelBefore = PlayerSaveController::playerLevel;
        const int killsBefore = kills;
        const Result r = PlayWave();
        ASSERT_NE(r, Result::Stuck) << "wave " << wave << " never ended";
        results.push_back(r);
        const int waveKills = kills - killsBefore;
        if (r == Result::Won) {
            ++won;
            EXPECT_EQ(PlayerSaveController::playerWave(), wave + 1);
            EXPECT_EQ(engine::PlayerPrefs::GetInt("playerWave", 0), wave + 1);
            EXPECT_GT(waveKills, 0) << "wave " << wave;
        } else {
            ++lost;
            EXPECT_EQ(PlayerSaveController::playerWave(), wave);
        }
        // Every kill paid gold and experience (or a level-up that reset it).
        if (waveKills > 0) {
            EXPECT_GT(PlayerSaveController::playerMoney(), goldBefore) << "wave " << wave;
            EXPECT_TRUE(PlayerSaveController::playerExp > expBefore || PlayerSaveController::playerLevel > levelBefore)
                << "wave " << wave;
            EXPECT_GT(main->waveAccumulatedMoney, 0.0f);
        }
        // The field is cleared and rebuilt for the next wave.
        EXPECT_TRUE(up->cohortsEnemyArray.empty());
        EXPECT_FALSE(waves->isWavePlaying);
        EXPECT_EQ(main->gateLifeActual, main->gateLife);
        EXPECT_FALSE(MainController::expectingFinishGame);
    }
    EXPECT_EQ(PlayerSaveController::playerWave(), 11);
    EXPECT_GE(won, 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("playerVictories", 0), won);

    // The store holds the result after a reopen.
    const float gold = PlayerSaveController::playerMoney();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(game->dataDir());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("playerWave", 0), 11);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("playerMoney", -1.0f), gold);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("wavesLostConsecutive", 0), lost);
    PlayerSaveController::ResetStaticState();
    PlayerSaveController::LoadInitial(false);
    EXPECT_EQ(PlayerSaveController::playerWave(), 11);
}

// A wave the player cannot hold: no defenders and a weak gate.
TEST_F(MainSceneTest, LostWaveKeepsTheWaveAndCountsTheLoss) {
    OpenMainScene();
    ConfigPrefsController::lifeWallBase = 5.0f;
    main->SetWallLife();
    const float gold = PlayerSaveController::playerMoney();
    main->StartWave(WorldScreen::Upgrade);
    const bool ended = game->StepUntil([] { return MainController::worldScreen == WorldScreen::Upgrade; }, 30 * 240);
    ASSERT_TRUE(ended);
    EXPECT_EQ(PlayerSaveController::playerWave(), 1);
    EXPECT_EQ(PlayerSaveController::wavesLostConsecutive(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("wavesLostConsecutive", 0), 1);
    EXPECT_EQ(PlayerSaveController::playerMoney(), gold);
    EXPECT_TRUE(up->cohortsEnemyArray.empty());
    // The gate is whole again and the next wave can start.
    EXPECT_EQ(main->gateLifeActual, main->gateLife);
    EXPECT_FALSE(up->gateController()->isDestroyed);
}

} // namespace
} // namespace battle_test
