#include "engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::ParticleSpace;
using engine::ParticleSystem;
using engine::Vec3;

ParticleSystem* MakeSystem(const std::string& name, Vec3 at = {}) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->localPosition = at;
    return go->AddComponent<ParticleSystem>();
}

TEST(ParticleSystem, BurstsAndRateEmitOnTheGameClockAndAreRecorded) {
    test::HeadlessGame game;   // 1/30 s frames
    auto* ps = MakeSystem("Sparks", {3, 0, 0});
    ps->duration = 1.0f;
    ps->loop = true;
    ps->lifetime = {10, 10};
    ps->rateOverTime = 15;   // one every other frame
    ps->bursts = {{0.0f, 5}, {0.5f, 3}};
    game.Step(1);
    EXPECT_EQ(ps->particleCount(), 5);   // the time-0 burst; the rate has half a particle
    EXPECT_TRUE(ParticleSystem::WasEmitted("Sparks"));
    EXPECT_EQ(ParticleSystem::Emitted().front().position.x, 3.0f);
    game.Step(19);   // 2/3 s: both bursts and 10 from the rate
    EXPECT_EQ(ParticleSystem::EmitCount("Sparks"), 5 + 3 + 10);
    game.Step(25);   // 1.5 s: a looping system starts its cycle over, its bursts again
    const int total = 2 * (5 + 3) + 22;
    EXPECT_EQ(ParticleSystem::EmitCount("Sparks"), total);
    // The time scale stops the game clock, and the effect with it.
    engine::Time::SetTimeScale(0);
    game.Step(30);
    EXPECT_EQ(ParticleSystem::EmitCount("Sparks"), total);
    engine::Time::SetTimeScale(1);
    ps->Stop();
    game.Step(30);
    EXPECT_EQ(ParticleSystem::EmitCount("Sparks"), total);
    EXPECT_FALSE(ParticleSystem::WasEmitted("Other"));
}

TEST(ParticleSystem, AOneShotEndsAndCanTakeItsObjectWithItWhenTheLastParticleDies) {
    test::HeadlessGame game;
    auto* ps = MakeSystem("Puff");
    ps->loop = false;
    ps->duration = 0.2f;
    ps->lifetime = {0.5f, 0.5f};
    ps->bursts = {{0.0f, 4}};
    ps->destroyWhenDone = true;
    game.Step(1);
    EXPECT_EQ(ps->particleCount(), 4);
    game.Step(7);   // past the cycle: no more emitting, the particles live on
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(game.Find("Puff"));
    game.Step(12);   // 0.5 s of life over: the object goes
    EXPECT_FALSE(game.Find("Puff"));
    EXPECT_EQ(ParticleSystem::EmitCount("Puff"), 4);
}

// A burst object switched on bursts, each time; switched off, its particles go at once.
TEST(ParticleSystem, AnEffectThatPlaysOnItsOwnStartsOverEachTimeItsObjectIsSwitchedOn) {
    test::HeadlessGame game;
    auto* ps = MakeSystem("Flash");
    ps->loop = false;
    ps->duration = 0.2f;
    ps->lifetime = {5, 5};
    ps->bursts = {{0.0f, 6}};
    engine::GameObject* go = ps->gameObject();
    go->SetActive(false);
    game.Step(1);
    EXPECT_FALSE(ParticleSystem::WasEmitted("Flash")) << "nothing while off";
    go->SetActive(true);
    game.Step(10);   // past its cycle: one burst
    EXPECT_EQ(ParticleSystem::EmitCount("Flash"), 6);
    EXPECT_FALSE(ps->isEmitting());
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    game.Step(1);
    EXPECT_EQ(ParticleSystem::EmitCount("Flash"), 12);
    EXPECT_EQ(ps->particleCount(), 6);
    // One that waits to be told stays quiet when switched on.
    ps->playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    game.Step(10);
    EXPECT_EQ(ParticleSystem::EmitCount("Flash"), 12);
}

TEST(ParticleSystem, SizeAndColourFollowTheLifeAndSpeedAndGravityMoveThem) {
    test::HeadlessGame game;
    auto* ps = MakeSystem("Drop");
    ps->playOnAwake = false;
    ps->lifetime = {1, 1};
    ps->speed = {2, 2};
    ps->direction = {1, 0, 0};
    ps->spread = 0;
    ps->size = {0.4f, 0.4f};
    ps->endSize = 0.5f;
    ps->startColor = {1, 0, 0, 1};
    ps->colorFrom = {1, 1, 1, 1};
    ps->colorTo = {1, 1, 1, 0};
    ps->gravity = {0, -10, 0};
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(ps->SizeOf(p), 0.3f, 1e-5f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-5f);
    EXPECT_EQ(ps->ColorOf(p).g, 0.0f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.position.y, -2.5f, 1e-5f);   // one step of 0.5 s under gravity 10
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, LocalParticlesFollowTheObjectAndWorldOnesStayBehind) {
    test::HeadlessGame game;
    for (auto space : {ParticleSpace::Local, ParticleSpace::World}) {
        auto* ps = MakeSystem("Trail", {1, 0, 0});
        ps->playOnAwake = false;
        ps->speed = {0, 0};
        ps->simulationSpace = space;
        ps->Emit(1);
        ps->transform()->localPosition = {5, 0, 0};
        EXPECT_EQ(ps->WorldPosition(ps->particles()[0]).x, space == ParticleSpace::Local ? 5.0f : 1.0f);
        engine::Destroy(ps->gameObject());
    }
}

TEST(ParticleSystem, RandomnessIsCosmeticAndTheCapHolds) {
    test::HeadlessGame game;
    engine::Random::SeedAll(7);
    engine::Random gameplay = engine::Random::Gameplay(), cosmetic = engine::Random::Cosmetic();
    auto* ps = MakeSystem("Cloud");
    ps->playOnAwake = false;
    ps->maxParticles = 10;
    ps->radius = 2;
    ps->lifetime = {0.5f, 2};
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 10);
    for (const auto& p : ps->particles()) {
        EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-4f);
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 2.0f);
    }
    // The battle's stream and the other looks' are where they were.
    EXPECT_EQ(engine::Random::Gameplay().NextUInt(), gameplay.NextUInt());
    EXPECT_EQ(engine::Random::Cosmetic().NextUInt(), cosmetic.NextUInt());
}

} // namespace
