/*
 * Turns three sources of elapsed time into Tick calls on the listed timers: frame time in Update,
 * the offline span in OnEnable, and the seconds that OnTimeFix receives. OnEnable has to load the
 * stored values first, then add the offline span, then write the new login stamp. timeRetrieved
 * marks that the span is known; until then SaveTimestamp writes nothing and Update holds back the
 * timers with updateOnLogin.
 */
#include "framework/TarvelTimeManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "services/ServerTimeManager.h"
#include "state/PlayerSaveController.h"

void TarvelTimeManager::OnEnable() {
    // Enabling the component again must not add the callbacks or the offline time a second time.
    if (started_) return;
    started_ = true;
    _serverTimeManager = ServerTimeManager::Instance();
    if (!_serverTimeManager || !_serverTimeManager->IsAvailable) {
        idle_ = true;
        LogHelper::Log("no server clock: persistent timers take no offline time in this run");
        return;
    }
    if (saveTimer) {
        saveTimer->onLoop.AddCallback(engine::Bind(this, &TarvelTimeManager::OnSaveTimerLoop));
        // Listed once only, as a second entry would tick it twice per frame. It joins before the
        // loop below so that it is initialised too.
        if (std::find(timers.begin(), timers.end(), saveTimer) == timers.end()) timers.push_back(saveTimer);
    }
    _serverTimeManager->onTimeFix.AddCallback(engine::Bind(this, &TarvelTimeManager::OnTimeFix));
    // Init overwrites currentValue, so it must come before the offline tick or that time would be
    // lost.
    for (auto& timer : timers) timer->Init();

    // SaveTimestamp at the end of this method needs this to be true.
    timeRetrieved = true;
    lastLoginDifference = std::chrono::milliseconds{0};
    if (engine::PlayerPrefs::HasKey(LAST_LOGIN_TIMESTAMP)) {
        if (auto difference = GetTimestampDifference(LAST_LOGIN_TIMESTAMP)) {
            lastLoginDifference = *difference;
        } else {
            // A corrupt stamp must not stop the timers: no offline time this run,
            // and the save below writes a valid one.
            LogHelper::LogWarning("the stored login time is not a number; no offline time is added");
        }
    }
    if (lastLoginDifference < std::chrono::milliseconds{0}) {
        // A clock set back gives no time back: a countdown never grows again.
        LogHelper::LogWarning("the clock is behind the last login; no offline time is added");
        lastLoginDifference = std::chrono::milliseconds{0};
    }
    const float offline = Seconds(lastLoginDifference);
    // Tick raises signals whose callbacks may add timers or clear the list, so the walk uses a
    // copy, which also keeps each timer alive.
    auto snapshot = timers;
    for (auto& timer : snapshot)
        if (timer->updateOnLogin) timer->Tick(offline);
    // The old stamp has been read by now; writing earlier would erase the offline span.
    SaveTimestamp(LAST_LOGIN_TIMESTAMP);
    onTimeManagerStart.Dispatch();
}

void TarvelTimeManager::Update() {
    // Unscaled time keeps the timers going when the game's time scale is slowed or zero.
    const float dt = engine::Time::unscaledDeltaTime();
    auto snapshot = timers;
    for (auto& timer : snapshot)
        if (!timer->updateOnLogin || timeRetrieved) timer->Tick(dt);
}

void TarvelTimeManager::OnTimeFix(float seconds) {
    auto snapshot = timers;
    for (auto& timer : snapshot) timer->Tick(seconds);
}

void TarvelTimeManager::OnSaveTimerLoop() { PlayerSaveController::CheckpointSave(); }

bool TarvelTimeManager::AddExistingTimer(const std::shared_ptr<TarvelTimer>& timer) {
    if (!timer || std::find(timers.begin(), timers.end(), timer) != timers.end()) return false;
    timer->Init();
    timer->Tick(Seconds(lastLoginDifference));
    timers.push_back(timer);
    return true;
}

void TarvelTimeManager::TrySaveKeyedTimers() {
    // Stamp and values belong together: a countdown saved at 100 and loaded 40 seconds later goes
    // on from 60. Listeners of onTimeSave run before the values are written, so their changes to
    // timers are saved too.
    SaveTimestamp(LAST_LOGIN_TIMESTAMP);
    onTimeSave.Dispatch();
    for (auto& timer : timers) timer->SaveTimerValue();
}

void TarvelTimeManager::RefreshSystem() {
    // Refresh raises no signal, so the list can be walked without a copy.
    for (auto& timer : timers) timer->Refresh();
}

void TarvelTimeManager::SaveTimestamp(const std::string& key) {
    if (!timeRetrieved || !_serverTimeManager) return;
    // Text keeps the precision of the double; a float near 1.7 billion moves in steps of 128.
    engine::PlayerPrefs::SetString(key, engine::Numbers::Double(_serverTimeManager->lastTimeStamp()));
}

std::optional<std::chrono::milliseconds> TarvelTimeManager::GetTimestampDifference(const std::string& key) const {
    if (!_serverTimeManager) return std::nullopt;
    auto stored = engine::PlayerPrefs::Store().TryGetString(key);
    if (!stored) return std::nullopt;
    auto value = engine::Numbers::ParseDouble(*stored);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const auto now = ServerTimeManager::UnixTimeStampToDateTime(_serverTimeManager->lastTimeStamp());
    const auto then = ServerTimeManager::UnixTimeStampToDateTime(*value);
    // Negative when the clock is behind the stored time; OnEnable turns that into zero.
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - then);
}

void TarvelTimeManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) PlayerSaveController::CheckpointSave();
}

void TarvelTimeManager::OnApplicationQuit() { PlayerSaveController::CheckpointSave(); }
