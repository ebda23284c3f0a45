// A headless start, from the logo scene to the first frame of the main scene,
// on a data folder where the player has already accepted the privacy terms.
// Every delay of the start (the logo fade, the loader) runs on the engine
// clock, so the wall time is the work of the start itself.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/FrameworkTemplates.h"
#include "content/StartupScenes.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "framework/DependencyLoader.h"
#include "framework/StartupManagerCatalog.h"
#include "framework/TarvelInjector.h"
#include "framework/TarvelTimeManager.h"
#include "platform/CrashReports.h"
#include "platform/RemoteConfig.h"
#include "platform/Settings.h"
#include "services/PrivacyManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

namespace {

// Stands in for the main scene: the flag turns true when the engine calls Start on the probe,
// which ends the frame loop below. It is static because the component is created inside the
// scene's callback, out of the loop's reach, so it has to be cleared before each iteration.
struct FirstFrameProbe : engine::Component {
    static inline bool started = false;
    void Start() override { started = true; }
};

// This state is process-wide and outlives the Engine of one iteration; without the resets a later
// iteration would begin with what the one before it left, and would not measure a fresh start.
void FreshStatics() {
    engine::MainThreadQueue::Clear();
    platform::CrashReports::Reset();
    platform::RemoteConfig::Reset();
    engine::Localization::Reset();
    TarvelInjector::ResetForTests();
    DependencyLoader::ResetForTests();
    DependencyLoader::ResetStatics();
    StartupManagerCatalog::Clear();
    TarvelTimeManager::ResetForTests();
    PlayerSaveController::ResetStaticState();
    ConfigPrefsController::ResetToDefaults();
}

void BM_StartupHeadlessToMainScene(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // The process id keeps two runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("orvanthe-bench-start-" + std::to_string(getpid()));
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FreshStatics();
        engine::PlayerPrefs::Open(dir.string());
        // The folder was just emptied, so the acceptance has to be written again for each
        // iteration.
        engine::PlayerPrefs::SetInt(PrivacyManager::KEY_ACCEPTANCE, 1);
        platform::Settings::LoadFromText("{}", dir.string());
        FirstFrameProbe::started = false;
        state.ResumeTiming();
        {
            // The inner block puts the engine's destruction inside the timed part, and before
            // PlayerPrefs is closed.
            engine::Engine engine;
            engine::EventSystem::Install(engine);
            content::RegisterFrameworkTemplates();
            content::RegisterStartupScenes();
            engine::SceneManager::Register("MainScene", [] {
                engine::GameObject::Create("MainScene")->AddComponent<FirstFrameProbe>();
            });
            engine::SceneManager::LoadScene(content::kLogoScene);
            int n = 0;
            // At 1/30 s a step, 3000 steps are 100 s of game time; the limit keeps a start that
            // never reaches the main scene from looping forever.
            while (!FirstFrameProbe::started && n < 3000) {
                platform::CrashReports::WaitIdle();
                engine.Step(1.0f / 30.0f);
                ++n;
            }
            // Overwritten each time, so the counter reports the last iteration.
            frames = n;
            if (!FirstFrameProbe::started) state.SkipWithError("the main scene was not reached");
        }
        state.PauseTiming();
        engine::PlayerPrefs::Close();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StartupHeadlessToMainScene)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
