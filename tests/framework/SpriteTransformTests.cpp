/*
 * Checks the fade, move and scale tweens that a SpriteTransform starts on its own object. Make
 * builds a canvas with one image and adds the component; a test then sets the fields it needs and
 * steps the game, so the values must be in place before the first step. The results are read from
 * the image colour and the transform after a given number of frames.
 */
#include "framework/SpriteTransform.h"

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class SpriteTransformTest : public WindowsTest {
protected:
    SpriteTransform* Make() {
        // The scope closes when Make returns, which leaves the caller free to set the fields
        // before the component first runs.
        engine::Engine::BuildScope scope;
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::RectTransform* rect = engine::RectTransform::Create("Glow", canvas->transform(), {50, 50});
        image = rect->gameObject()->AddComponent<engine::Image>();
        return rect->gameObject()->AddComponent<SpriteTransform>();
    }
    engine::Image* image = nullptr;
};

TEST_F(SpriteTransformTest, AllDefaultsDoNothing) {
    SpriteTransform* s = Make();
    // Enough frames for a tween of a second to show, had the defaults started one.
    game->Step(40);
    EXPECT_FALSE(engine::Tween::IsTweening(s->gameObject()));
    EXPECT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(s->transform()->localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(SpriteTransformTest, AlphaFadesInFromItsInitialValueAlone) {
    SpriteTransform* s = Make();
    s->alphaTime = 2.0f;
    s->alphaInit = 0.0f;
    s->alphaTarget = 1.0f;
    s->delayAlpha = 0.5f;
    s->alphaLoop = TweenLoopMode::Once;
    // The initial alpha has to apply before the delay is over, or the image would flash at full
    // alpha first.
    game->Step(1);
    EXPECT_EQ(image->color.a, 0.0f) << "invisible from its first frame";
    game->Step(15);   // the delay
    EXPECT_NEAR(image->color.a, 0.0f, 0.02f);
    // One second of the two-second fade from 0 to 1, hence about 0.5; 15 frames made up the
    // half-second delay.
    game->Step(30);
    EXPECT_NEAR(image->color.a, 0.5f, 0.03f);
    game->Step(40);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(s->transform()->localScale, (engine::Vec3{1, 1, 1})) << "the scale is not touched";
}

TEST_F(SpriteTransformTest, MoveAndScaleTweenFromTheStartPosition) {
    SpriteTransform* s = Make();
    s->transform()->localPosition = {10, 20, 0};
    s->move = {0, 30};
    s->moveTime = 1.0f;
    s->moveLoop = TweenLoopMode::Once;
    s->scale = 2.0f;
    s->scaleTime = 1.0f;
    s->scaleLoop = TweenLoopMode::Once;
    // 40 frames are about 1.3 seconds, past the end of both one-second tweens.
    game->Step(40);
    EXPECT_FLOAT_EQ(s->transform()->localPosition.x, 10.0f);
    // The move is an offset from the start and not a target: 20 + 30 = 50, while x stays at 10.
    EXPECT_FLOAT_EQ(s->transform()->localPosition.y, 50.0f);
    EXPECT_FLOAT_EQ(s->transform()->localScale.x, 2.0f);
}

} // namespace
