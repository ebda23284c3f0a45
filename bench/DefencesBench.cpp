// The heaviest home wave's frame with every defence at work: six towers fired
// whenever ready, both catapults thrown at the front line, ten wall archers,
// and both rains dropped as soon as their meters allow. The same budget as the
// bare battle's frame applies (about 200 live soldiers under 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/CatapultController.h"
#include "battle/Cohort.h"
#include "battle/CohortSoldier.h"
#include "battle/DefencesController.h"
#include "battle/MainController.h"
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
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFramesPerSetUp = 60;

class DefendedScene {
public:
    explicit DefendedScene(int copies) {
        engine::Log::SetEcho(false);
        ConfigPrefsController::ResetToDefaults();
        PlayerSaveController::ResetStaticState();
        MainController::ResetStaticState();
        TarvelInjector::ResetForTests();
        TarvelEventHandler::ResetForTests();
        CohortSoldier::ClearRegistry();
        DefencesController::ClearAim();
        engine::PlayerPrefs::OpenInMemory();
        for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i)
            engine::PlayerPrefs::SetInt("tutorialStep_" + std::to_string(i), 1);
        engine::PlayerPrefs::SetInt("playerWave", 500);
        engine::PlayerPrefs::SetInt("playerLevel", 20);
        engine::PlayerPrefs::SetInt("wallLvl", 150);
        engine::PlayerPrefs::SetInt("archersLvl", 40);
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallStandardSystems(*engine_);
        engine::Random::SeedAll(5);
        content::RegisterSoldierTemplates();
        content::RegisterMainScene();
        content::RegisterDefenceTemplates();
        engine::SceneManager::LoadScene("MainScene");
        engine_->StepFrames(3, kFrame);
        main_ = engine::FindObjectOfType<MainController>();
        up_ = main_->GetComponent<UpgradesController>();
        waves_ = main_->GetComponent<WaveController>();
        controls_ = main_->GetComponent<DefencesController>();
        if (!controls_) controls_ = main_->gameObject()->AddComponent<DefencesController>();
        main_->gateLife = main_->gateLifeActual = 1.0e9f;
        main_->StartWave(WorldScreen::Upgrade);
        for (int copy = 0; copy < copies; ++copy) {
            waves_->ClearQueue();
            WaveController::amountSoldiers = 18 * 8;
            waves_->CreateWaveArmy(500, false, true);
            waves_->isWavePlaying = true;
            const size_t before = up_->cohortsEnemyArray.size();
            waves_->Advance(waves_->waveTimeActual + 1.0f);
            for (size_t i = before; i < up_->cohortsEnemyArray.size(); ++i)
                if (Cohort* c = up_->cohortsEnemyArray[i].get()) {
                    const float line = static_cast<float>((i - before) / 3);
                    c->transform()->Translate({line * 3.0f + static_cast<float>(copy) * 4.0f - 30.0f, 0.0f,
                                               static_cast<float>(copy % 5) * 0.8f - 1.6f});
                }
            for (int k = 0; k < 7; ++k)
                if (Cohort* c = up_->SpawnUnitDravikan(false, 0, CohortStance::Defender, Faction::Dravikan,
                                                       k % 2 ? UnitType::Archer : UnitType::Sword, 0, nullptr))
                    c->transform()->Translate({static_cast<float>(k) * 2.0f + 6.0f, 0.0f,
                                               static_cast<float>(copy % 5) * 0.8f - 1.6f});
        }
        waves_->isWavePlaying = true;
        waves_->waveTimeActual = 1.0e6f;
        engine_->StepFrames(1, kFrame);
    }

    ~DefendedScene() {
        engine_.reset();
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
        CohortSoldier::ClearRegistry();
        engine::PlayerPrefs::Close();
    }

    // The player's hand: every defence as soon as it is ready.
    void Frame() {
        if (controls_->TowersReady()) controls_->ButtonPressShootTower();
        for (int i = 0; i < static_cast<int>(up_->catapultsController().size()); ++i) {
            CatapultController* cat = up_->catapultsController()[static_cast<size_t>(i)].get();
            if (!cat || !cat->IsReloaded()) continue;
            controls_->ButtonPressShootCatapult(i);
            controls_->FinishedCatapultShoot(false, {16.0f + 2.0f * static_cast<float>(i), 0.05f, 0.0f});
        }
        for (int p = 1; p <= 2; ++p) {
            main_->timeReloadPowerCounter[static_cast<size_t>(p)] = main_->timeReloadPower[static_cast<size_t>(p)];
            if ((engine::Time::frameCount() + p * 45) % 90 != 0) continue;
            controls_->ButtonPressPower(p);
            controls_->FinishedPowerShoot(false, {20.0f, 0.05f, 0.0f});
        }
        engine_->StepFrames(1, kFrame);
    }

    int LiveSoldiers() const {
        int n = 0;
        for (auto* list : {&up_->cohortsEnemyArray, &up_->cohortsFriendArray})
            for (const auto& ref : *list)
                if (const Cohort* c = ref.get())
                    for (const auto& s : c->soldiersArray)
                        if (s && !s->IsDeadOrFled()) ++n;
        return n;
    }

private:
    std::unique_ptr<engine::Engine> engine_;
    MainController* main_ = nullptr;
    UpgradesController* up_ = nullptr;
    WaveController* waves_ = nullptr;
    DefencesController* controls_ = nullptr;
};

void BM_DefendedHomeWaveFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    auto scene = std::make_unique<DefendedScene>(copies);
    int frames = 0;
    double soldiers = 0;
    int samples = 0;
    for (auto _ : state) {
        if (frames == kFramesPerSetUp) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<DefendedScene>(copies);
            frames = 0;
            state.ResumeTiming();
        }
        if (frames == 0) {
            soldiers += scene->LiveSoldiers();
            ++samples;
        }
        scene->Frame();
        ++frames;
    }
    state.counters["soldiers"] = samples ? soldiers / samples : 0.0;
}
BENCHMARK(BM_DefendedHomeWaveFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
