// The hero's health bar and the bleeding icon.
#include <gtest/gtest.h>

#include <memory>

#include "battle/HeroHealth.h"
#include "battle/MainController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/HeadlessGame.h"

namespace {

// The two stances get opposite colours on each screen. Screen values 2 and 3 swap them, which
// turns defenders red and attackers green.
TEST(HeroHealthRules, SideColourByStanceAndScreen) {
    const engine::Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
    for (int s = 0; s <= 5; ++s) {
        const bool invasion = s == 2 || s == 3;
        EXPECT_EQ(HeroHealth::SideColor(CohortStance::Defender, s), invasion ? red : green) << s;
        EXPECT_EQ(HeroHealth::SideColor(CohortStance::Attacker, s), invasion ? green : red) << s;
    }
}

// A full bar is 0.94 wide, so 50 of 100 gives 0.47. Life above the maximum stays at 0.94, negative
// life gives 0, and a maximum of zero gives an empty bar instead of a division by zero.
TEST(HeroHealthRules, BarScaleIsClampedToTheRatio) {
    EXPECT_EQ(HeroHealth::BarScale(50, 100), (engine::Vec3{0.47f, 0.6f, 1.0f}));
    EXPECT_EQ(HeroHealth::BarScale(150, 100), (engine::Vec3{0.94f, 0.6f, 1.0f}));
    EXPECT_EQ(HeroHealth::BarScale(-5, 100), (engine::Vec3{0.0f, 0.6f, 1.0f}));
    EXPECT_EQ(HeroHealth::BarScale(5, 0), (engine::Vec3{0.0f, 0.6f, 1.0f}));
}

TEST(StatusEffectIcon, FadesOutWhileFrozenAndTakesTheEffectWithIt) {
    engine::Log::SetEcho(false);
    test::HeadlessGame game;
    engine::GameObject* effect = engine::GameObject::Create("Bleeding");
    engine::GameObject* icon = engine::GameObject::Create("Icon", effect->transform());
    icon->AddComponent<engine::SpriteRenderer>();
    auto* status = icon->AddComponent<StatusEffectIcon>();
    game.StepSeconds(1.1f);
    EXPECT_EQ(status->spriteRenderer->color, (engine::Color{1, 1, 1, 1}));
    engine::Time::SetTimeScale(0.0f);
    // With the time scale at zero the fade must run on real time. It ends between 0.9 s and 1.2 s
    // and removes the parent effect along with the icon.
    status->FadeOut();
    game.StepSeconds(0.9f);
    EXPECT_NE(game.Find("Bleeding"), nullptr);
    game.StepSeconds(0.3f);
    EXPECT_EQ(game.Find("Bleeding"), nullptr);
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
