/*
 * Declares the start menu component: Start looks up the scene's controllers through the injector,
 * and the handlers for the three choices use them around a shared CloseWindow.
 */
#pragma once
// A start menu a scene may show: the tutorial, the wave, or leave.
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/UILayersController.h"

class ChallengeGameManager;
class ChallengeUIController;
class ChallengeConfigurableSpawner;
class TimeController;

class ChallengeUIStart : public engine::Component {
public:
    engine::Ref<engine::Button> playWaveButton;
    // Set by Start and handed back through CloseOwnLayer in CloseWindow.
    UILayer layer;

    void Start() override;
    void PlayTutorial();
    void PlayWave();
    void Abandon();
    void CloseWindow();

private:
    engine::Ref<ChallengeGameManager> manager_;
    engine::Ref<ChallengeUIController> display_;
    engine::Ref<ChallengeConfigurableSpawner> spawner_;
    engine::Ref<TimeController> time_;
    engine::Ref<UILayersController> layers_;
};
