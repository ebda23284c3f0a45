/*
 * Sets the engine's global time scale for normal, fast and frozen play. The queries read that
 * scale directly, so they also reflect changes made elsewhere; the only state used here is the
 * scale saved by a freeze.
 */
#include "battle/TimeController.h"

#include "battle/MainController.h"
#include "engine/Engine.h"
#include "framework/TarvelInjector.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

void TimeController::Awake() { TarvelInjector::the().SetObject<TimeController>(this); }

bool TimeController::gameFrezed() const { return engine::Time::timeScale() == 0.0f; }
bool TimeController::gameRunning() const { return engine::Time::timeScale() != 0.0f; }
bool TimeController::gameFastSpeed() const { return engine::Time::timeScale() == ConfigPrefsController::speedFast; }
float TimeController::currentTimescale() const { return engine::Time::timeScale(); }

void TimeController::SetGameSpeed() {
    if (PlayerSaveController::isFastForward && MainController::IsRunningScreen(MainController::worldScreen))
        SetFastSpeed();
    else
        SetNormalSpeed();
}

void TimeController::SetFastSpeed() { engine::Time::SetTimeScale(ConfigPrefsController::speedFast); }
void TimeController::SetNormalSpeed() { engine::Time::SetTimeScale(ConfigPrefsController::speedNormal); }

void TimeController::FreezeGame() {
    const float scale = engine::Time::timeScale();
    // A second freeze must not save the zero, or UnfreezeGame would leave the game stopped.
    if (scale == 0.0f) return;
    freezedTimescale = scale;
    engine::Time::SetTimeScale(0.0f);
}

// Puts back the scale from before the freeze, overwriting a speed set in the meantime.
void TimeController::UnfreezeGame() { engine::Time::SetTimeScale(freezedTimescale); }
