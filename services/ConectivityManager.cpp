/*
 * Starts one ping, polls it once per late update, and reports the outcome to the loader at most
 * once per start.
 */
#include "services/ConectivityManager.h"

#include "engine/Engine.h"
#include "framework/LogHelper.h"

void ConectivityManager::StartLoading(bool) {
    ping = platform::Reachability::Ping(_timeout);
    _elapsedTime = 0.0f;
    _doingPing = true;
}

void ConectivityManager::LateUpdate() {
    if (!_doingPing) return;
    _elapsedTime += engine::Time::deltaTime();
    const bool done = ping && ping->isDone();
    if (_elapsedTime < _timeout && !done) return;
    _doingPing = false;
    // An answer seen on the frame the time-out expires still counts; a negative time means
    // failure.
    const bool result = done && ping->time() >= 0;
    if (!result) LogHelper::Log(done ? "the ping failed: no internet" : "the ping timed out: no internet");
    FinishedLoading(result);
}
