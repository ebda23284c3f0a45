/*
 * Sends freeze and unfreeze to the installed handler while it is alive, and otherwise sets the
 * engine's time scale directly.
 */
#include "framework/GameTimeFreeze.h"

#include "engine/Engine.h"

namespace {
GameTimeFreeze::Action freezeAction;
GameTimeFreeze::Action unfreezeAction;
float remembered = 1.0f;
} // namespace

void GameTimeFreeze::SetHandler(Action freeze, Action unfreeze) {
    freezeAction = std::move(freeze);
    unfreezeAction = std::move(unfreeze);
}

void GameTimeFreeze::ClearHandler(const Action& freeze) {
    // Equality of the freeze action decides for the pair.
    if (!(freezeAction == freeze)) return;
    freezeAction = {};
    unfreezeAction = {};
}

bool GameTimeFreeze::HasHandler() { return freezeAction.IsAlive(); }

void GameTimeFreeze::FreezeGame() {
    if (freezeAction.IsAlive()) {
        freezeAction();
        return;
    }
    const float scale = engine::Time::timeScale();
    // Already stopped: storing 0 would make the unfreeze restore 0. From scale 2, two freezes and
    // one unfreeze give 2 again.
    if (scale == 0.0f) return;
    remembered = scale;
    engine::Time::SetTimeScale(0.0f);
}

void GameTimeFreeze::UnfreezeGame() {
    if (unfreezeAction.IsAlive()) {
        unfreezeAction();
        return;
    }
    engine::Time::SetTimeScale(remembered);
}

float GameTimeFreeze::freezedTimescale() { return remembered; }

void GameTimeFreeze::ResetForTests() {
    freezeAction = {};
    unfreezeAction = {};
    remembered = 1.0f;
}
