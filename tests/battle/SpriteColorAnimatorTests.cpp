/*
 * Asks a SpriteColorAnimator for flashes and lasting tints on a small figure and reads the
 * sprites' colours after stepping time. The first request to a new animator only collects the
 * parts, so tests that expect a colour ask twice. A NoOverlap request is ignored while a flash
 * runs, whereas DoColorChangeOverlap cuts the flash off and its colour stays.
 */
#include "battle/SpriteColorAnimator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::Color;

// A figure with a body, a shield and a shadow (the shadow is never tinted).
class Tint : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        game = std::make_unique<test::HeadlessGame>();
        figure = engine::GameObject::Create("Model");
        // The order matters: the animator leaves the last part out, so the shadow has to be
        // created last. This is also why three sprites give a _materialCount of 2.
        for (const char* part : {"Body", "Shield", "Shadow"}) {
            auto* r = engine::GameObject::Create(part, figure->transform())->AddComponent<engine::SpriteRenderer>();
            r->color = base;
            parts.push_back(r);
        }
        tint = figure->AddComponent<SpriteColorAnimator>();
        // The animator gets one frame to start before a test sends its first request.
        game->Step();
    }

    std::unique_ptr<test::HeadlessGame> game;
    engine::GameObject* figure = nullptr;
    std::vector<engine::SpriteRenderer*> parts;
    SpriteColorAnimator* tint = nullptr;
    const Color base{0.2f, 0.6f, 0.8f, 1};
    const Color red{1, 0, 0, 1};
    const Color grey{0.5f, 0.5f, 0.5f, 1};
};

TEST_F(Tint, TheFirstRequestOnlyCollectsTheFiguresParts) {
    tint->DoPingPongColorAnimationNoOverlap(red, 0.15f);
    game->StepSeconds(0.1f);
    EXPECT_EQ(parts[0]->color, base);
    EXPECT_EQ(tint->_materialCount, 2);
    EXPECT_FALSE(tint->_isDoingColorAnimation);
}

TEST_F(Tint, AHitFlashesRedAndFadesBackWithoutOverlapping) {
    tint->DoPingPongColorAnimationNoOverlap(red, 0.15f);   // collects
    tint->DoPingPongColorAnimationNoOverlap(red, 0.15f);
    EXPECT_TRUE(tint->_isDoingColorAnimation);
    // Past the 0.15 s of the way to red, and read before the way back has changed the colour.
    game->StepSeconds(0.2f);
    EXPECT_EQ(parts[0]->color, red);
    EXPECT_EQ(parts[1]->color, red);
    EXPECT_EQ(parts[2]->color, base) << "the last part is never tinted";
    tint->DoPingPongColorAnimationNoOverlap(red, 0.15f);   // ignored while flashing
    // Six steps back, one wait of 0.03 s each (a frame at 30 frames a second).
    game->StepSeconds(0.22f);
    EXPECT_EQ(parts[0]->color, base);
    EXPECT_FALSE(tint->_isDoingColorAnimation);
    // Had the ignored request been queued, its flash would show by now: 0.2 s was enough for the
    // first one to turn fully red.
    game->StepSeconds(0.2f);
    EXPECT_EQ(parts[0]->color, base);
}

TEST_F(Tint, DeathCutsAFlashAndTintsGreyAndNoFlashFollows) {
    tint->DoPingPongColorAnimationNoOverlap(red, 0.15f);
    tint->DoPingPongColorAnimationNoOverlap(red, 0.15f);
    game->StepSeconds(0.05f);
    // Comes 0.05 s into a 0.15 s flash, so there is a running change to cut off.
    tint->DoColorChangeOverlap(grey, 0.05f);
    game->StepSeconds(0.2f);   // six steps, one a frame
    EXPECT_EQ(parts[0]->color, grey);
    // Longer than a whole flash, which takes about 0.42 s there and back in the test above.
    game->StepSeconds(0.5f);
    EXPECT_EQ(parts[0]->color, grey) << "the cut-off flash does not fade back";
    // Must have no effect, although the grey tint finished long ago.
    tint->DoPingPongColorAnimationNoOverlap(red, 0.15f);
    game->StepSeconds(0.1f);
    EXPECT_EQ(parts[0]->color, grey);
}

TEST_F(Tint, AFigureWithOneDrawnPartIsNeverTinted) {
    auto* lone = engine::GameObject::Create("Lone");
    auto* r = engine::GameObject::Create("Body", lone->transform())->AddComponent<engine::SpriteRenderer>();
    r->color = base;
    auto* t = lone->AddComponent<SpriteColorAnimator>();
    game->Step();
    // With a single sprite, leaving out the last part leaves none to tint. The request is made
    // twice because the first only collects, and one call alone would prove nothing.
    t->DoColorChangeOverlap(grey, 0.05f);
    t->DoColorChangeOverlap(grey, 0.05f);
    game->StepSeconds(0.2f);
    EXPECT_EQ(r->color, base);
}

} // namespace
