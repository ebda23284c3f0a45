#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform()->localPosition.x += 0.001f;
    }
};

// One frame of the engine with 2,000 live objects each running an Update.
void BM_FrameWith2000Updates(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    for (int i = 0; i < 2000; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    e.Step(1.0f / 30.0f);
    for (auto _ : state) e.Step(1.0f / 30.0f);
}
BENCHMARK(BM_FrameWith2000Updates)->Unit(benchmark::kMicrosecond);

} // namespace
