// What a soldier shows of his state: the health bar after a hit (a siege
// engine's all along), the sparks of the hit, the bleeding mark and drops.
#include <gtest/gtest.h>

#include "battle/CohortSoldier.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "tests/battle/SoldierFixture.h"

namespace soldiers_test {
namespace {

using engine::ParticleSystem;

class SoldierLooks : public SoldierField {
protected:
    static bool BarShown(const CohortSoldier& s) {
        return s.rendererHealth && s.rendererHealth->enabled() && s.rendererHealthBack && s.rendererHealthBack->enabled();
    }
};

TEST_F(SoldierLooks, AHitShowsTheBarForThreeSecondsWithItsSparksAndASiegeEngineAlways) {
    Cohort* c = Spawn(kMelee, CohortStance::Defender, 2, {20, 0, 0});
    Cohort* ram = Spawn(kRam, CohortStance::Attacker, 1, {40, 0, 0});
    ASSERT_TRUE(c && ram);
    CohortSoldier* s = c->soldiersArray[0].get();
    ASSERT_TRUE(s && s->transformHealth);
    EXPECT_FALSE(BarShown(*s));
    EXPECT_TRUE(BarShown(*ram->soldiersArray[0]));
    ParticleSystem::ClearHistory();
    s->Hitted(30, false, nullptr);
    EXPECT_TRUE(BarShown(*s));
    EXPECT_TRUE(ParticleSystem::WasEmitted("ParticlesHit"));
    EXPECT_FALSE(BarShown(*c->soldiersArray[1]));
    game->StepSeconds(1.0f);
    // The fill has shrunk to the health left.
    EXPECT_NEAR(s->transformHealth->transform()->localScale.x, 0.94f * s->healthPercentage(), 1e-3f);
    game->StepSeconds(2.2f);
    EXPECT_FALSE(BarShown(*s));
    EXPECT_TRUE(BarShown(*ram->soldiersArray[0]));
}

TEST_F(SoldierLooks, ABleedingSoldierCarriesTheMarkAndDrips) {
    Cohort* c = Spawn(kSpear, CohortStance::Attacker, 1, {30, 0, 0});
    ASSERT_TRUE(c);
    CohortSoldier* s = c->soldiersArray[0].get();
    s->TryBleed(2.0f);
    ASSERT_TRUE(s->bleedParticles);
    EXPECT_TRUE(s->bleedParticles->transform()->Find("StatusBleed"));
    game->StepSeconds(0.5f);
    EXPECT_GT(ParticleSystem::EmitCount("ParticlesBleed"), 0);
}

} // namespace
} // namespace soldiers_test
