/*
 * Checks how a touch becomes an aim, a draw and an arrow. The first two tests call the angle and
 * flight formulas directly, without a scene. The others load the challenge scene, wait out the
 * first reload and then feed one touch phase per frame through Press, Hold and Release. Results
 * are read from the archer's own fields and from the arrows found in the scene. The reload must be
 * over before a draw begins, since a release during it is queued instead of shot.
 */
#include <cmath>

#include "challenge/ChallengeArrowBehaviour.h"
#include "tests/challenge/ChallengeFixture.h"

using namespace challenge_test;
using engine::Input;
using engine::TouchPhase;

namespace {

struct AimCase {
    float y;
    bool inverted;
    float sensitivity;
    float angle;
};

TEST(ChallengeArcher, AimFollowsTheTouchHeightClampedAndInverted) {
    ChallengeArcherBehaviour archer;
    // The screen height maps onto -40 to 15 degrees, so the middle is -40 + 55 / 2 = -12.5.
    // Sensitivity stretches the distance from the middle: 540 of 720 is a quarter above it,
    // doubled to a half, which reaches the top at 15.
    const AimCase cases[] = {
        {0, false, 1, -40}, {360, false, 1, -12.5f}, {720, false, 1, 15},  {720, true, 1, -40},
        {0, true, 1, 15},   {720, false, 3, 15},     {0, false, 3, -40},   {540, false, 2, 15},
    };
    for (const auto& c : cases) {
        archer.inputSensibility = c.sensitivity;
        EXPECT_FLOAT_EQ(archer.AimFor(c.y, 720, c.inverted), c.angle) << c.y << (c.inverted ? " inverted" : "");
    }
    // The setter clamps as well, so an angle of 90 is stored as the upper limit.
    archer.archerAngle(90);
    EXPECT_FLOAT_EQ(archer.archerAngle(), 15);
}

TEST(ChallengeArcher, PathPointsMatchHandComputedFlight) {
    // v = (8, 6), g = 9.81: at t = 0.5: (4, 3 - 1.22625); at t = 1: (8, 1.095); no backwards x for t < 0.
    const engine::Vec2 v{8, 6};
    EXPECT_NEAR(ChallengeArcherBehaviour::CalculateArrowPosition(v, 9.81f, 0.5f).x, 4.0f, 1e-6f);
    EXPECT_NEAR(ChallengeArcherBehaviour::CalculateArrowPosition(v, 9.81f, 0.5f).y, 1.77375f, 1e-5f);
    EXPECT_NEAR(ChallengeArcherBehaviour::CalculateArrowPosition(v, 9.81f, 1.0f).y, 1.095f, 1e-5f);
    EXPECT_EQ(ChallengeArcherBehaviour::CalculateArrowPosition(v, 9.81f, -1.0f).x, 0.0f);
    // The same flight as above, moved by its start: (8, 1.095) + (2, 1) = (10, 2.095).
    const engine::Vec2 p = ChallengeArrowBehaviour::PathPoint({2, 1}, v, 9.81f, 1.0f);
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.095f, 1e-5f);
    // The arrow's nose points along its flight: straight right is 270, straight down 180.
    EXPECT_FLOAT_EQ(ChallengeArrowBehaviour::RotationFor({1, 0}), 270.0f);
    EXPECT_FLOAT_EQ(ChallengeArrowBehaviour::RotationFor({0, -1}), 180.0f);
    // A zero velocity has no direction; the result is still a definite angle, the same one as
    // straight down.
    EXPECT_FLOAT_EQ(ChallengeArrowBehaviour::RotationFor({0, 0}), 180.0f);
}

class ChallengeArcherScene : public ChallengeScene {
protected:
    void SetUp() override {
        ChallengeScene::SetUp();
        Load(1);
        a = archer();
        ASSERT_NE(a, nullptr);
        // Past the first reload.
        game->StepSeconds(1.1f);
        ASSERT_FALSE(a->reloading);
    }
    void Press(float y = 360) {
        Input::FeedTouch(0, TouchPhase::Began, {200, y});
        game->Step(1);
    }
    // Feeds a Stationary touch before each frame to keep the finger down. Frames last 1/30 second,
    // so 30 of them are one second of drawing.
    void Hold(int frames, float y = 360) {
        for (int i = 0; i < frames; ++i) {
            Input::FeedTouch(0, TouchPhase::Stationary, {200, y});
            game->Step(1);
        }
    }
    void Release(float y = 360) {
        Input::FeedTouch(0, TouchPhase::Ended, {200, y});
        game->Step(1);
    }
    int Arrows() { return static_cast<int>(engine::FindObjectsOfType<ChallengeArrowBehaviour>().size()); }
    ChallengeArcherBehaviour* a = nullptr;
};

