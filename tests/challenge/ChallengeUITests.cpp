/*
 * Checks the field of view the challenge camera picks for a screen shape, then the challenge
 * display inside a loaded scene. The display tests share a fixture that loads the scene and finds
 * the UI controller. They drive the manager, the spawner or the input, step the game where the
 * display needs frames, and read the widgets back. Pausing is judged by the number of pause
 * windows and by the global time scale.
 */
#include "challenge/ChallengeCameraHandler.h"
#include "challenge/ChallengeUIPause.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "tests/challenge/ChallengeFixture.h"

using namespace challenge_test;

namespace {

TEST(ChallengeCameraHandler, FieldOfViewFollowsTheAspect) {
    ChallengeCameraHandler handler;
    // The angle falls in a straight line from 10 at 4:3 to 7 at 2:1 and is held outside that
    // range: 5/3 gives 10 - 4.5 * (5/3 - 4/3) = 8.5.
    const std::pair<float, float> cases[] = {{1.0f, 10}, {4.0f / 3.0f, 10}, {5.0f / 3.0f, 8.5f}, {16.0f / 9.0f, 8.0f},
                                             {2.0f, 7}, {2.5f, 7}};
    for (auto [aspect, fov] : cases) EXPECT_NEAR(handler.FieldOfViewFor(aspect), fov, 1e-4f) << aspect;
}

class ChallengeDisplay : public ChallengeScene {
protected:
    void SetUp() override {
        ChallengeScene::SetUp();
        Load(2);
        ui = Find<ChallengeUIController>();
        ASSERT_NE(ui, nullptr);
    }
    int Pauses() { return static_cast<int>(engine::FindObjectsOfType<ChallengeUIPause>().size()); }
    ChallengeUIController* ui = nullptr;
};

TEST_F(ChallengeDisplay, LifeSlotsAndTheEnemiesLeft) {
    manager()->playerLives(2);
    EXPECT_TRUE(ui->lifeSlot[0]->activeSelf());
    EXPECT_TRUE(ui->lifeSlot[1]->activeSelf());
    EXPECT_FALSE(ui->lifeSlot[2]->activeSelf());
    manager()->StartWave(12);
    manager()->unitsExpired(5);
    game->Step(1);
    EXPECT_EQ(ui->enemiesRemainingLabel->text, "7");
    EXPECT_TRUE(ui->enemiesRemainingLabel->gameObject()->activeSelf());
}

TEST_F(ChallengeDisplay, TheWaveTimerDrainsOverTheSpawningPeriod) {
    game->StepSeconds(spawner()->waveConfiguration->duration / 2);
    EXPECT_NEAR(ui->waveTimerFill->fillAmount, 0.5f, 0.02f);
}

TEST_F(ChallengeDisplay, TheBackKeyPausesAndClosesWithoutReopening) {
    engine::Input::PressBack();
    game->Step(2);
    ASSERT_EQ(Pauses(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Input::PressBack();
    // Two frames: if the press that closes the window also opened a new one, the count below would
    // show it.
    game->Step(2);
    EXPECT_EQ(Pauses(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ChallengeDisplay, ThePauseToggleStoresTheInversion) {
    ui->OpenPauseMenu();
    game->Step(1);
    auto* pause = engine::FindObjectsOfType<ChallengeUIPause>().front();
    pause->invertToggle->SetIsOn(true);
    EXPECT_TRUE(ChallengeGameManager::invertInput());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ChallengeGameManager::kInvertInputKey, 0), 1);
}

TEST_F(ChallengeDisplay, ThePauseButtonGoesWhenTheWaveEnds) {
    manager()->playerLives(0);
    EXPECT_FALSE(ui->pauseButton->activeSelf());
}

} // namespace
