#pragma once
// Ticks the persistent timers with the frame's real time, adds at its start the
// server time that passed since the last saved login (so a timer also advances
// while the game is closed), adds the time a pause of the application swallowed,
// and saves the timers at each checkpoint save, on focus loss and on quit.
//
// Without a server clock at its start it stays idle for the run: timers added
// later are still initialised, ticked (those without updateOnLogin) and saved,
// but no offline time is taken and no login time is written.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/BriselSDKSingleton.h"
#include "framework/TarvelSignal.h"
#include "framework/TarvelTimer.h"

class ServerTimeManager;

class TarvelTimeManager : public BriselSDK::Singleton<TarvelTimeManager> {
public:
    static constexpr const char* LAST_LOGIN_TIMESTAMP = "TarvelTimeManagerLastLoginTimestamp";

    // A looping timer whose every loop makes a checkpoint save; may be unset.
    std::shared_ptr<TarvelTimer> saveTimer;
    std::vector<std::shared_ptr<TarvelTimer>> timers;
    bool timeRetrieved = false;
    std::chrono::milliseconds lastLoginDifference{0};
    TarvelSignal onTimeSave;
    TarvelSignal onTimeManagerStart;

    void OnEnable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // False (and nothing happens) when the timer is already listed.
    bool AddExistingTimer(const std::shared_ptr<TarvelTimer>& timer);
    void TrySaveKeyedTimers();
    // Empties the list: the timers keep their state but are no longer ticked or saved.
    void StopSystem() { timers.clear(); }
    void RefreshSystem();
    void SaveTimestamp(const std::string& key);
    // Server time now minus the time stored under the key; empty when nothing
    // readable is stored.
    std::optional<std::chrono::milliseconds> GetTimestampDifference(const std::string& key) const;

    bool IsActiveSystem() const { return started_ && !idle_; }
    bool Started() const { return started_; }

private:
    void OnTimeFix(float seconds);
    void OnSaveTimerLoop();
    static float Seconds(std::chrono::milliseconds span) { return static_cast<float>(span.count()) / 1000.0f; }

    engine::Ref<ServerTimeManager> _serverTimeManager;
    bool started_ = false;
    bool idle_ = false;
};
