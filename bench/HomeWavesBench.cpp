// Home waves 1 to 20 of a fresh save on a fixed seed, fast-forwarded headless
// the way a player would: the next wave started as soon as the last one
// ended, a cohort sent whenever the spawn meter holds one, and the gold won
// spent between waves on the wall, archers, ballistas and catapults in turn. One iteration is the whole run. Reported: the wall time of
// the run and the peak resident memory of the process (getrusage), against
// the targets of 5 s and 64 MB, and the waves won and lost on the way.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/CohortSoldier.h"
#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "battle/WaveController.h"
#include "content/DefenceTemplates.h"
#include "content/MainScene.h"
#include "content/SoldierTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/StandardSystems.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "map/MapController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/BattleStatics.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kLastWave = 20;
constexpr uint64_t kSeed = 20;
// A lost wave is played again; this many attempts in all before the run gives up.
constexpr int kMaxAttempts = 60;
// Four minutes of game time: far beyond any home wave of the first twenty.
constexpr int kMaxFramesPerWave = 30 * 240;

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

struct RunOutcome {
    int won = 0;
    int lost = 0;
    int stuck = 0;
    long long frames = 0;
    int lastWave = 0;
};

// One fresh save in `dir`, played from wave 1 until wave 20 is won.
RunOutcome PlayHomeWaves(const std::filesystem::path& dir) {
    RunOutcome out;
    battle_test::ResetBattleStatics();
    engine::PlayerPrefs::Open(dir.string());
    test::MarkTutorialStepsDone();
    {
        engine::Engine engine;
        engine::InstallStandardSystems(engine);
        engine::Random::SeedAll(kSeed);
        content::RegisterSoldierTemplates();
        content::RegisterMainScene();
        // The player's wall archers, ballistas and catapults: without them the
        // javelin waves of the teens are a war of attrition at the gate.
        content::RegisterDefenceTemplates();
        MainController::worldScreen = WorldScreen::Upgrade;
        engine::SceneManager::LoadScene("MainScene");
        engine.StepFrames(2, kFrame);
        auto* main = engine::FindObjectOfType<MainController>();
        auto* up = main ? main->GetComponent<UpgradesController>() : nullptr;
        auto* ui = main ? main->GetComponent<UIController>() : nullptr;
        if (!up || !ui) return out;

        int deployed = 0;
        int nextUpgrade = 0;
        for (int attempt = 0; attempt < kMaxAttempts && PlayerSaveController::playerWave() <= kLastWave; ++attempt) {
            // Buy in turn until the gold runs out (a refused purchase costs nothing).
            for (int tries = 0; tries < 16; ++tries) {
                const float gold = PlayerSaveController::playerMoney();
                ui->ButtonPressUpgrade(nextUpgrade);
                nextUpgrade = (nextUpgrade + 1) % 4;
                if (PlayerSaveController::playerMoney() == gold && tries >= 4) break;
            }
            const int waveBefore = PlayerSaveController::playerWave();
            main->StartWave(WorldScreen::Upgrade);
            bool ended = false;
            for (int f = 0; f < kMaxFramesPerWave && !ended; ++f) {
                if (MainController::worldScreen == WorldScreen::UpgradeStarted && MainController::expectingFinishGame) {
                    static constexpr UnitType kOrder[3] = {UnitType::Sword, UnitType::Archer, UnitType::Spear};
                    while (up->timeSpawn >= ConfigPrefsController::spawnTimeRequiredPerUnit) {
                        up->SpawnUnitDravikan(false, 0, CohortStance::Defender, Faction::Dravikan, kOrder[deployed % 3], 0,
                                              nullptr);
                        ++deployed;
                    }
                }
                engine.StepFrames(1, kFrame);
                ++out.frames;
                ended = MainController::worldScreen == WorldScreen::Upgrade;
            }
            if (!ended) {
                ++out.stuck;
                break;
            }
            if (PlayerSaveController::playerWave() > waveBefore) ++out.won;
            else ++out.lost;
        }
        out.lastWave = PlayerSaveController::playerWave() - 1;
    }
    engine::PlayerPrefs::Close();
    engine::Resources::ClearTemplates();
    engine::SceneManager::ClearRegistry();
    CohortSoldier::ClearRegistry();
    return out;
}

void BM_HomeWavesOneToTwenty(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / ("orvanthe-bench-waves-" + std::to_string(getpid()));
    RunOutcome last;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        last = PlayHomeWaves(dir);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::filesystem::remove_all(dir);
    const double runs = static_cast<double>(state.iterations());
    state.counters["wall_s"] = runs > 0 ? seconds / runs : 0.0;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    state.counters["waves_won"] = last.won;
    state.counters["waves_lost"] = last.lost;
    state.counters["last_wave_won"] = last.lastWave;
    state.counters["frames"] = static_cast<double>(last.frames);
    // A wave that never ended stops the run: the figures are then those of the
    // waves before it, and this counter says so.
    state.counters["stuck_waves"] = last.stuck;
    if (last.lastWave < kLastWave)
        state.SetLabel("stopped at wave " + std::to_string(last.lastWave + 1) +
                       (last.stuck ? ": it never ended" : ": out of attempts"));
}
// One run is the measurement: it is seconds long, and the memory peak is the run's own.
BENCHMARK(BM_HomeWavesOneToTwenty)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
