// The cost of one 1/30 s frame of the heaviest home wave (about 200 live
// soldiers), and the same scene with ten times as many soldiers, so the growth
// can be read off as linear or not.
#include "bench/BattleBenchScene.h"

namespace {

void BM_HomeWaveFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    bench::RunBattleFrames(
        state, [copies] { return std::make_unique<bench::BattleScene>(copies, false); },
        [](bench::BattleScene& scene) { scene.Step(); });
}
// Wave 500 once (about 200 soldiers), then ten times over.
BENCHMARK(BM_HomeWaveFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
