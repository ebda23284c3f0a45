// What the art costs the window: the first frame of a running wave drawn with
// every image rasterised afresh (nothing is loaded before the first frame, so
// this is all the art adds to the start), a frame with the images kept, and
// the memory the kept images and the process take.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include "bench/BattleBenchScene.h"
#include "engine/sdl/SoftwareRenderer.h"
#include "engine/sdl/SpriteImages.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SpriteArtFrame(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    auto scene = std::make_unique<bench::BattleScene>(1, true);
    engine::SoftwareRenderer renderer(1280, 720);
    renderer.RenderScene();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            engine::SpriteImages::Clear();
            renderer.ClearCaches();
            state.ResumeTiming();
        }
        renderer.RenderScene();
    }
    state.counters["art_cache_MB"] = static_cast<double>(engine::SpriteImages::CachedBytes()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    scene.reset();
    engine::SpriteImages::Clear();
}
// /1: every image rasterised in the frame (the first frame's cost); /0: all kept.
BENCHMARK(BM_SpriteArtFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
