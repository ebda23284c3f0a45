/*
 * Drives the static Input state through a headless game: a test feeds touches, keys or a back
 * press, steps the game, and reads what that frame shows. Fed input waits for a frame to begin, so
 * what a check sees depends on how many steps came before it. Look condenses pointer 0 into one
 * value, while small components watch input from inside Update, where the order between objects
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // ui is built from game, so game must stay declared first; members are constructed in
    // declaration order.
    test::HeadlessGame game;
    test::UiDriver ui{game};
};

// What each frame shows of pointer 0.
struct Frame {
    int touches;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

// With pointer 0 up, the phase reads Canceled and both vectors keep their defaults, while touches
// still counts the other fingers.
Frame Look() {
    const Touch* t = Input::FindTouch(0);
    if (!t) return {Input::touchCount(), TouchPhase::Canceled, {}, {}};
    return {Input::touchCount(), t->phase, t->position, t->deltaPosition};
}

// A window that closes on the back key unless something already acted on it.
class BackWindow : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    void Update() override {
        if (!Input::GetBackKeyDown()) return;
        // The used flag is tested before it is set: the first window to update claims the press,
        // and a later one in the same frame still sees the key down but only logs it.
        if (Input::BackKeyUsed()) {
            log->push_back(label + " saw it used");
            return;
        }
        Input::UseBackKey();
        log->push_back(label + " closed");
    }
};

} // namespace

TEST_F(InputTest, FedTouchesArePlayedOnePhaseAFrame) {
    Input::FeedTap(0, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0);   // nothing before the frame begins
    game.Step();
    Frame f = Look();
    EXPECT_EQ(f.phase, TouchPhase::Began);
    EXPECT_EQ(f.position, (Vec2{10, 20}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    game.Step();
    EXPECT_EQ(Look().phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    game.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Held without news it is stationary; moves ready in one frame merge.
    Input::FeedTouch(0, TouchPhase::Began, {0, 0});
    game.Step(2);
    EXPECT_EQ(Look().phase, TouchPhase::Stationary);
    Input::FeedTouch(0, TouchPhase::Moved, {5, 0});
    Input::FeedTouch(0, TouchPhase::Moved, {9, 3});
    Input::FeedTouch(0, TouchPhase::Ended, {9, 3});
    // Both moves merge, so the delta runs from the last shown position, (0,0) to (9,3), and not
    // from (5,0). Ended was fed at the same time but waits for the next frame.
    game.Step();
    f = Look();
    EXPECT_EQ(f.phase, TouchPhase::Moved);
    EXPECT_EQ(f.delta, (Vec2{9, 3}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{9, 3}));
    game.Step();
    EXPECT_EQ(Look().phase, TouchPhase::Ended);
}

TEST_F(InputTest, InputFedDuringAFrameIsSeenInTheNext) {
    struct Feeder : Component {
        void Update() override {
            // Fed in the middle of frame 2, the key still reads as up on the next line. Frame 3
            // sees it go down; in frame 4 it is merely held, so GetKeyDown is false again.
            if (Time::frameCount() == 2) Input::FeedKeyDown(KeyCode::Space);
            seenDown.push_back(Input::GetKeyDown(KeyCode::Space));
        }
        std::vector<bool> seenDown;
    };
    auto* f = GameObject::Create("feeder")->AddComponent<Feeder>();
    game.Step(4);
    EXPECT_EQ(f->seenDown, (std::vector<bool>{false, false, true, false}));   // frames 1 to 4
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::FeedKeyUp(KeyCode::Space);
    game.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, TwoFingersKeepTheirIds) {
    Input::FeedTouch(0, TouchPhase::Began, {1, 1});
    Input::FeedTouch(1, TouchPhase::Began, {2, 2});
    game.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::FeedTouch(1, TouchPhase::Ended, {2, 2});
    game.Step();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
    game.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    // A move for a finger that is not down is dropped.
    Input::FeedTouch(7, TouchPhase::Moved, {3, 3});
    game.Step();
    EXPECT_EQ(Input::FindTouch(7), nullptr);
}

TEST_F(InputTest, TheBackKeyIsActedOnOnceAFrame) {
    std::vector<std::string> log;
    for (const char* name : {"top", "below"}) {
        auto* w = GameObject::Create(name)->AddComponent<BackWindow>();
        w->log = &log;
        w->label = name;
    }
    game.Step();
    // No Step follows, because the log is already filled when this returns. Input::PressBack below
    // only queues the press and needs a step.
    ui.PressBack();
    EXPECT_EQ(log, (std::vector<std::string>{"top closed", "below saw it used"}));

    // The next press is fresh; it is seen for one frame only.
    log.clear();
    Input::PressBack();
    game.Step();
    EXPECT_TRUE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::BackKeyUsed());
    game.Step();
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_FALSE(Input::BackKeyUsed());
    // The second press logged one close and one "saw it used"; the frame without a press added
    // nothing.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(Input::TakeBackKey());
}
