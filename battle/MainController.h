#pragma once
// The main scene's driver: the world-screen state machine, the start of each
// kind of battle, the power and spawn meters, the end test with its two-step
// result (banner in real time, handler in game time), the gate's life, the
// result handlers with the kill rewards, and the post-wave offer and ad gates.
// It sits on one object with UpgradesController, WaveController,
// UIWaveController, UIController and TutorialController.
#include <array>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

class UpgradesController;
class WaveController;
class UIWaveController;
class UIController;
class TutorialController;
class SfxUIController;
class MusicController;
class UILayersController;
class TarvelEngine;
struct UILayer;

class MainController : public engine::Component {
public:
    // The current screen. It outlives the scene: the world map writes 2, 4 or
    // 0 before it loads the main scene; inside the scene only ChangeScreen writes it.
    static inline WorldScreen worldScreen = WorldScreen::Upgrade;
    // A battle runs and its end has not been detected yet.
    static inline bool expectingFinishGame = false;
    static inline bool showingRateOffer = false;

    // The display pauses on focus loss only on the running screens.
    static bool pauseOnBlurScreen();
    static bool IsRunningScreen(WorldScreen screen) { return (static_cast<int>(screen) & 1) != 0; }

    float gateLife = 0.0f;
    float gateLifeActual = 0.0f;
    // Index 0 war cry, 1 boulder rain, 2 arrow rain.
    std::array<float, 3> timeReloadPower{};
    std::array<float, 3> timeReloadPowerCounter{};
    float waveAccumulatedMoney = 0.0f;
    engine::Ref<engine::GameObject> offerObject;
    engine::Ref<engine::GameObject> rateObject;
    bool _shouldShowOffer = true;

    // Companions (same object) and services (registry).
    engine::Ref<UpgradesController> upgradesController;
    engine::Ref<WaveController> waveController;
    engine::Ref<UIWaveController> uiWaveController;
    engine::Ref<UIController> uiController;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<MusicController> musicController;
    engine::Ref<UILayersController> uiLayersController;
    engine::Ref<TarvelEngine> tarvelEngine;
    // The scenery built for the screen (none when its template is missing).
    engine::Ref<engine::GameObject> scenarioObject;

    // The scenery template of a screen and terrain ("" for none).
    static std::string ScenarioPath(WorldScreen screen, CityTerrain terrain);

    void ChangeScreen(WorldScreen screenToLoad, bool isComingFromVictory);
    void StartWave(WorldScreen worldScreenActual);
    void CancelWave();
    void SetWallLife();
    void RestoreGateLife(int percentage);
    void ResetPlayerUnitsSpawnTime();
    void LoadMap();
    void HideOffer();
    void ShowOffer();
    void CheckOffers(UILayer closedLayer);
    void DestroyOffer();
    void DestroyRateOffer();
    void CreateRateOffer();

    // Post-wave gates.
    void ShowOfferVideo();
    void TryShowInterstitial();
    void TryShowInterstial();
    void SubmitScore();

    // Results and rewards.
    void KilledEnemy(float income, float exp);
    void AddExpAndTryLevelUp(float exp);
    void LevelUp();
    void WinWave();
    void LoseWave();
    void WinInvasion();
    void LoseInvasion();
    void WinWaveDefend();
    void LoseWaveDefend();
    void FinishWave();
    void SendWaveEndAnalytic();
    void TryToSendWaveAnalytic(int waveLevel);
    // Whether a won wave number sends the waves analytics event.
    static bool IsWaveAnalyticWave(int waveLevel);

    // The per-frame halves, public so tests can drive them.
    void UpdatePowerAndSpawnMeters(float dt);
    // Runs the end test; true when an end was detected this call.
    bool CheckEndBattle();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Real-time delay of the banner, and the game-time delays of the handlers.
    static constexpr float kBannerDelay = 0.5f;
    static constexpr float kHomeResultDelay = 2.5f;
    static constexpr float kInvasionWinDelay = 6.0f;
    static constexpr float kInvasionLoseDelay = 5.5f;
    static constexpr float kDefendWinDelay = 5.5f;
    static constexpr float kDefendLoseDelay = 2.5f;
    static constexpr float kCancelWaveDelay = 2.0f;

    // Static state back to its start values (tests).
    static void ResetStaticState();

private:
    void TakeCompanions();
    void BuildScenario();
    void ScheduleResult(const std::string& name, float delay, void (MainController::*handler)(),
                        void (UIController::*banner)(), bool hideOptionsPanel);
    bool ShouldResetSave() const;
    bool layerCallbackAdded_ = false;
};
