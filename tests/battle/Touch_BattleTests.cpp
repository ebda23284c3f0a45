// The battle camera: swipes into a glide, the frozen and fast clocks, the
// field's limits and the requested moves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/MainController.h"
#include "battle/Touch_Battle.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "framework/TarvelInjector.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::GameObject;

// Builds a scene with a home and an away camera and lets a test drive the one that Touch_Battle
// picks, either through fed touches and whole frames or by calling Step directly.
class CameraTest : public ::testing::Test {
protected:
    // Clears the injector and sets the statics before anything is created, because the component
    // chooses its camera from worldScreen. Both cameras start at the same x, so a test reads the
    // same start whichever is picked. A test that calls this again in a loop calls TearDown first.
    void Make(WorldScreen screen, float x = 40.0f) {
        engine::Log::SetEcho(false);
        TarvelInjector::ResetForTests();
        MainController::worldScreen = screen;
        Touch_Battle::fieldOffsetX = 0.0f;   // these cases use the camera's own field numbers
        game = std::make_unique<test::HeadlessGame>();
        GameObject* home = GameObject::Create("CameraDefence");
        home->tag = "CameraDefence";
        home->AddComponent<engine::Camera>();
        home->transform()->SetPosition({x, 18.5f, -24.0f});
        GameObject* away = GameObject::Create("CameraAttack");
        away->tag = "CameraAttack";
        away->AddComponent<engine::Camera>();
        away->transform()->SetPosition({x, 18.5f, -24.0f});
        cam = GameObject::Create("Touch")->AddComponent<Touch_Battle>();
        // Answers where the edge of the view meets the field. With edges off it reports no hit, so
        // the field's limits stay out of the other tests. With edges on, a camera at x 50 sees
        // from 40 to 60.
        cam->edgeProbe = [this](engine::Vec2 viewport, float& at) {
            if (!edges) return false;
            at = cam->cameraTransform()->position().x + (viewport.x < 0.5f ? -halfView : halfView);
            return true;
        };
        game->Step();
    }
    void TearDown() override {
        // The time scale outlives the game, and one test leaves it at 0. The loops below call
        // TearDown by hand and the framework calls it once more at the end; resetting an empty
        // pointer is harmless.
        engine::Time::SetTimeScale(1.0f);
        game.reset();
        TarvelInjector::ResetForTests();
    }
    float X() const { return cam->cameraTransform()->position().x; }
    // One frame's horizontal move of the first finger, in pixels.
    void Swipe(float dx, int frames) {
        const engine::Vec2 from{640, 360};
        engine::Input::FeedDrag(0, from, {from.x + dx * static_cast<float>(frames), from.y}, frames);
        // One frame more than the drag lasts. Four frames of 20 pixels move the finger from 640 to
        // 720.
        game->Step(frames + 1);
    }

    std::unique_ptr<test::HeadlessGame> game;
    Touch_Battle* cam = nullptr;
    bool edges = false;
    float halfView = 10.0f;
};

TEST_F(CameraTest, TheScreenPicksItsCameraAndSwitchesTheOtherOff) {
    Make(WorldScreen::Defend);
    EXPECT_EQ(cam->activeCamera->gameObject()->name, "CameraAttack");
    // The tag search finding nothing is the sign that the unused camera's object is off. Defend
    // plays on the away camera, so the home one must be gone from the search.
    EXPECT_FALSE(GameObject::FindWithTag("CameraDefence"));
}

TEST_F(CameraTest, HomeSwipesMoveAgainstTheFingerAndAwaySwipesWithIt) {
    struct Case {
        WorldScreen screen;
        float sign;
    };
    for (const Case& c : {Case{WorldScreen::Upgrade, -1.0f}, Case{WorldScreen::AttackStarted, +1.0f}}) {
        Make(c.screen);
        const float before = X();
        // Drops any speed left by the frame that Make stepped, so the sign checked below comes
        // from the swipe alone.
        cam->accumulatedMovementX = 0;
        Swipe(+20.0f, 4);
        EXPECT_GT(c.sign * cam->accumulatedMovementX, 0.0f) << static_cast<int>(c.screen);
        EXPECT_GT(c.sign * (X() - before), 0.0f) << static_cast<int>(c.screen);
        TearDown();
    }
}

