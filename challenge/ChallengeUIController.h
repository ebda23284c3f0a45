#pragma once
// The archery scene's display: the power bar's highlight, the wave timer, the
// life slots and the enemies left; the pause button and the back key open the
// pause window. It is the scene's base window layer.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class ChallengeConfigurableSpawner;
class ChallengeGameManager;
class TimeController;
class UILayersController;

class ChallengeUIController : public engine::Component {
public:
    static constexpr const char* kPausePath = "Windows/CanvasChallengePause";

    engine::Ref<engine::Image> archerPowerFill;
    engine::Ref<engine::RectTransform> archerPowerFillEffect;
    float fillEffectOffset = 122.0f;
    engine::Ref<engine::Image> waveTimerFill;
    engine::Ref<engine::GameObject> pauseButton;
    std::vector<engine::Ref<engine::GameObject>> lifeSlot;
    engine::Ref<engine::GameObject> eventCounter;
    engine::Ref<engine::Text> enemiesRemainingLabel;

    void UpdateLifeSlots();
    void SetEnemiesCounter(bool active);
    void OpenPauseMenu();
    void DisablePauseButton();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSpawner(ChallengeConfigurableSpawner* spawner);
    engine::Ref<ChallengeConfigurableSpawner> spawner_;
    engine::Ref<ChallengeGameManager> manager_;
    engine::Ref<TimeController> timeController_;
    engine::Ref<UILayersController> layers_;
};
