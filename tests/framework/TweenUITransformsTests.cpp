/*
 * These tests run a tween that carries a UI element from one anchor to another while scaling and
 * fading it, and count how often it reports completion. Make builds the canvas, both anchors and
 * the target, and puts the tween on a holder passed in by the test. The tween is started either by
 * TweenFromTo or by the level-up animation on the same holder.
 */
#include "framework/TweenUITransforms.h"

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "framework/AnimationLevelUp.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class TweenUITransformsTest : public WindowsTest {
protected:
    TweenUITransforms* Make(engine::GameObject* holder) {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        from = engine::RectTransform::Create("From", canvas->transform(), {10, 10});
        from->SetAnchoredPosition({-100, 0});
        to = engine::RectTransform::Create("To", canvas->transform(), {10, 10});
        to->SetAnchoredPosition({200, 50});
        // A scale other than 1 on the end anchor lets the test tell local scale from overall
        // scale.
        to->transform()->localScale = {2, 2, 1};
        engine::RectTransform* t = engine::RectTransform::Create("Badge", canvas->transform(), {10, 10});
        image = t->gameObject()->AddComponent<engine::Image>();
        auto* tween = holder->AddComponent<TweenUITransforms>();
        tween->target = t;
        tween->fromTransform = from;
        tween->toTransform = to;
        tween->alphaFadeTargets = {engine::Ref<engine::RectTransform>(t)};
        // The start colour is fully transparent, so an alpha of 1 at the end shows that the fade
        // ran.
        tween->fromColor = {1, 1, 1, 0};
        tween->tweenFromToTime = 0.5f;
        tween->onTweenCompleted.AddCallback([this] { ++completed; });
        return tween;
    }
    engine::RectTransform* from = nullptr;
    engine::RectTransform* to = nullptr;
    engine::Image* image = nullptr;
    int completed = 0;
};

TEST_F(TweenUITransformsTest, RunsFromAnchorToAnchorInRealTimeAndSignalsOnce) {
    TweenUITransforms* tween = Make(engine::GameObject::Create("Holder"));
    tween->tweenAlpha = true;
    // Game time stands still, so the tween can finish only if it runs on real time.
    engine::Time::SetTimeScale(0.0f);
    tween->TweenFromTo();
    game->Step(30);
    EXPECT_EQ(completed, 1);
    // The target ends up as a child of the end anchor. Its local scale is therefore 1, and the
    // anchor's 2 makes up the rest.
    EXPECT_EQ(tween->target->transform()->parent(), to->transform());
    EXPECT_NEAR(tween->target->transform()->position().x, to->transform()->position().x, 0.01f);
    EXPECT_NEAR(tween->target->transform()->position().y, to->transform()->position().y, 0.01f);
    EXPECT_FLOAT_EQ(tween->target->transform()->localScale.x, 1.0f) << "2 in the anchor's frame";
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(TweenUITransformsTest, NothingToTweenRaisesNothing) {
    TweenUITransforms* tween = Make(engine::GameObject::Create("Holder"));
    // With all three channels off no tween starts, so there is no end to report.
    tween->tweenPosition = tween->tweenScale = tween->tweenAlpha = false;
    tween->TweenFromTo();
    game->Step(30);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenUITransformsTest, LevelUpAnimationRemovesItselfWhenItsTweenEnds) {
    engine::GameObject* holder;
    {
        // Both components are on the holder before either starts. The animation then starts the
        // tween itself, as nothing here calls TweenFromTo.
        engine::Engine::BuildScope scope;
        holder = engine::GameObject::Create("LevelUp");
        Make(holder);
        holder->AddComponent<AnimationLevelUp>();
    }
    // The reference turns false once the object is destroyed, whereas the plain pointer must not
    // be used after the steps.
    engine::Ref<engine::GameObject> ref(holder);
    game->Step(30);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ref);
}

} // namespace
