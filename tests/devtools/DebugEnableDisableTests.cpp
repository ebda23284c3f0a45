// The gesture toggles: a two-finger hold switches the console, a three-finger
// swipe the signal window; in the window Ctrl+Shift+D and Ctrl+Shift+S.
#include <gtest/gtest.h>

#include "devtools/DebugEnableDisable.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {
using engine::Input;
using engine::TouchPhase;

// The id ties the events of one finger together. An event only queues input, so the tests run a
// frame before they look at its effect.
void Down(int id, engine::Vec2 p) { Input::FeedTouch(id, TouchPhase::Began, p); }
void Move(int id, engine::Vec2 p) { Input::FeedTouch(id, TouchPhase::Moved, p); }
void Up(int id, engine::Vec2 p) { Input::FeedTouch(id, TouchPhase::Ended, p); }
} // namespace

TEST(DebugEnableDisable, TwoFingersHeldStillSwitchTheConsoleOnceAndAgainAfterARetouch) {
    DevToolsFixture f;
    f.Build();
    std::vector<bool> heard;
    // Keeps each dispatched value in order. An extra switch on and off would leave the window in
    // the right state but still show up in this list.
    struct Listener {
        std::vector<bool>* out;
        void On(bool v) { out->push_back(v); }
    } listener{&heard};
    auto* toggle = f.root->GetComponent<DebugEnableDisable>();
    // Connected before the first touch, so the list holds each switch made in this test.
    toggle->switchSignal.AddCallback(engine::Bind(&listener, &Listener::On));
    Down(1, {100, 100});
    Down(2, {300, 100});
    f.game.StepSeconds(0.6f);
    EXPECT_TRUE(f.Active("DebugConsole"));
    f.game.StepSeconds(2.0f);   // holding on does not switch again
    EXPECT_TRUE(f.Active("DebugConsole"));
    // Lifting one of the two fingers is enough to arm the gesture again. The frames after it let
    // the lift be seen before the finger comes back.
    Up(2, {300, 100});
    f.game.Step(2);
    Down(2, {300, 100});
    f.game.StepSeconds(0.7f);
    EXPECT_FALSE(f.Active("DebugConsole"));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(DebugEnableDisable, FingersThatKeepMovingDoNotSwitch) {
    DevToolsFixture f;
    f.Build();
    Down(1, {100, 100});
    Down(2, {300, 100});
    f.game.Step(1);
    for (int i = 0; i < 60; ++i) {
        // One finger hops between x 100 and 101 while the other rests, so a single pixel of
        // movement keeps the hold from completing.
        Move(1, {100.0f + static_cast<float>(i % 2), 100});
        f.game.Step(1);
    }
    EXPECT_FALSE(f.Active("DebugConsole"));
}

TEST(DebugTarvelSignal, AThreeFingerSwipeAddsUpAbsoluteMovesAndSwitchesOncePerSwipe) {
    DevToolsFixture f;
    f.Build();
    auto* signals = f.root->GetComponent<DebugTarvelSignal>();
    for (int id = 1; id <= 3; ++id) Down(id, {100.0f * id, 100});
    f.game.Step(2);
    // Each finger travels 30, and the three add up to 90.
    for (int id = 1; id <= 3; ++id) Move(id, {100.0f * id, 130});
    f.game.Step(1);
    // Back to the start: the net displacement is zero, but the length adds the distance, so it
    // grows by another 90 to 180.
    for (int id = 1; id <= 3; ++id) Move(id, {100.0f * id, 100});
    f.game.Step(1);
    EXPECT_FLOAT_EQ(signals->gestureLength, 180.0f);   // 90 up and 90 down
    EXPECT_TRUE(f.Active("SignalWindow"));
    // A further 3 x 100 of travel in the same swipe. A second switch here would close the window
    // again.
    for (int id = 1; id <= 3; ++id) Move(id, {100.0f * id, 200});
    f.game.Step(1);
    EXPECT_TRUE(f.Active("SignalWindow"));   // the same swipe switches once
    Down(4, {500, 100});                      // a fourth finger starts over
    f.game.Step(1);
    EXPECT_EQ(signals->gestureLength, 0.0f);
}

TEST(DebugTarvelSignal, TheKeyChordSwitchesTheWindowAndListedSignalsAreShown) {
    DevToolsFixture f;
    f.Build();
    // The list is static, so entries can be added without the component. It is filled before the
    // chord, so the window has something to show when it opens.
    DebugTarvelSignal::dataActiveSignals.push_back(TarvelSignalDebugData(nullptr, "WaveController", 12));
    DebugTarvelSignal::dataActiveSignals.back().callbackDebug.push_back({nullptr, nullptr, "UIController", 40});
    f.Chord(engine::KeyCode::S);
    ASSERT_TRUE(f.Active("SignalWindow"));
    auto* signals = f.root->GetComponent<DebugTarvelSignal>();
    ASSERT_EQ(signals->signalWindows.size(), 1u);
    auto* entry = signals->signalWindows[0]->GetComponent<DebugWindowSignal>();
    // The sender's name and number are joined by a colon; the callback's line has the same form,
    // set in by a tab.
    EXPECT_EQ(entry->mainText->text, "Signal | From: WaveController:12");
    EXPECT_EQ(f.ui.Text("SignalLine"), "\tCallback | From: UIController:40");
    f.Chord(engine::KeyCode::S);
    EXPECT_FALSE(f.Active("SignalWindow"));
}
