/*
 * Feeds hand-made window events through the bridge and checks the engine's input, focus and pause
 * state one frame later. The tests go through the fixture's Frame, which applies a batch of
 * events, steps the headless game once and puts pointer 0 into words, so an expected string stands
 * for exactly one frame. Held presses and keys carry over between calls, so the order of the Frame
 * calls within a test matters.
 */
#include "engine/sdl/InputBridge.h"

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"
#include "tests/support/HeadlessGame.h"

namespace {

using T = engine::WindowEvent::Type;
using engine::TouchPhase;

// Keeps the callbacks in the order they arrive, so comparing the whole list also catches a doubled
// or extra one.
struct PauseProbe : engine::Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

class InputBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Screen::SetSize(400, 300);
    }
    // Hands the events over, steps a frame and tells what pointer 0 did in it.
    std::string Frame(std::vector<engine::WindowEvent> events) {
        // The events go in before the step so that this frame sees them. Each call overwrites
        // open, so it tells only of the latest batch.
        open = bridge.Apply(events);
        game.Step();
        const engine::Touch* t = engine::Input::FindTouch(0);
        if (!t) return "none";
        return std::string(engine::TouchPhaseName(t->phase)) + " " + std::to_string(engine::FloatToInt(t->position.x)) +
               "," + std::to_string(engine::FloatToInt(t->position.y));
    }

    test::HeadlessGame game;
    engine::InputBridge bridge;
    bool open = true;
};

TEST_F(InputBridgeTest, TheMouseIsTheFirstTouchCountedFromTheBottom) {
    EXPECT_EQ(Frame({{T::PointerMove, {5, 5}}}), "none");   // hovering is not a touch
    // Window y counts down from the top, touch y up from the bottom: with a height of 300, 20
    // becomes 300 - 20 = 280.
    EXPECT_EQ(Frame({{T::PointerDown, {10, 20}}}), "Began 10,280");
    EXPECT_EQ(Frame({{T::PointerMove, {30, 40}}}), "Moved 30,260");
    EXPECT_EQ(Frame({}), "Stationary 30,260");
    EXPECT_EQ(Frame({{T::PointerUp, {30, 40}}}), "Ended 30,260");
    EXPECT_EQ(Frame({{T::PointerUp, {30, 40}}}), "none");     // a stray release is ignored
    EXPECT_TRUE(open);
}

TEST_F(InputBridgeTest, APressWhileOneIsHeldEndsTheOldTouchFirst) {
    Frame({{T::PointerDown, {10, 10}}});
    // A touch shows one phase per frame, so the old one ends at its own place and the new press
    // waits for the next frame, which needs no event to begin it.
    EXPECT_EQ(Frame({{T::PointerDown, {50, 50}}}), "Ended 10,290");
    EXPECT_EQ(Frame({}), "Began 50,250");
}

TEST_F(InputBridgeTest, LosingFocusCallsOffAHeldPressAndTheBackKey) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
    Frame({{T::PointerDown, {10, 10}}, {T::BackDown, {}}});
    EXPECT_TRUE(engine::Input::GetBackKeyDown());
    EXPECT_EQ(Frame({{T::FocusLost, {}}}), "Canceled 10,290");
    EXPECT_FALSE(engine::Input::GetKey(engine::Input::kBackKey));
    // The press is already canceled, so its late release must not report a second ending.
    EXPECT_EQ(Frame({{T::PointerUp, {10, 10}}, {T::FocusGained, {}}}), "none");
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "focus"}));
}

TEST_F(InputBridgeTest, TheBackKeyGoesDownOnceAndUp) {
    Frame({{T::BackDown, {}}, {T::BackDown, {}}});
    EXPECT_TRUE(engine::Input::GetBackKeyDown());
    Frame({});
    EXPECT_FALSE(engine::Input::GetBackKeyDown());
    // The down edge lasts one frame, while the held state stays until the release.
    EXPECT_TRUE(engine::Input::GetKey(engine::Input::kBackKey));
    Frame({{T::BackUp, {}}});
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::Input::kBackKey));
}

TEST_F(InputBridgeTest, MinimisingSuspendsAndClosingAsksToStop) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
    Frame({{T::Suspended, {}}});
    EXPECT_TRUE(game.engine().IsSuspended());
    float before = engine::Time::realtimeSinceStartup();
    Frame({});
    EXPECT_EQ(engine::Time::realtimeSinceStartup(), before);   // real time stands still meanwhile
    Frame({{T::Resumed, {}}});
    EXPECT_FALSE(game.engine().IsSuspended());
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"pause", "resume"}));
    Frame({{T::Close, {}}});
    EXPECT_FALSE(open);
}

} // namespace

namespace {

TEST_F(InputBridgeTest, KeysAndTypedTextReachInputInTheirFrame) {
    using engine::Input;
    using engine::KeyCode;
    Frame({{T::KeyDown, {}, KeyCode::LeftControl}, {T::KeyDown, {}, KeyCode::D}, {T::Text, {}, KeyCode::None, "d"}});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::ControlHeld());
    EXPECT_EQ(Input::inputString(), "d");
    Frame({{T::KeyUp, {}, KeyCode::D}});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    // Only D was released; the typed text, unlike a held key, is gone by the next frame.
    EXPECT_TRUE(Input::ControlHeld());
    EXPECT_EQ(Input::inputString(), "");
}

} // namespace