TEST_F(ChallengeArcherScene, ATapShootsAWeakArrowWithTheDamageFloor) {
    Press();
    EXPECT_FLOAT_EQ(a->arrowPower, a->arrowMinPower);   // the floor on the first frame
    Release();
    ASSERT_EQ(Arrows(), 1);
    auto* arrow = engine::FindObjectsOfType<ChallengeArrowBehaviour>().front();
    EXPECT_FLOAT_EQ(arrow->damage, 0.3f);
    // Launch at the middle aim: -12.5 + 20 degrees above the horizontal, at 10 x the power.
    const float speed = std::hypot(arrow->velocity.x, arrow->velocity.y);
    // The frame that handles the release still adds 1/30 to the power, and the speed is 10 x the
    // power, hence the extra 10 / 30.
    EXPECT_NEAR(speed, 10.0f * a->arrowMinPower + 10.0f / 30.0f, 0.05f);
    EXPECT_NEAR(std::atan2(arrow->velocity.y, arrow->velocity.x) * engine::kRad2Deg, 7.5f, 1e-3f);
    EXPECT_TRUE(a->reloading);
}

TEST_F(ChallengeArcherScene, PowerRisesToOneAndThePreviewShowsAboveTheFloor) {
    Press();
    EXPECT_FALSE(a->trayectoryLineRenderer->enabled());
    Hold(15);
    EXPECT_TRUE(a->trayectoryLineRenderer->enabled());
    EXPECT_NEAR(a->trayectoryLineRenderer->color.g, a->arrowPower, 1e-6f);
    // Together with the first 15 frames this is 1.5 seconds, longer than a full draw takes, so it
    // also shows that the power stops at 1.
    Hold(30);
    EXPECT_FLOAT_EQ(a->arrowPower, 1.0f);
    EXPECT_FLOAT_EQ(a->trayectoryLineRenderer->color.g, 1.0f);
    EXPECT_FLOAT_EQ(a->trayectoryLineRenderer->color.a, 0.62f);
}

TEST_F(ChallengeArcherScene, PreviewPointsFollowTheFormulaAndStopAtTheCutoff) {
    Press(0);   // lowest aim: -20 degrees, the path reaches the ground fast
    Hold(40, 0);
    const auto& line = *a->trayectoryLineRenderer;
    // The line keeps ten points even when the path is cut short. Point 0 is the launch and the
    // next one lies 0.1 second along the flight.
    ASSERT_EQ(line.positionCount(), 10);
    const engine::Vec3 launch = line.GetPosition(0);
    const float t = 0.1f;
    EXPECT_NEAR(line.GetPosition(1).x - launch.x, a->arrowVelocity.x * t, 1e-4f);
    EXPECT_NEAR(line.GetPosition(1).y - launch.y, a->arrowVelocity.y * t - 0.5f * 9.81f * t * t, 1e-4f);
    // Below the ground the points repeat the last one above it.
    EXPECT_EQ(line.GetPosition(9).x, line.GetPosition(8).x);
    EXPECT_GT(line.GetPosition(8).y, 0.0f);
}

TEST_F(ChallengeArcherScene, TutorialPowerOffCapsTheDraw) {
    a->tutorialPowerOff = true;
    Press();
    // Forty frames would otherwise be enough for full power, so a low value here can only come
    // from the cap.
    Hold(40);
    EXPECT_LE(a->arrowPower, 0.01f);
}

TEST_F(ChallengeArcherScene, AReleaseDuringTheReloadQueuesAndANewTouchClearsIt) {
    Press();
    Release();
    ASSERT_TRUE(a->reloading);
    Press();
    // The second release sets the flag and creates no arrow; the one counted below is from the
    // first shot.
    Release();
    EXPECT_TRUE(a->arrowShotQueued);
    EXPECT_EQ(Arrows(), 1);
    Press();
    EXPECT_FALSE(a->arrowShotQueued);
}

TEST_F(ChallengeArcherScene, AFullDrawHeldShakesAfterFiveSecondsAndLoosesBetweenSixAndEight) {
    std::vector<bool> shots;
    // The callback's argument is true when the bow looses by itself, without a release. The test
    // never sends Ended, so the shot it records must be of that kind.
    a->onBowFired.AddCallback(engine::Delegate<void(bool)>([&](bool accidental) { shots.push_back(accidental); }));
    Press();
    Hold(30);   // full power
    ASSERT_TRUE(a->arrowFullPower());
    const float aim = a->archerAngle();
    while (a->arrowHoldCounter < 4.95f) Hold(1);   // 5 s at full power: no shake yet
    EXPECT_FLOAT_EQ(a->archerAngle(), aim);
    EXPECT_EQ(a->powerBarTransform->anchoredPosition().x, 0.0f);
    int frames = 0;
    // The 120 frame limit is 4 seconds, which passes the 8 second mark from 4.95 and ends the loop
    // even if no shot comes.
    while (shots.empty() && frames < 120) {
        Hold(1);
        ++frames;
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0]);
    const float heldAtFull = 4.95f + static_cast<float>(frames) / 30.0f;
    // The wait above may stop up to one frame after 4.95, so the time worked out here can be about
    // 0.03 too short. The 0.05 allows for that.
    EXPECT_GE(heldAtFull, 6.0f - 0.05f);
    EXPECT_LE(heldAtFull, 8.0f);
}

TEST_F(ChallengeArcherScene, NothingHappensWhileTheGameIsFrozen) {
    engine::Time::SetTimeScale(0);
    Press();
    Hold(20);
    // The power is 0, not the floor a press normally gives on its first frame, so the press itself
    // was ignored.
    EXPECT_EQ(a->arrowPower, 0.0f);
    engine::Time::SetTimeScale(1);
}

} // namespace
