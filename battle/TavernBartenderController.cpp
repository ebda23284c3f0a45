/*
 * Switches a bartender between two idles on a timer, and turns flags once at their start according
 * to the screen.
 */
#include "battle/TavernBartenderController.h"

#include "battle/MainController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

void TavernBartenderController::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
    timer = 0.0f;
    timeToChange = timeToChangeDefault;
}

void TavernBartenderController::Update() { Tick(engine::Time::unscaledDeltaTime()); }

void TavernBartenderController::Tick(float realDt) {
    timer += realDt;
    if (timer < timeToChange) return;
    isDefault = !isDefault;
    if (engine::Animator* a = anim.get()) a->SetBool("isDefault", isDefault);
    timeToChange = isDefault ? timeToChangeDefault : timeToChangeVariation;
    // Time beyond the interval is dropped, so one long frame causes a single switch: 3.5 against 3
    // restarts from 0, not 0.5.
    timer = 0.0f;
}

void FlagRotation::Start() {
    const int s = static_cast<int>(MainController::worldScreen);
    // Of the rest, screens 0 and 1 turn to 50 degrees, 4 and above to -50.
    if (s == 2 || s == 3) return;   // invasions keep the flag as placed
    // The turn replaces the designed rotation.
    transform()->SetEulerAngles({0.0f, s <= 1 ? 50.0f : -50.0f, 0.0f});
}
