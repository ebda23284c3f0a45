// Battle speed: the fast setting speeds up running battles only, and freezes
// do not nest.
#include <gtest/gtest.h>

#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "engine/Engine.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/battle/MainSceneFixture.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Each test gets a fresh headless game with one controller in it. The battle statics and the time
// scale are not tied to that game, so SetUp puts them back itself, before a test reads them.
class Speed : public ::testing::Test {
protected:
    void SetUp() override {
        battle_test::ResetBattleStatics();
        game = std::make_unique<test::HeadlessGame>();
        time = engine::GameObject::Create("TimeController")->AddComponent<TimeController>();
        engine::Time::SetTimeScale(1.0f);
    }
    std::unique_ptr<test::HeadlessGame> game;
    TimeController* time = nullptr;
};

TEST_F(Speed, FastOnlyInRunningBattles) {
    // The twelve combinations share one controller, so SetGameSpeed has to overwrite the scale
    // left by the case before. Only fast with an odd screen number gives 2: fast on screen 3
    // expects 2.0, fast on screen 2 and slow on screen 3 expect 1.0.
    for (bool fast : {false, true})
        for (int s = 0; s < 6; ++s) {
            PlayerSaveController::isFastForward = fast;
            MainController::worldScreen = static_cast<WorldScreen>(s);
            time->SetGameSpeed();
            const float expected = fast && (s % 2 == 1) ? 2.0f : 1.0f;
            EXPECT_EQ(time->currentTimescale(), expected) << "fast " << fast << " screen " << s;
            EXPECT_EQ(time->gameFastSpeed(), expected == 2.0f);
        }
}

TEST_F(Speed, FreezesDoNotNest) {
    time->SetFastSpeed();
    time->FreezeGame();
    EXPECT_TRUE(time->gameFrezed());
    // The scale is remembered when the freeze begins. If the second freeze stored it again, it
    // would store 0 and UnfreezeGame would leave the game stopped.
    EXPECT_FLOAT_EQ(time->freezedTimescale, 2.0f);
    time->FreezeGame();   // ignored: the remembered scale stays
    EXPECT_FLOAT_EQ(time->freezedTimescale, 2.0f);
    time->UnfreezeGame();
    EXPECT_FLOAT_EQ(time->currentTimescale(), 2.0f);
    EXPECT_TRUE(time->gameRunning());
}

TEST_F(Speed, SetGameSpeedEndsAFreeze) {
    time->FreezeGame();
    MainController::worldScreen = WorldScreen::Upgrade;
    // UnfreezeGame is not called here; picking a speed is enough to set the clock running.
    time->SetGameSpeed();
    EXPECT_FLOAT_EQ(time->currentTimescale(), ConfigPrefsController::speedNormal);
}

TEST_F(Speed, RegistersItself) {
    // No frame runs between adding the component and this lookup, so the registration cannot wait
    // for a first update.
    EXPECT_EQ(TarvelInjector::the().InjectInstance<TimeController>(), time);
}

} // namespace
