/*
 * Checks the offer to save a breaking gate by watching an ad. A lethal blow is held back and opens
 * a window that freezes time, counts down from five and then asks for the ad. From there a reward,
 * a close without reward, a refusal or an early exit decides the gate's life, its immunity and the
 * speed at which play resumes. Ad reports may come from another thread, so their effects are
 * looked for after the main loop has stepped.
 */
#include "battle/WallRecoveryForVideo.h"

#include <thread>

#include "battle/GateController.h"
#include "tests/battle/MainWindowsFixture.h"
#include "tests/battle/RecoveryVideo.h"

namespace {

using mainwindows_test::FakeAds;
using mainwindows_test::MainWindowsTest;

class WallRecoveryForVideoTest : public MainWindowsTest {
protected:
    void SetUp() override {
        MainWindowsTest::SetUp();
        SetTutorialDone(true);
        main = MakeMainController();
        SetTutorialDone(true);
        // The offer starts at exactly this wave; the last test goes one below it to see the gate
        // break.
        PlayerSaveController::playerWave(ConfigPrefsController::waveShowAdHealthWall);
        MainController::worldScreen = WorldScreen::UpgradeStarted;
        // Three quarters of 1000 is 750, and with 100 left any blow of 100 or more would break the
        // gate.
        main->gateLife = 1000.0f;
        main->gateLifeActual = 100.0f;
        gate = engine::GameObject::Create("Gate")->AddComponent<GateController>();
        ads = engine::GameObject::Create("AdsManager")->AddComponent<FakeAds>();
        battle_test::OfferRecoveryVideo(ads);
        game->Step(1);
    }
    void TearDown() override { MainWindowsTest::TearDown(); }

    // The breaking blow, and the offer it opens instead.
    engine::Ref<engine::GameObject> BreakingBlow() {
        // 250 against the 100 left is lethal, which is what triggers the offer.
        gate->Hitted(250.0f);
        // When no offer opened the reference is empty and reads as false; the test below the offer
        // wave relies on that.
        return engine::Ref<engine::GameObject>(game->Find("CanvasWallRecoveryForRewardedInterstitial"));
    }
    // Runs the countdown out: the ad is asked for.
    void RunCountdown() {
        // Seven seconds of frames leave room for the five-second countdown, and a countdown that
        // never ends fails here instead of hanging.
        ASSERT_TRUE(game->StepUntil([&] { return ads->shows > 0; }, 30 * 7));
    }
    // The ads layer reports from a thread of its own.
    static void FromAnotherThread(void (*dispatch)()) { std::thread(dispatch).join(); }

    // Keeps the events of this ad kind in the order they were sent, with the first parameter's
    // value after a colon when there is one. Both spellings of the first letter are accepted.
    std::vector<std::string> RecoveryEvents() {
        std::vector<std::string> out;
        for (const auto& e : platform::Analytics::Events())
            if (e.name.find("RewardedInterstitial") != std::string::npos || e.name.find("rewardedInterstitial") != std::string::npos)
                out.push_back(e.parameters.empty() ? e.name : e.name + ":" + e.parameters[0].value);
        return out;
    }

