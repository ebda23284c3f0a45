#pragma once
// The main scene's way into the arena: the button shows once the player has
// passed the wave "colliseum_unlock_wave", and its exclamation says when a
// wave can be played (a ticket, or a rewarded video within the allowance).
// OpenEventsWindow is the button's action.
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"

class ColliseumButtonCheck : public engine::Component {
public:
    static constexpr float kPollSeconds = 3.0f;

    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::Image> exclamation;
    int waveUnlock = 0;
    bool polling = false;
    float timer = kPollSeconds;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static bool IsUnlocked(int playerWave, int unlockWave) { return playerWave > unlockWave; }
    void EvaluateExclamation();

private:
    void OnTicketsRenewed();
    bool waitingForRenewal_ = false;
};

class OpenEventsWindow : public engine::Component {
public:
    // No internet or only the built-in configuration: a dialog says why.
    void OpenEventsPanel();
};
