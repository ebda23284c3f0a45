// The heaviest home wave's frame with every defence at work: six towers fired
// whenever ready, both catapults thrown at the front line, ten wall archers,
// and both rains dropped as soon as their meters allow. The same budget as the
// bare battle's frame applies (about 200 live soldiers under 0.5 ms).
#include "bench/BattleBenchScene.h"

#include "battle/CatapultController.h"

namespace {

// The player's hand: every defence as soon as it is ready.
void PlayEveryDefence(bench::BattleScene& scene) {
    DefencesController* controls = scene.main()->GetComponent<DefencesController>();
    if (!controls) return scene.Step();
    if (controls->TowersReady()) controls->ButtonPressShootTower();
    for (int i = 0; i < static_cast<int>(scene.upgrades()->catapultsController().size()); ++i) {
        CatapultController* cat = scene.upgrades()->catapultsController()[static_cast<size_t>(i)].get();
        if (!cat || !cat->IsReloaded()) continue;
        controls->ButtonPressShootCatapult(i);
        controls->FinishedCatapultShoot(false, {16.0f + 2.0f * static_cast<float>(i), 0.05f, 0.0f});
    }
    for (int p = 1; p <= 2; ++p) {
        MainController* main = scene.main();
        main->timeReloadPowerCounter[static_cast<size_t>(p)] = main->timeReloadPower[static_cast<size_t>(p)];
        if ((engine::Time::frameCount() + p * 45) % 90 != 0) continue;
        controls->ButtonPressPower(p);
        controls->FinishedPowerShoot(false, {20.0f, 0.05f, 0.0f});
    }
    scene.Step();
}

void BM_DefendedHomeWaveFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    bench::RunBattleFrames(
        state, [copies] { return std::make_unique<bench::BattleScene>(copies, true); }, PlayEveryDefence);
}
BENCHMARK(BM_DefendedHomeWaveFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