    MainController* main = nullptr;
    GateController* gate = nullptr;
    FakeAds* ads = nullptr;
};

TEST_F(WallRecoveryForVideoTest, ARewardRestoresThreeQuartersOfTheGateWithFiveSecondsOfImmunity) {
    // Fast speed makes the restored time scale differ from the normal one, so the source of the
    // value can be told.
    PlayerSaveController::isFastForward = true;
    engine::Ref<engine::GameObject> window = BreakingBlow();
    ASSERT_TRUE(window);
    EXPECT_EQ(main->gateLifeActual, 100.0f) << "the blow that opened the offer never lands";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(layers->currentLayerIndex, 1);
    EXPECT_TRUE(base->activeSelf()) << "the display stays under the offer";

    auto* offer = window->GetComponent<WallRecoveryForVideo>();
    std::vector<std::string> countdown;
    for (int f = 0; f < 30 * 7 && ads->shows == 0; ++f) {
        const std::string text = offer->CountDown->text;
        // The text is read every frame but stored when it changes, so the list holds one entry per
        // number shown.
        if (countdown.empty() || countdown.back() != text) countdown.push_back(text);
        game->Step(1);
    }
    const std::string label = engine::Localization::Get(WallRecoveryForVideo::kCountdownKey);
    EXPECT_EQ(countdown, (std::vector<std::string>{label + " 5...", label + " 4...", label + " 3...", label + " 2...",
                                                   label + " 1..."}));
    ASSERT_EQ(ads->shows, 1);

    // The helper joins its thread, so both reports are fully delivered before the next check. The
    // window must still be open then, because its changes wait for the main loop.
    FromAnotherThread(&AdsManager::DispatchPlayerEarnedRewardedInterstitialEvent);
    FromAnotherThread(&AdsManager::DispatchRewardedInterstitialClosedEvent);
    EXPECT_TRUE(window) << "nothing changes off the main thread";
    ASSERT_TRUE(game->StepUntil([&] { return !window; }, 3));
    // The reward sets the life to 750; adding it to the 100 left would have given 850.
    EXPECT_EQ(main->gateLifeActual, 750.0f);
    EXPECT_NEAR(gate->temporalImmunityTime, 5.0f, 0.1f);
    EXPECT_FALSE(gate->canReceiveDamage);
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_EQ(engine::Time::timeScale(), ConfigPrefsController::speedFast) << "the speed setting, not the frozen scale";
    // These events are static and outlive the window, so a handler left behind would be called for
    // a window that is gone.
    EXPECT_EQ(AdsManager::OnUserEarnedRewardedInterstitial.Count(), 0u);
    EXPECT_EQ(AdsManager::OnRewardedInterstitialClosed.Count(), 0u);
    const auto events = RecoveryEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_NE(events[0].find("Offered"), std::string::npos);
    EXPECT_NE(events[1].find("Request"), std::string::npos);
    EXPECT_NE(events[2].find("Impression"), std::string::npos);
    EXPECT_NE(events[3].find("Rewarded"), std::string::npos);

    gate->Hitted(10.0f);
    EXPECT_EQ(main->gateLifeActual, 750.0f) << "immune";
    // Immunity runs on game time. At fast speed, 5.2 divided by that speed in real seconds gives
    // 5.2 game seconds, just past the five granted.
    game->StepSeconds(5.2f / ConfigPrefsController::speedFast);
    EXPECT_TRUE(gate->canReceiveDamage);
    // 800 exceeds the 750 left, so this blow would open an offer again if one per wave were not
    // the limit.
    gate->Hitted(800.0f);
    EXPECT_EQ(main->gateLifeActual, 0.0f) << "no second offer in the same wave";
    EXPECT_EQ(game->Find("CanvasWallRecoveryForRewardedInterstitial"), nullptr);
}

TEST_F(WallRecoveryForVideoTest, ARewardThatArrivesJustAfterTheCloseStillCounts) {
    engine::Ref<engine::GameObject> window = BreakingBlow();
    RunCountdown();
    // The close arrives first, and the reward follows two frames later, while the window still
    // waits out its grace time.
    FromAnotherThread(&AdsManager::DispatchRewardedInterstitialClosedEvent);
    game->Step(2);
    FromAnotherThread(&AdsManager::DispatchPlayerEarnedRewardedInterstitialEvent);
    game->Step(3);
    EXPECT_FALSE(window);
    EXPECT_EQ(main->gateLifeActual, 750.0f);
}

TEST_F(WallRecoveryForVideoTest, AnAdClosedWithoutRewardEndsTheImmunity) {
    engine::Ref<engine::GameObject> window = BreakingBlow();
    RunCountdown();
    AdsManager::DispatchRewardedInterstitialClosedEvent();
    // Waits just past the grace time, after which the close counts as final.
    game->StepSeconds(WallRecoveryForVideo::kRewardGraceSeconds + 0.2f);
    EXPECT_FALSE(window);
    // The held-back blow is not applied afterwards: without a reward the gate keeps the 100 it
    // had.
    EXPECT_EQ(main->gateLifeActual, 100.0f);
    EXPECT_TRUE(gate->canReceiveDamage);
    EXPECT_EQ(engine::Time::timeScale(), ConfigPrefsController::speedNormal);
}

TEST_F(WallRecoveryForVideoTest, ClosingDuringTheCountdownShowsNoAdAndResumesAtTheSpeedSetting) {
    PlayerSaveController::isFastForward = true;
    engine::Ref<engine::GameObject> window = BreakingBlow();
    game->StepSeconds(2.0f);
    ui->PressBack();
    EXPECT_FALSE(window);
    // Together with the two seconds before, this goes past the end of the countdown, proving that
    // closing cancelled the ad request.
    game->StepSeconds(5.0f);
    EXPECT_EQ(ads->shows, 0);
    EXPECT_TRUE(gate->canReceiveDamage);
    EXPECT_EQ(main->gateLifeActual, 100.0f);
    EXPECT_EQ(engine::Time::timeScale(), ConfigPrefsController::speedFast);
    EXPECT_TRUE(layers->onBaseLayer());
}

TEST_F(WallRecoveryForVideoTest, ARefusedAdLeavesTheOfferFrozenUntilThePlayerClosesIt) {
    // The fake still counts a refused request as shown, which is why RunCountdown can be used here
    // as well.
    ads->answer = false;
    engine::Ref<engine::GameObject> window = BreakingBlow();
    RunCountdown();
    game->StepSeconds(10.0f);
    EXPECT_TRUE(window);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The gate stays protected for as long as the offer is open, so it cannot fall behind the
    // frozen window.
    EXPECT_FALSE(gate->canReceiveDamage);
    ASSERT_TRUE(ui->Tap("ButtonPressClose"));
    EXPECT_FALSE(window);
    EXPECT_TRUE(gate->canReceiveDamage);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(WallRecoveryForVideoTest, BelowTheOfferWaveTheGateSimplyBreaks) {
    PlayerSaveController::playerWave(ConfigPrefsController::waveShowAdHealthWall - 1);
    EXPECT_FALSE(BreakingBlow());
    // The blow lands in full here, and 100 - 250 stops at zero instead of going negative.
    EXPECT_EQ(main->gateLifeActual, 0.0f);
}

} // namespace
