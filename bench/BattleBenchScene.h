#pragma once
// The heaviest home wave for the battle benchmarks: wave 500's enemies at the
// most a wave releases (18 cohorts of 8 and a ram), all on the field at once
// beside the player's cohorts, `copies` times over. Copies fight side by side,
// each in a lane of its own (ten copies are ten battles' worth of soldiers at
// one battle's density), or packed into the one battle's ground (ten times as
// dense: ten times the soldiers meeting ten times as many neighbours).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/CatapultController.h"
#include "battle/Cohort.h"
#include "battle/CohortSoldier.h"
#include "battle/DefencesController.h"
#include "battle/GateController.h"
#include "battle/MainController.h"
#include "battle/UpgradesController.h"
#include "battle/WaveController.h"
#include "content/DefenceTemplates.h"
#include "content/MainScene.h"
#include "content/SoldierTemplates.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/StandardSystems.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/BattleStatics.h"

namespace bench {

constexpr float kFrame = 1.0f / 30.0f;
// Frames measured on one set-up before the field is built again, so the
// armies are still whole and mostly alive.
constexpr int kFramesPerSetUp = 60;

enum class Layout { Lanes, Packed };

// Lanes this far apart: a soldier at a lane's edge, looking as far as any
// does (plus the search's slack), sees nothing of the next lane.
constexpr float kLaneWidth = 40.0f;

class BattleScene {
public:
    // `defended`: a high wall and archers, and the defences' templates in place.
    // Without `wave`: the home screen between waves, nothing on the field.
    BattleScene(int copies, bool defended, bool wave = true, Layout layout = Layout::Lanes) {
        engine::Log::SetEcho(false);
        battle_test::ResetBattleStatics();
        DefencesController::ClearAim();
        engine::PlayerPrefs::OpenInMemory();
        test::MarkTutorialStepsDone();
        engine::PlayerPrefs::SetInt("playerWave", 500);
        engine::PlayerPrefs::SetFloat("playerMoney", 0.0f);
        engine::PlayerPrefs::SetInt("playerLevel", 20);   // full cohorts of eight
        if (defended) {
            engine::PlayerPrefs::SetInt("wallLvl", 150);
            engine::PlayerPrefs::SetInt("archersLvl", 40);
        }
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallStandardSystems(*engine_);
        engine::Random::SeedAll(5);
        content::RegisterSoldierTemplates();
        content::RegisterMainScene();
        if (defended) content::RegisterDefenceTemplates();
        engine::SceneManager::LoadScene("MainScene");
        engine_->StepFrames(3, kFrame);
        main_ = engine::FindObjectOfType<MainController>();
        up_ = main_->GetComponent<UpgradesController>();
        waves_ = main_->GetComponent<WaveController>();
        main_->gateLife = main_->gateLifeActual = 1.0e9f;   // the battle must not end while measured
        if (!wave) return;

        main_->StartWave(WorldScreen::Upgrade);
        // Every copy draws the same army: ten copies are ten of the one battle.
        const engine::Random gameplay = engine::Random::Gameplay(), cosmetic = engine::Random::Cosmetic();
        // And each lane has the field's marks of its own (the gate, the field's
        // start and end), moved along with it: with the first lane's, the other
        // lanes' soldiers would walk across the field towards it and meet
        // soldiers of other lanes.
        std::vector<LaneMarks> marks;
        if (layout == Layout::Lanes)
            for (int copy = 1; copy < copies; ++copy) marks.push_back(MakeLaneMarks(static_cast<float>(copy) * kLaneWidth));
        for (int copy = 0; copy < copies; ++copy) {
            engine::Random::Gameplay() = gameplay;
            engine::Random::Cosmetic() = cosmetic;
            const bool packed = layout == Layout::Packed;
            const float ahead = packed ? static_cast<float>(copy) * 4.0f : 0.0f;
            const float side = packed ? static_cast<float>(copy % 5) * 0.8f - 1.6f
                                      : static_cast<float>(copy) * kLaneWidth - 1.6f;
            waves_->ClearQueue();
            WaveController::amountSoldiers = 18 * 8;
            waves_->CreateWaveArmy(500, false, true);
            waves_->isWavePlaying = true;
            const size_t before = up_->cohortsEnemyArray.size();
            waves_->Advance(waves_->waveTimeActual + 1.0f);   // every cohort at once
            // Released over the countdown, the lines stand one behind another
            // along the approach when the last arrives.
            for (size_t i = before; i < up_->cohortsEnemyArray.size(); ++i)
                if (Cohort* c = up_->cohortsEnemyArray[i].get()) {
                    const float line = static_cast<float>((i - before) / 3);
                    c->transform()->Translate({line * 3.0f + ahead - 30.0f, 0.0f, side});
                    if (copy > 0 && !packed) marks[static_cast<size_t>(copy - 1)].Give(*c);
                }
            // The player's side: seven cohorts of eight per copy.
            for (int k = 0; k < 7; ++k)
                if (Cohort* c = up_->SpawnUnitDravikan(false, 0, CohortStance::Defender, Faction::Dravikan,
                                                       k % 2 ? UnitType::Archer : UnitType::Sword, 0, nullptr)) {
                    c->transform()->Translate({static_cast<float>(k) * 2.0f + 6.0f, 0.0f, side});
                    if (copy > 0 && !packed) marks[static_cast<size_t>(copy - 1)].Give(*c);
                }
        }
        waves_->isWavePlaying = true;   // keep the end test from firing
        waves_->waveTimeActual = 1.0e6f;
        engine_->StepFrames(1, kFrame);
    }

