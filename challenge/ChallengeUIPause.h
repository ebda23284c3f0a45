#pragma once
// The archery pause window: invert the vertical aim, restart the wave, or give
// up and go back to the arena. The game is frozen while it is open.
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Toggle.h"
#include "framework/UILayersController.h"

class ChallengeGameManager;
class SfxUIController;
class TimeController;
class UIInteractableDialog;

class ChallengeUIPause : public engine::Component {
public:
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::Toggle> invertToggle;
    UILayer layer;

    void Awake() override;
    void Update() override;

    void SetInvertInput(bool value);
    void ButtonResetPause();
    void ButtonBackPause();
    void CloseWindow();
    void LoadMain();
    void ResetChallenge();
    void CloseConfirmDialog();

private:
    void Click();
    void Freeze();
    engine::Ref<ChallengeGameManager> manager_;
    engine::Ref<SfxUIController> sfx_;
    engine::Ref<TimeController> time_;
    engine::Ref<UILayersController> layers_;
    engine::Ref<UIInteractableDialog> dialog_;
    bool closed_ = false;
};
