// What drawing one frame costs, apart from the game's own step: the frame's
// draw list built from the scene and drawn into the off-screen surface (the
// same painter the window uses), on a returning player's home screen, the
// heaviest home wave (about 200 soldiers) with every defence firing, and the
// world map. The target is 2 ms a frame on each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/BattleBenchScene.h"
#include "content/FrameworkTemplates.h"
#include "content/GameHooks.h"
#include "content/MapScene.h"
#include "engine/sdl/SoftwareRenderer.h"
#include "engine/sdl/SpriteImages.h"
#include "map/MapController.h"
#include "map/Touch_Map.h"
#include "map/UIMapController.h"
#include "services/AnalyticsManager.h"
#include "platform/Analytics.h"
#include "framework/GameTimeFreeze.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// One frame drawn, its two halves timed apart: the draw list from the scene, and the painting.
struct FrameDrawer {
    engine::SoftwareRenderer renderer{kWidth, kHeight};
    double listSeconds = 0, paintSeconds = 0;
    long frames = 0;

    void Draw() {
        const auto start = std::chrono::steady_clock::now();
        const engine::DrawList list = engine::BuildDrawList(kWidth, kHeight);
        const auto built = std::chrono::steady_clock::now();
        renderer.Render(list);
        paintSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count();
        listSeconds += std::chrono::duration<double>(built - start).count();
        ++frames;
    }

    void Report(benchmark::State& state) const {
        const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
        state.counters["list_ms"] = 1000.0 * listSeconds / n;
        state.counters["paint_ms"] = 1000.0 * paintSeconds / n;
        state.counters["textures_MB"] = static_cast<double>(renderer.CachedTextureBytes()) / (1024.0 * 1024.0);
    }
};

// A still screen drawn frame after frame (the first frame, which makes the textures, untimed).
template <class Scene>
void DrawStill(benchmark::State& state, std::unique_ptr<Scene> scene) {
    FrameDrawer drawer;
    drawer.renderer.RenderScene();
    for (auto _ : state) drawer.Draw();
    drawer.Report(state);
    scene.reset();
    engine::SpriteImages::Clear();
}

void BM_DrawHomeScreen(benchmark::State& state) { DrawStill(state, std::make_unique<bench::BattleScene>(1, true, false)); }
BENCHMARK(BM_DrawHomeScreen)->Unit(benchmark::kMillisecond);

// The wave moves between frames (untimed), so each frame draws what changed.
void BM_DrawDefendedWave(benchmark::State& state) {
    FrameDrawer drawer;
    bench::RunBattleFrames(
        state, [] { return std::make_unique<bench::BattleScene>(1, true); },
        [&](bench::BattleScene& scene) {
            state.PauseTiming();
            bench::PlayEveryDefence(scene);
            state.ResumeTiming();
            drawer.Draw();
        });
    drawer.Report(state);
    engine::SpriteImages::Clear();
}
BENCHMARK(BM_DrawDefendedWave)->Unit(benchmark::kMillisecond);

// The map as a fresh player sees it: only the home city held.
class MapScene {
public:
    MapScene() {
        engine::Log::SetEcho(false);
        battle_test::ResetBattleStatics();
        GameTimeFreeze::ResetForTests();
        UIMapController::ResetRegion();
        Touch_Map::ResetCameraPosition();
        AnalyticsManager::ResetForTests();
        platform::Analytics::Reset();
        engine::PlayerPrefs::OpenInMemory();
        test::MarkTutorialStepsDone();
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallStandardSystems(*engine_);
        engine::Random::SeedAll(5);
        content::RegisterFrameworkTemplates();
        content::RegisterMapScene();
        for (const char* path : {content::kLayersControllerTemplate, content::kUIManagerTemplate,
                                 content::kSfxUIControllerTemplate, content::kMusicControllerTemplate})
            engine::DontDestroyOnLoad(engine::Resources::Instantiate(path));
        engine::GameObject* analytics = engine::GameObject::Create("AnalyticsManager");
        engine::DontDestroyOnLoad(analytics);
        analytics->AddComponent<AnalyticsManager>()->StartLoading(true);
        content::InstallAnalyticsHooks();
        PlayerSaveController::InstallConfigReader();
        PlayerSaveController::CitiesConquered[0] = true;
        PlayerSaveController::CitiesStars[0] = 3;
        for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i) PlayerSaveController::tutorialSteps[static_cast<size_t>(i)] = true;
        engine::SceneManager::LoadScene("MapScene");
        engine_->StepFrames(3, bench::kFrame);
        ready_ = engine::FindObjectOfType<MapController>() != nullptr;
    }
    ~MapScene() {
        engine_.reset();
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
        engine::PlayerPrefs::Close();
    }
    bool ready() const { return ready_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    bool ready_ = false;
};

void BM_DrawWorldMap(benchmark::State& state) {
    auto scene = std::make_unique<MapScene>();
    if (!scene->ready()) {
        state.SkipWithError("the map scene did not load");
        return;
    }
    DrawStill(state, std::move(scene));
}
BENCHMARK(BM_DrawWorldMap)->Unit(benchmark::kMillisecond);

} // namespace