    ~BattleScene() {
        engine_.reset();
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
        CohortSoldier::ClearRegistry();
        engine::PlayerPrefs::Close();
    }

    // Out of line so that a profiler can single out the measured frames.
    [[gnu::noinline]] void Step() { engine_->StepFrames(1, kFrame); }

    int LiveSoldiers() const {
        int n = 0;
        for (auto* list : {&up_->cohortsEnemyArray, &up_->cohortsFriendArray})
            for (const auto& ref : *list)
                if (const Cohort* c = ref.get())
                    for (const auto& s : c->soldiersArray)
                        if (s && !s->IsDeadOrFled()) ++n;
        return n;
    }

    MainController* main() const { return main_; }
    UpgradesController* upgrades() const { return up_; }

private:
    // Where a lane's soldiers find the gate and the field's start and end.
    struct LaneMarks {
        engine::GameObject* gate = nullptr;
        engine::GameObject* start = nullptr;
        engine::GameObject* end = nullptr;
        void Give(Cohort& c) const {
            c._gateTransform = gate;
            c._warfareStartTransform = start;
            c._warfareTransform = end;
        }
    };
    static engine::GameObject* MarkBeside(const engine::GameObject* original, float side, const char* name) {
        if (!original) return nullptr;
        engine::GameObject* m = engine::GameObject::Create(name);
        m->transform()->SetPosition(original->transform()->position() + engine::Vec3{0.0f, 0.0f, side});
        return m;
    }
    LaneMarks MakeLaneMarks(float side) const {
        const GateController* gate = engine::FindObjectOfType<GateController>();
        return {MarkBeside(gate ? gate->gameObject() : nullptr, side, "LaneGate"),
                MarkBeside(engine::GameObject::FindWithTag("BattlefieldStart"), side, "LaneStart"),
                MarkBeside(engine::GameObject::FindWithTag("BattlefieldEnd"), side, "LaneEnd")};
    }

    std::unique_ptr<engine::Engine> engine_;
    MainController* main_ = nullptr;
    UpgradesController* up_ = nullptr;
    WaveController* waves_ = nullptr;
};

// The player's hand: every defence as soon as it is ready.
inline void PlayEveryDefence(bench::BattleScene& scene) {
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

// Times `frame(scene)` per iteration, building the scene anew every few frames,
// and reports the live soldiers at each set-up.
template <class Make, class Frame>
void RunBattleFrames(benchmark::State& state, Make make, Frame frame) {
    auto scene = make();
    int frames = 0;
    double soldiers = 0, contacts = 0, colliders = 0;
    int samples = 0, halfway = 0;
    for (auto _ : state) {
        if (frames == kFramesPerSetUp) {
            state.PauseTiming();
            scene.reset();
            scene = make();
            frames = 0;
            state.ResumeTiming();
        }
        if (frames == 0) {
            soldiers += scene->LiveSoldiers();
            ++samples;
        }
        frame(*scene);
        ++frames;
        if (frames == kFramesPerSetUp / 2)
            if (auto* physics = engine::Engine::Current()->GetSystem<engine::PhysicsSystem>()) {
                contacts += physics->ContactCount();
                colliders += physics->ColliderCount();
                ++halfway;
            }
    }
    state.counters["soldiers"] = samples ? soldiers / samples : 0.0;
    // Halfway through a set-up: what the physics step works on.
    state.counters["contacts"] = halfway ? contacts / halfway : 0.0;
    state.counters["colliders"] = halfway ? colliders / halfway : 0.0;
}

} // namespace bench
