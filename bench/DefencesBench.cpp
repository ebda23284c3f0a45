// The heaviest home wave's frame with every defence at work: six towers fired
// whenever ready, both catapults thrown at the front line, ten wall archers,
// and both rains dropped as soon as their meters allow. The same budget as the
// bare battle's frame applies (about 200 live soldiers under 0.5 ms).
#include "bench/BattleBenchScene.h"

namespace {

void BM_DefendedHomeWaveFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    bench::RunBattleFrames(
        state, [copies] { return std::make_unique<bench::BattleScene>(copies, true); }, bench::PlayEveryDefence);
}
BENCHMARK(BM_DefendedHomeWaveFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
