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
// Wave 500 once (about 200 soldiers), then ten times over in lanes side by side.
BENCHMARK(BM_HomeWaveFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Ten copies packed into one battle's ground: each soldier meets ten times as
// many others, so this grows with the square of the crowd by its nature.
void BM_PackedHomeWaveFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    bench::RunBattleFrames(
        state,
        [copies] { return std::make_unique<bench::BattleScene>(copies, false, true, bench::Layout::Packed); },
        [](bench::BattleScene& scene) { scene.Step(); });
}
BENCHMARK(BM_PackedHomeWaveFrame)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