TEST_F(CameraTest, AReversedSwipeDropsTheBuiltUpSpeed) {
    Make(WorldScreen::Upgrade);
    // The flags are set by hand, so the test does not depend on what lies under the finger when
    // the touch begins.
    cam->isTouchingBackground = true;
    cam->detectBackground = false;
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, {600, 360});
    game->Step();
    for (float x : {620.0f, 640.0f, 660.0f}) {   // to the right: the home camera glides left
        engine::Input::FeedTouch(0, engine::TouchPhase::Moved, {x, 360});
        game->Step();
    }
    // One move of 20 pixels is worth 20 / 1280 * 30 = 0.47, so a speed beyond 0.6 can only come
    // from moves that were added together. Without that build-up the reversal below would prove
    // nothing.
    ASSERT_LT(cam->accumulatedMovementX, -0.6f) << "three moves add up";
    engine::Input::FeedTouch(0, engine::TouchPhase::Moved, {640, 360});   // now to the left
    game->Step();
    // v = -20 px / 1280 px / (1/30 s): the old speed is gone, only this move's is left (less its decay).
    const float v = 20.0f / static_cast<float>(engine::Screen::width()) * 30.0f;
    // Had the old speed stayed, the sum would be at most -0.6 + 0.47 = -0.13 and still negative.
    // The upper bound shows that nothing beyond this one move was added.
    EXPECT_GT(cam->accumulatedMovementX, 0.0f);
    EXPECT_LE(cam->accumulatedMovementX, v + 1e-4f);
}

TEST_F(CameraTest, TwoFingersAddNothingWhileTheGlideGoesOn) {
    Make(WorldScreen::Upgrade);
    cam->accumulatedMovementX = 1.0f;
    cam->isTouchingBackground = true;
    cam->detectBackground = false;
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, {600, 360});
    engine::Input::FeedTouch(1, engine::TouchPhase::Began, {700, 360});
    game->Step();
    // Both fingers go 300 pixels to the left. For one finger on the home camera that would add
    // about 300 / 1280 * 30 = 7, so a speed still under 1 shows that the moves were ignored.
    engine::Input::FeedTouch(0, engine::TouchPhase::Moved, {300, 360});
    engine::Input::FeedTouch(1, engine::TouchPhase::Moved, {400, 360});
    game->Step();
    EXPECT_GT(cam->accumulatedMovementX, 0.0f);
    EXPECT_LT(cam->accumulatedMovementX, 1.0f) << "the glide decays";
}

TEST_F(CameraTest, FrozenGlideDecaysWithoutMovingAndFastSpeedDoublesTheStep) {
    Make(WorldScreen::Upgrade);
    const float x0 = X();
    cam->accumulatedMovementX = 50.0f;
    // The first argument is the real step and the second the game step. With a game step of 0 the
    // camera stands still, yet the speed fades, so the decay must run on the real one.
    cam->Step(1.0f / 30.0f, 0.0f);
    EXPECT_EQ(X(), x0);
    EXPECT_LT(cam->accumulatedMovementX, 50.0f);
    // A big speed is clamped to 0.9 x 10 x game step, twice as far at double speed.
    cam->accumulatedMovementX = 1000.0f;
    cam->Step(1.0f / 30.0f, 1.0f / 30.0f);
    const float normal = X() - x0;
    // The clamped step is 0.9 * 10 / 30 * 7.5 = 2.25 units. The double game step below gives 4.5.
    EXPECT_NEAR(normal, 0.9f * 10.0f / 30.0f * 7.5f, 1e-4f);
    // Set again because the step before has already let the speed decay. The clamp hides the exact
    // value as long as it is large.
    cam->accumulatedMovementX = 1000.0f;
    const float x1 = X();
    cam->Step(1.0f / 30.0f, 2.0f / 30.0f);
    EXPECT_NEAR(X() - x1, 2.0f * normal, 1e-4f);
}

