/*
 * Checks the exit window that the pause window opens in its game, wave and battle forms: what No,
 * Yes and the back key do to the windows, the game speed and the scene. Each test begins with
 * OpenPauseAndExit, which sets the tutorial state and the world screen before the pause window is
 * created, since these decide which exit button it offers. The pause window then lies on the layer
 * stack with the exit window above it.
 */
#include "battle/UIWindowExit.h"

#include "battle/UIWindowPause.h"
#include "framework/UIWindowStackeable.h"
#include "tests/battle/MainWindowsFixture.h"

namespace {

using mainwindows_test::MainWindowsTest;

class UIWindowExitTest : public MainWindowsTest {
protected:
    // The pause window on `screen` with the main-scene driver behind it, and the exit it offers.
    void OpenPauseAndExit(WorldScreen screen, const char* exitButton) {
        SetTutorialDone(true);
        main = MakeMainController();
        MainController::worldScreen = screen;
        pause = engine::Resources::Instantiate(UIWindowPause::kTemplatePath);
        game->Step(1);
        // A missing button ends only this helper, so tests that need the exit window look it up
        // and assert it themselves.
        ASSERT_TRUE(ui->Tap(exitButton));
    }

    MainController* main = nullptr;
    engine::Ref<engine::GameObject> pause;
};

TEST_F(UIWindowExitTest, NoClosesOnlyTheExitWindowAndThePauseStaysFrozen) {
    OpenPauseAndExit(WorldScreen::Upgrade, "ButtonPressExitGame");
    engine::Ref<engine::GameObject> exit(game->Find("CanvasExitGame"));
    ASSERT_TRUE(exit);
    ASSERT_TRUE(ui->Tap("ButtonPressNo"));
    EXPECT_FALSE(exit);
    EXPECT_TRUE(pause && pause->activeSelf());
    EXPECT_TRUE(layers->IsCurrentLayer(pause->GetComponent<UIWindowPause>()->layer));
    // Time stays stopped because the pause window is still open; closing the exit window must not
    // restart it.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(game->engine().QuitRequested());
}

TEST_F(UIWindowExitTest, TheBackKeyClosesTheExitWindowEvenUnderAnotherWindow) {
    OpenPauseAndExit(WorldScreen::Upgrade, "ButtonPressExitGame");
    engine::Ref<engine::GameObject> exit(game->Find("CanvasExitGame"));
    engine::GameObject* above = engine::GameObject::Create("Above");
    // Opened later, this window lies above the exit window, yet the back key must still reach the
    // exit window first.
    above->AddComponent<UIWindowStackeable>();
    game->Step(1);
    ui->PressBack();
    EXPECT_FALSE(exit);
    EXPECT_TRUE(above->activeSelf()) << "one press closes one window";
    EXPECT_TRUE(pause) << "nor does the same press resume the pause window";
}

TEST_F(UIWindowExitTest, YesQuitsTheGame) {
    OpenPauseAndExit(WorldScreen::Upgrade, "ButtonPressExitGame");
    ASSERT_TRUE(ui->Tap("ButtonPressYesGame"));
    EXPECT_TRUE(game->engine().QuitRequested());
}

TEST_F(UIWindowExitTest, AbandoningAWaveClosesEverythingInOneFrameAtNormalSpeed) {
    // Fast forward is switched on, so ending at normal speed shows that abandoning the wave does
    // not go back to the faster setting.
    PlayerSaveController::isFastForward = true;
    OpenPauseAndExit(WorldScreen::UpgradeStarted, "ButtonPressExitWave");
    // Starts as true, so that the false checked below can only come from cancelling the wave.
    MainController::expectingFinishGame = true;
    engine::Ref<engine::GameObject> exit(game->Find("CanvasExitWave"));
    ASSERT_TRUE(exit);
    ASSERT_EQ(layers->currentLayerIndex, 2);

    ASSERT_TRUE(ui->Tap("ButtonPressYesWave"));
    EXPECT_FALSE(exit);
    EXPECT_FALSE(pause);
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_TRUE(base->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), ConfigPrefsController::speedNormal);
    EXPECT_FALSE(MainController::expectingFinishGame) << "the wave was cancelled";
    // The loss is scheduled on the main controller and still pending at this point.
    EXPECT_TRUE(main->IsInvoking("LoseWave"));
}

TEST_F(UIWindowExitTest, LeavingABattleGoesToTheMapAndDropsTheChosenCards) {
    int mapBuilds = 0;
    // Registered before leaving, so that the scene change has something to build.
    engine::SceneManager::Register("MapScene", [&] { ++mapBuilds; });
    OpenPauseAndExit(WorldScreen::AttackStarted, "ButtonPressExitBattle");
    ASSERT_TRUE(ui->Tap("ButtonPressYesBattle"));
    EXPECT_EQ(cards->clearedCards, 1);
    EXPECT_EQ(engine::Time::timeScale(), ConfigPrefsController::speedNormal);
    // The cards and the speed are settled by the tap itself; the map is built a frame later.
    game->Step(1);
    EXPECT_EQ(mapBuilds, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MapScene");
    // The builder holds a reference to the local mapBuilds, so it must not stay registered after
    // this test.
    engine::SceneManager::ClearRegistry();
}

} // namespace
