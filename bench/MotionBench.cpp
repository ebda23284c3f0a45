/*
 * Times the engine under a synthetic battle load: first whole frames with tweens, colliders and
 * ray casts together, then the ray casts by themselves. Both benchmarks fill a new engine with
 * objects at pseudo-random places drawn from a fixed seed, so a benchmark starts from the same
 * scene whenever it is called. Reading the two together helps tell the cost of the rays from that
 * of the moving world.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/Tween.h"

namespace {

struct Lcg {
    uint32_t s = 12345;
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a fraction from 0 to just under 1: with s >> 8 at
        // 8388608 the fraction is 0.5, and Next(0, 100) returns 50.
        return lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// A battle-sized frame: 500 running tweens, 300 colliders (a third of them
// moving triggers on kinematic bodies) and 600 short rays cast each frame.
void BM_TweensCollidersAndRaycasts(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::EngineSettings settings;
    settings.fixedDeltaTime = 1.0f / 30.0f;  // one physics step a frame
    engine::Engine e(settings);
    Lcg rng;
    for (int i = 0; i < 500; ++i) {
        auto* go = engine::GameObject::Create("o");
        engine::Vec3 p{rng.Next(0, 100), rng.Next(0, 20), 0};
        go->transform()->localPosition = p;
        engine::Tween::Move(go->transform(), p + engine::Vec3{rng.Next(-3, 3), rng.Next(-1, 1), 0}, rng.Next(0.5f, 2.0f))
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
        if (i >= 300) continue;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {rng.Next(0.5f, 2.0f), rng.Next(0.5f, 2.0f), 1};
        // Every third box of the 300, so 100 of them, becomes a trigger on a kinematic body; the
        // other 200 get no Rigidbody, though their tweens move them too.
        if (i % 3 == 0) {
            box->isTrigger = true;
            go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        }
    }
    // One step before the timed loop, so the first frame's set-up work is not measured.
    e.Step(1.0f / 30.0f);
    int hits = 0;
    for (auto _ : state) {
        e.Step(1.0f / 30.0f);
        for (int r = 0; r < 600; ++r) {
            engine::Vec3 o{rng.Next(0, 100), rng.Next(0, 20), 0};
            engine::Vec3 d{r % 2 ? 1.0f : -1.0f, rng.Next(-0.2f, 0.2f), 0};
            // One ray in ten is cast with length 10, 60 of the 600; the other 540 use 1.25.
            hits += engine::Physics::Raycast(o, d, r % 10 == 0 ? 10.0f : 1.25f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["tweens"] = engine::Tween::RunningCount();
    state.counters["contacts"] = e.GetSystem<engine::PhysicsSystem>()->ContactCount();
}
BENCHMARK(BM_TweensCollidersAndRaycasts)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
// The ray part alone, over a still world (its query tree is built once).
void BM_Raycasts600Only(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    Lcg rng;
    for (int i = 0; i < 300; ++i) {
        auto* go = engine::GameObject::Create("o");
        go->transform()->localPosition = {rng.Next(0, 100), rng.Next(0, 20), 0};
        go->AddComponent<engine::BoxCollider>()->size = {rng.Next(0.5f, 2.0f), rng.Next(0.5f, 2.0f), 1};
    }
    int hits = 0;
    // Step is not called here, so nothing moves between iterations.
    for (auto _ : state) {
        for (int r = 0; r < 600; ++r) {
            engine::Vec3 o{rng.Next(0, 100), rng.Next(0, 20), 0};
            engine::Vec3 d{r % 2 ? 1.0f : -1.0f, rng.Next(-0.2f, 0.2f), 0};
            hits += engine::Physics::Raycast(o, d, r % 10 == 0 ? 10.0f : 1.25f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycasts600Only)->Unit(benchmark::kMicrosecond);
} // namespace