TEST_F(CameraTest, TinySpeedsStopTheGlide) {
    Make(WorldScreen::Upgrade);
    cam->accumulatedMovementX = 0.0009f;
    const float x0 = X();
    cam->Step(1.0f / 30.0f, 1.0f / 30.0f);
    // The speed becomes exactly zero instead of shrinking for ever, and the last remainder is not
    // applied to the position.
    EXPECT_EQ(cam->accumulatedMovementX, 0.0f);
    EXPECT_EQ(X(), x0);
}

TEST_F(CameraTest, TheViewIsPulledBackInsideTheField) {
    struct Case {
        WorldScreen screen;
        float x;        // the camera's x (edges at x -/+ 10)
        float dir;      // the pull's direction
        float overshoot;
    };
    const float dt = 1.0f / 30.0f;
    // The pull is 10 units per second for each unit of overshoot, counted up to 2. At x 50 the
    // right edge is 2.4 too far, so one frame moves the camera by 10 / 30 * 2 = 0.667 to the left;
    // at x 26 the left edge is 1 short, which gives 0.333 to the right.
    for (const Case& c : {Case{WorldScreen::Upgrade, 50.0f, -1.0f, 2.4f},          // right edge 60 > 57.6
                          Case{WorldScreen::Upgrade, 26.0f, +1.0f, 1.0f},          // left 16 < 17 between waves
                          Case{WorldScreen::UpgradeStarted, 38.0f, +1.0f, 1.5f},   // left 28 < 29.5 in a wave
                          Case{WorldScreen::Upgrade, 38.0f, 0.0f, 0.0f},           // 28..48 inside
                          Case{WorldScreen::AttackStarted, 14.0f, +1.0f, 0.7f},    // right 24 < 24.7
                          Case{WorldScreen::AttackStarted, 81.0f, -1.0f, 1.1f}}) { // left 71 > 69.9
        Make(c.screen, c.x);
        edges = true;
        cam->accumulatedMovementX = 0.0f;
        // Make has already run a frame, in which a pan may have started and moved the camera. The
        // tweens are stopped first and the position is restored after that, so the step below
        // contains the pull alone.
        engine::Tween::KillAll();   // no opening pan
        cam->cameraTransform()->SetPosition({c.x, 18.5f, -24.0f});
        cam->Step(dt, dt);
        EXPECT_NEAR(X() - c.x, c.dir * 10.0f * dt * std::min(c.overshoot, 2.0f), 1e-4f) << c.x;
        TearDown();
    }
}

TEST_F(CameraTest, MoveToPositionKeepsTheHomeMinimumAndTakesRealTime) {
    Make(WorldScreen::Upgrade);
    engine::Time::SetTimeScale(0.0f);
    // Asks for 48 but arrives at 50, the smallest x a request may lead to on the home field. The
    // time scale is 0 throughout, so both the delay and the move must count real seconds.
    cam->MoveCameraToPosition(48.0f);
    game->StepSeconds(0.2f);
    EXPECT_EQ(X(), 40.0f) << "a quarter second's delay";
    game->StepSeconds(0.7f);
    EXPECT_NEAR(X(), 50.0f, 1e-4f);
}

TEST_F(CameraTest, AwayScreensPanOnceAndIgnoreMoveRequests) {
    Make(WorldScreen::Attack);
    EXPECT_EQ(X(), Touch_Battle::kInvasionStartX);
    cam->MoveCameraToPosition(48.0f);
    // If the request for 48 were taken, the camera would have left its start well within this
    // time. Together with the one frame from Make this is about 1.23 s, just short of the pan's
    // delay.
    game->StepSeconds(1.2f);
    EXPECT_EQ(X(), Touch_Battle::kInvasionStartX) << "1.25 s before the pan";
    game->StepSeconds(2.0f);
    EXPECT_NEAR(X(), Touch_Battle::kInvasionPanX, 1e-3f);
}

} // namespace
