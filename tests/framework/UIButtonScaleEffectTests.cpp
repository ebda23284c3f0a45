/*
 * Drives a press effect on an image button through fed touch events and reads back the button's
 * local scale. The setup builds a canvas with one button, points the effect at that same object
 * and finds the screen point that the tests then touch. Each test feeds a touch phase, steps
 * enough frames for the animation to finish, and compares scales. Touch id 0 has to trigger the
 * growth, while id 1 has to leave the scale alone.
 */
#include "framework/UIButtonScaleEffect.h"

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/UIQuery.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class UIButtonScaleEffectTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::RectTransform* rect = engine::RectTransform::Create("ButtonPress", canvas->transform(), {200, 80});
        rect->gameObject()->AddComponent<engine::Image>();
        // Z starts at 2 rather than 1, so a change to the depth scale would show up in the z
        // check.
        rect->transform()->localScale = {1, 1, 2};
        effect = rect->gameObject()->AddComponent<UIButtonScaleEffect>();
        effect->targetObject = rect->gameObject();
        effect->scaleAddValue = 0.1f;
        game->Step(1);
        point = *engine::UIQuery::FindTappable("ButtonPress");
    }
    engine::Vec3 scale() const { return effect->transform()->localScale; }

    UIButtonScaleEffect* effect = nullptr;
    engine::Vec2 point{};
};

TEST_F(UIButtonScaleEffectTest, FirstPointerGrowsXAndYAndReleaseShrinksBack) {
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, point);
    game->Step(6);   // 0.05 s of real time is two frames
    EXPECT_NEAR(scale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(scale().y, 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(scale().z, 2.0f);

    engine::Input::FeedTouch(0, engine::TouchPhase::Ended, point);
    game->Step(6);
    EXPECT_NEAR(scale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale().y, 1.0f, 1e-4f);
}

TEST_F(UIButtonScaleEffectTest, OtherFingersAreIgnoredAndTimeScaleDoesNotMatter) {
    engine::Input::FeedTouch(1, engine::TouchPhase::Began, point);
    game->Step(6);
    EXPECT_FLOAT_EQ(scale().x, 1.0f);
    engine::Input::FeedTouch(1, engine::TouchPhase::Ended, point);
    game->Step(2);

    // A scale of zero stops game time, so the growth to 1.1 can finish only if the effect runs on
    // real time.
    engine::Time::SetTimeScale(0.0f);
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, point);
    game->Step(6);
    EXPECT_NEAR(scale().x, 1.1f, 1e-4f) << "the press shows while the game is frozen";
}

TEST_F(UIButtonScaleEffectTest, MissingTargetIsIgnored) {
    // The image is reached through targetObject, so it has to go before that pointer is cleared.
    // The test passes if the press then runs three frames without failing.
    engine::Destroy(effect->targetObject->GetComponent<engine::Image>());
    effect->targetObject = nullptr;
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, point);
    game->Step(3);
    SUCCEED();
}

} // namespace
