/*
 * Runs tweens frame by frame in a headless game and checks the values they write, the callbacks
 * they fire and what stays active. A step is 1/30 s, so frame counts translate into progress: 15
 * frames are half of a one-second tween. Tweens are made by static calls and configured through
 * chained setters; results are read from the target or from locals that the callbacks capture. The
 * two Ease tests need no game and call the curve functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// One row serves both Ease tests, so a curve added to the table gets its values and its name
// checked together. The order of at must match the sample points in ts.
struct EaseCase {
    Ease ease;
    const char* name;
    float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// The standard formulas worked out at the five points.
const EaseCase kEaseTable[] = {
    {Ease::Linear, "Linear", {0.0f, 0.2500000f, 0.5000000f, 0.7500000f, 1.0000000f}},
    {Ease::InSine, "InSine", {0.0f, 0.0761205f, 0.2928932f, 0.6173166f, 1.0000000f}},
    {Ease::OutSine, "OutSine", {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0000000f}},
    {Ease::InOutSine, "InOutSine", {0.0f, 0.1464466f, 0.5000000f, 0.8535534f, 1.0000000f}},
    {Ease::InQuad, "InQuad", {0.0f, 0.0625000f, 0.2500000f, 0.5625000f, 1.0000000f}},
    {Ease::OutQuad, "OutQuad", {0.0f, 0.4375000f, 0.7500000f, 0.9375000f, 1.0000000f}},
    {Ease::InOutQuad, "InOutQuad", {0.0f, 0.1250000f, 0.5000000f, 0.8750000f, 1.0000000f}},
    {Ease::InCubic, "InCubic", {0.0f, 0.0156250f, 0.1250000f, 0.4218750f, 1.0000000f}},
    {Ease::OutCubic, "OutCubic", {0.0f, 0.5781250f, 0.8750000f, 0.9843750f, 1.0000000f}},
    {Ease::InOutCubic, "InOutCubic", {0.0f, 0.0625000f, 0.5000000f, 0.9375000f, 1.0000000f}},
    {Ease::InQuart, "InQuart", {0.0f, 0.0039062f, 0.0625000f, 0.3164062f, 1.0000000f}},
    {Ease::OutQuart, "OutQuart", {0.0f, 0.6835938f, 0.9375000f, 0.9960938f, 1.0000000f}},
    {Ease::InOutQuart, "InOutQuart", {0.0f, 0.0312500f, 0.5000000f, 0.9687500f, 1.0000000f}},
    {Ease::InQuint, "InQuint", {0.0f, 0.0009766f, 0.0312500f, 0.2373047f, 1.0000000f}},
    {Ease::OutQuint, "OutQuint", {0.0f, 0.7626953f, 0.9687500f, 0.9990234f, 1.0000000f}},
    {Ease::InOutQuint, "InOutQuint", {0.0f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0000000f}},
    {Ease::InExpo, "InExpo", {0.0f, 0.0055243f, 0.0312500f, 0.1767767f, 1.0000000f}},
    {Ease::OutExpo, "OutExpo", {0.0f, 0.8232233f, 0.9687500f, 0.9944757f, 1.0000000f}},
    {Ease::InOutExpo, "InOutExpo", {0.0f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0000000f}},
    {Ease::InCirc, "InCirc", {0.0f, 0.0317542f, 0.1339746f, 0.3385622f, 1.0000000f}},
    {Ease::OutCirc, "OutCirc", {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0000000f}},
    {Ease::InOutCirc, "InOutCirc", {0.0f, 0.0669873f, 0.5000000f, 0.9330127f, 1.0000000f}},
    {Ease::InBack, "InBack", {0.0f, -0.0641366f, -0.0876975f, 0.1825903f, 1.0000000f}},
    {Ease::OutBack, "OutBack", {0.0f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0000000f}},
    {Ease::InOutBack, "InOutBack", {0.0f, -0.0996818f, 0.5000000f, 1.0996818f, 1.0000000f}},
    {Ease::InElastic, "InElastic", {0.0f, -0.0055243f, -0.0156250f, 0.0883883f, 1.0000000f}},
    {Ease::OutElastic, "OutElastic", {0.0f, 0.9116117f, 1.0156250f, 1.0055243f, 1.0000000f}},
    {Ease::InOutElastic, "InOutElastic", {0.0f, 0.0119694f, 0.5000000f, 0.9880306f, 1.0000000f}},
    {Ease::InBounce, "InBounce", {0.0f, 0.0273438f, 0.2343750f, 0.5273438f, 1.0000000f}},
    {Ease::OutBounce, "OutBounce", {0.0f, 0.4726562f, 0.7656250f, 0.9726562f, 1.0000000f}},
    {Ease::InOutBounce, "InOutBounce", {0.0f, 0.1171875f, 0.5000000f, 0.8828125f, 1.0000000f}},
};

// GoogleTest builds a new fixture for each test, so each starts with its own game. Callbacks refer
// to locals of the test body, and endless tweens may still hold them when it returns; stepping the
// game in a TearDown would run those callbacks on dead variables.
class TweenTest : public ::testing::Test {
protected:
    test::HeadlessGame game;
    GameObject* Make(const std::string& name = "t") { return GameObject::Create(name); }
};

} // namespace

TEST(Ease, EveryCurveMatchesTheStandardFormulas) {
    const float ts[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // The tolerance leaves room for the table's seven decimals and for float rounding. InOutQuad
    // at 0.25, for example, is 2 * 0.25 * 0.25 = 0.125. Back and elastic curves leave the range 0
    // to 1, as OutBack does with 1.0876975 at 0.5, so Evaluate must not clamp its result.
    for (const auto& c : kEaseTable)
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(Evaluate(c.ease, ts[i]), c.at[i], 2e-6f) << c.name << " at " << ts[i];
}

TEST(Ease, NamesReadInTheUsualSpellings) {
    for (const auto& c : kEaseTable) {
        // Name and value must map back to each other, so the spelling in the table is also the one
        // EaseName returns.
        EXPECT_EQ(EaseFromName(c.name), c.ease);
        EXPECT_STREQ(EaseName(c.ease), c.name);
    }
    // The "ease" prefix, separators and letter case make no difference to the lookup.
    EXPECT_EQ(EaseFromName("easeInOutSine"), Ease::InOutSine);
    EXPECT_EQ(EaseFromName("in-out-sine"), Ease::InOutSine);
    EXPECT_EQ(EaseFromName("EASE_OUT_BACK"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("linear"), Ease::Linear);
    // An unknown name gives an empty optional instead of a default curve, so the caller can tell a
    // typing error from Linear.
    EXPECT_FALSE(EaseFromName("wobble").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

TEST_F(TweenTest, MoveReachesItsEndOnTheLastFrameAndCompletesOnce) {
    auto* go = Make();
    int completed = 0;
    Tween::Move(go->transform(), {3, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    game.Step(15);
    // Half the duration gives half the distance: 3 * 0.5 = 1.5.
    EXPECT_NEAR(go->transform()->position().x, 1.5f, 1e-4f);
    game.Step(14);
    // After 29 of 30 frames nothing may be reported yet; this catches a tween that finishes one
    // frame early.
    EXPECT_EQ(completed, 0);
    game.Step(1);
    // The comparison is exact because the last frame has to land on the end value itself, not on a
    // rounded approximation of it.
    EXPECT_EQ(go->transform()->position().x, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::RunningCount(), 0);
    game.Step(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOthers) {
    auto* go = Make();
    go->transform()->localPosition = {0, 5, 1};
    Tween::MoveX(go->transform(), 2.0f, 0.5f);
    game.Step(3);
    go->transform()->localPosition.y = 7;  // someone else moves y meanwhile
    // 23 frames in all go past the 15 that the tween needs. Had it stored the whole start
    // position, it would have put y back to 5.
    game.Step(20);
    EXPECT_EQ(go->transform()->position(), (Vec3{2, 7, 1}));
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsInTheNextOne) {
    struct Starter : Component {
        void Update() override {
            // Without this guard, Update would start another tween in each frame.
            if (done) return;
            done = true;
            Tween::MoveLocalX(transform(), 1.0f, 1.0f);
        }
        bool done = false;
    };
    auto* go = Make();
    go->AddComponent<Starter>();
    game.Step();  // Start/Update frame: the tween is made here
    EXPECT_EQ(go->transform()->localPosition.x, 0.0f);
    // The frame that made the tween left x at 0, so the full second is still ahead and takes 30
    // more frames.
    game.Step(30);
    EXPECT_EQ(go->transform()->localPosition.x, 1.0f);
}

TEST_F(TweenTest, DelayThenEaseFromAGivenStart) {
    std::vector<float> seen;
    // With a null target the tween belongs to no object and its only output is the setter. The
    // setter is not called during the delay, not even with the start value.
    Tween::Value(nullptr, 10.0f, 20.0f, 0.5f, [&](float v) { seen.push_back(v); })
        .SetDelay(0.5f)
        .SetEase(Ease::OutQuad);
    game.Step(14);
    EXPECT_TRUE(seen.empty());
    game.Step(1);  // the delay ends exactly here
    game.Step(7);
    ASSERT_FALSE(seen.empty());
    // After the 15 frames of delay, 7 of 15 frames have run: 1 - (8/15)^2 is about 0.716, so the
    // value is about 17.16. A linear curve would be at only 14.67.
    EXPECT_GT(seen.back(), 17.0f);  // out-quad is well past half after half the time
    game.Step(8);
    EXPECT_EQ(seen.back(), 20.0f);
}

TEST_F(TweenTest, YoyoGoesThereAndBackThenCompletes) {
    float v = 0;
    int steps = 0, done = 0;
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    game.Step(30);
    EXPECT_NEAR(v, 1.0f, 1e-5f);  // the frame's left-over time already runs back
    EXPECT_EQ(steps, 1);
    game.Step(15);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    game.Step(15);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EndlessRestartLoopsNeverComplete) {
    float v = 0;
    int steps = 0;
    bool done = false;
    auto h = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
                 .SetLoops(-1, LoopType::Restart)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { done = true; });
    // 135 frames are four and a half runs: four step callbacks, and a value halfway through the
    // fifth run.
    game.Step(30 * 4 + 15);
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(done);
    // A loop count of -1 sets no end, so the handle stays active until something kills the tween.
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsFrozen) {
    auto* a = Make("game");
    auto* b = Make("real");
    Tween::MoveLocalX(a->transform(), 1.0f, 1.0f);
    // SetUpdate(true) puts this tween on real time, so a time scale of 0 does not hold it back.
    Tween::MoveLocalX(b->transform(), 1.0f, 1.0f).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    game.Step(30);
    EXPECT_EQ(a->transform()->localPosition.x, 0.0f);
    EXPECT_EQ(b->transform()->localPosition.x, 1.0f);
    Time::SetTimeScale(2.0f);
    // At scale 2 each frame counts for 2/30 s, so 15 frames cover the full second that the frozen
    // tween still had to run.
    game.Step(15);
    EXPECT_EQ(a->transform()->localPosition.x, 1.0f);
}

TEST_F(TweenTest, DelayedCallsCountGameOrRealTime) {
    int game05 = 0, real05 = 0;
    long long firedAt = 0;
    Tween::DelayedCall(0.5f, [&] {
        ++game05;
        firedAt = Time::frameCount();
    });
    // The trailing true selects real time. At normal speed both calls fire on frame 15, so the two
    // clocks differ only in the second half of the test.
    Tween::DelayedCall(0.5f, [&] { ++real05; }, true);
    game.Step(14);
    EXPECT_EQ(game05, 0);
    game.Step(1);
    EXPECT_EQ(game05, 1);
    EXPECT_EQ(firedAt, 15);
    EXPECT_EQ(real05, 1);

    game05 = real05 = 0;
    Tween::DelayedCall(0.5f, [&] { ++game05; });
    Tween::DelayedCall(0.5f, [&] { ++real05; }, true);
    Time::SetTimeScale(0.0f);
    // 60 frames are 2 s of real time, four times the delay, yet the real-time call fires once: a
    // delayed call does not repeat.
    game.Step(60);
    EXPECT_EQ(game05, 0);
    EXPECT_EQ(real05, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensWithoutCallbacks) {
    struct Widget : Component {
        float fill = 1;
    };
    auto* a = Make("a");
    auto* b = Make("b");
    auto* w = a->AddComponent<Widget>();
    bool completed = false;
    Tween::Move(a->transform(), {1, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    // The target here is a component, not the object; Kill(a) must still find it through its
    // owner.
    Tween::To(w, [w] { return w->fill; }, [w](float f) { w->fill = f; }, 0.0f, 1.0f);  // on a component of a
    Tween::DelayedCall(a, 0.5f, [&] { completed = true; });
    auto bt = Tween::Move(b->transform(), {1, 0, 0}, 1.0f);
    game.Step(5);
    EXPECT_TRUE(Tween::IsTweening(a));
    // The three are the move, the fill on the component and the delayed call. The tween on b is
    // not counted.
    EXPECT_EQ(Tween::Kill(a), 3);
    game.Step(40);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(Tween::IsTweening(a));
    // Killing leaves values where they were: after 5 of 30 frames x is about 0.17 and fill about
    // 0.83. Neither jumps to its end nor goes back to its start.
    EXPECT_LT(a->transform()->position().x, 0.2f);
    EXPECT_GT(w->fill, 0.8f);
    EXPECT_EQ(b->transform()->position().x, 1.0f);
    EXPECT_FALSE(bt.IsActive());
}

TEST_F(TweenTest, KillByTargetIdAndByTweenIdAndWithCompletion) {
    auto* a = Make("a");
    auto* b = Make("b");
    Tween::MoveLocalX(a->transform(), 1.0f, 1.0f);
    auto h = Tween::MoveLocalX(b->transform(), 1.0f, 1.0f);
    int done = 0;
    auto c = Tween::MoveLocalY(b->transform(), 4.0f, 1.0f).OnComplete([&] { ++done; });
    game.Step(3);
    // This form takes the instance ID of the object instead of a pointer.
    EXPECT_EQ(Tween::KillTarget(a->GetInstanceID()), 1);
    EXPECT_TRUE(Tween::KillById(h.id()));
    // An id works once; killing it again reports false and touches nothing else.
    EXPECT_FALSE(Tween::KillById(h.id()));
    c.Kill(true);  // jump to the end and report it
    // No step lies between the kill and these checks, so the jump and the callback happen inside
    // Kill itself.
    EXPECT_EQ(b->transform()->localPosition.y, 4.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(TweenTest, PauseAndResumeEveryTweenOfATarget) {
    auto* a = Make();
    Tween::MoveLocalX(a->transform(), 1.0f, 1.0f);
    game.Step(15);
    // Pause returns how many tweens it affected, here the single move.
    EXPECT_EQ(Tween::Pause(a), 1);
    float held = a->transform()->localPosition.x;
    game.Step(30);
    EXPECT_EQ(a->transform()->localPosition.x, held);
    Tween::Resume(a);
    // The 30 paused frames do not count as progress: 15 frames before and 15 after make up the
    // second.
    game.Step(15);
    EXPECT_EQ(a->transform()->localPosition.x, 1.0f);
}

TEST_F(TweenTest, TweensOfADestroyedTargetDieQuietly) {
    auto* a = Make();
    int calls = 0;
    // All callbacks share one counter, so a stray update, completion or delayed call would each
    // show up in it.
    Tween::Scale(a->transform(), 2.0f, 1.0f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    Tween::DelayedCall(a, 0.2f, [&] { ++calls; });
    Destroy(a);
    // 40 frames exceed both the one-second tween and the 0.2 s call, so anything that survived the
    // object would have fired by now.
    game.Step(40);  // the object goes at the end of the first frame
    EXPECT_LE(calls, 1);  // at most the first frame's update ran
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(TweenTest, PastTheCapacityTheListGrowsWithOneWarning) {
    // The capture has to exist before the tweens are made, since the warning is logged while the
    // list grows.
    LogCapture log;
    TweenSystem::Get()->SetCapacity(2);
    // The third tween already exceeds the capacity of 2. If the list grew by doubling, the fifth
    // would exceed it again, and there may still be only one warning.
    for (int i = 0; i < 5; ++i) Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_EQ(Tween::RunningCount(), 5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Only a lower bound is checked, so the growth step can change without breaking the test.
    EXPECT_GE(TweenSystem::Get()->Capacity(), 5);
    EXPECT_EQ(TweenSystem::kDefaultCapacity, 500);
}

TEST_F(TweenTest, RotateAroundALocalAxisTurnsAFullCircleEachRun) {
    auto* a = Make();
    Tween::RotateAround(a->transform(), {0, 0, -1}, 360.0f, 2.0f).SetLoops(-1, LoopType::Restart);
    game.Step(15);  // clockwise: about -z
    // 360 degrees in 2 s is 90 degrees per 15 frames. Turning about -z gives -90, which the Euler
    // angle reports as 270.
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 270.0f, 0.01f);
    game.Step(15);
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 180.0f, 0.01f);
    game.Step(15);
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 90.0f, 0.01f);
    // 75 frames are one full run of 60 plus 15, hence 270 again. Checking at frame 60 would be
    // fragile, because a full turn may read as either 0 or 360.
    game.Step(30);  // the second run carries on from a full turn
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 270.0f, 0.01f);
}

TEST_F(TweenTest, BezierMoveFollowsTheCubicCurve) {
    auto* a = Make();
    // The arguments are the start, the two control points and the end, in that order.
    BezierPath path({0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0});
    Tween::MoveBezier(a->transform(), path, 1.0f);
    game.Step(15);
    // B(0.5) = (p0 + 3 c1 + 3 c2 + p1) / 8
    Vec3 p = a->transform()->position();
    // With these points x = (0 + 0 + 12 + 4) / 8 = 2 and y = (0 + 12 + 12 + 0) / 8 = 3.
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
    game.Step(15);
    EXPECT_EQ(a->transform()->position(), (Vec3{4, 0, 0}));
}

TEST_F(TweenTest, AlphaTweenChangesOnlyTheAlpha) {
    struct Tint : Component {
        Color color{1, 0.5f, 0.25f, 1};
    };
    auto* t = Make()->AddComponent<Tint>();
    // The tween works through a getter and setter for the whole colour, so it has to carry red,
    // green and blue through unchanged.
    Tween::Alpha(t, [t] { return t->color; }, [t](Color c) { t->color = c; }, 0.25f, 0.4f)
        .SetEase("easeInOutSine")
        .SetLoops(2, LoopType::Yoyo);
    // 0.4 s is 12 frames, the end of the first direction; another 12 bring the alpha back to 1.
    game.Step(12);
    EXPECT_EQ(t->color.a, 0.25f);
    EXPECT_EQ(t->color.g, 0.5f);
    game.Step(12);
    EXPECT_EQ(t->color, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweenTest, UiFillAndColourTweensStopWithTheirObject) {
    auto* go = Make("bank");
    auto* image = go->AddComponent<Image>();
    // Both tweens run on real time, because the game is frozen below.
    TweenUI::Fill(image, 0.0f, 0.5f).SetUpdate(true);
    TweenUI::Color(image, Color{1, 1, 1, 0.25f}, 0.4f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    game.Step(15);
    EXPECT_EQ(image->fillAmount, 0.0f);
    EXPECT_TRUE(Tween::IsTweening(go));  // the endless glow, through its component
    // The fill ended after its 15 frames and is no longer in the list, so only the colour loop is
    // left to kill.
    EXPECT_EQ(Tween::Kill(go), 1);
    Color held = image->color;
    game.Step(5);
    EXPECT_EQ(image->color, held);
}

TEST_F(TweenTest, CustomCurveAndUpdateCallbackFollowTheirSetters) {
    float seen = -1.0f;
    int updates = 0;
    Tweener t = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { seen = v; })
                    .SetEase([](float p) { return p * p; })
                    .OnUpdate([&] { ++updates; });
    game.Step(15);   // made between frames: all 15 frames of 1/30 s advance it
    // The custom function receives the linear progress: at 0.5 it returns 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(seen, 0.25f, 1e-4f);
    EXPECT_EQ(updates, 15);
    // Setters also act on a running tween. Its elapsed time is kept and only the curve changes, so
    // after 18 of 30 frames the value is 0.6, where the square would give 0.36. Passing nullptr
    // removes the update callback, so the count stays at 15.
    t.SetEase(Ease::Linear).OnUpdate(nullptr);
    game.Step(3);
    EXPECT_NEAR(seen, 0.6f, 1e-4f);
    EXPECT_EQ(updates, 15);
}
