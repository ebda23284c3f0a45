#pragma once
// Persistent real-time timers: count up or down over a configured length, may
// loop and clamp, announce their end through signals, and keep their value in
// the key-value store under their own key. One timer object is shared by every
// scene that uses it (hold it through std::shared_ptr).
#include <string>
#include <vector>

#include "framework/TarvelSignal.h"

struct TarvelTimerConfiguration {
    float time = 0.0f;         // length in seconds
    bool loop = false;         // restart at the end instead of finishing
    bool clamped = true;       // keep the value within 0 and time
    bool stopOnFinish = true;  // stop running when finished
    bool countdown = false;    // count from time down to 0
};

class TarvelTimer {
public:
    TarvelTimer() = default;
    explicit TarvelTimer(TarvelTimerConfiguration config, std::string key = "", bool onLogin = false)
        : configuration(config), updateOnLogin(onLogin), _prefsKey(std::move(key)) {}

    TarvelTimerConfiguration configuration;
    // Seconds elapsed (count-up) or remaining (countdown).
    float currentValue = 0.0f;
    bool running = true;
    // Also advances by the time that passed since the last saved login, and
    // ticks only once that time has been taken.
    bool updateOnLogin = false;
    TarvelSignal onFinish;   // a timer that does not loop reached its end
    TarvelSignal onLoop;     // a looping timer restarted

    const std::string& prefsKey() const { return _prefsKey; }
    // Also loads the value stored under the new key (0 when none).
    void prefsKey(const std::string& key);
    bool hasStoredValue() const { return !_prefsKey.empty(); }
    bool finished() const;

    // Loads the stored value; a timer that was never saved starts finished.
    void Init();
    void Tick(float delta);
    void Start() { running = true; }
    void Pause() { running = false; }
    void Restart();
    void Stop();
    void ForceRefresh();
    void Refresh();
    void SaveTimerValue() const;

private:
    float StartValue() const { return configuration.countdown ? configuration.time : 0.0f; }
    float EndValue() const { return configuration.countdown ? 0.0f : configuration.time; }
    std::string _prefsKey;
};

// Durations as clock text.
class TarvelTimeUtils {
public:
    static std::string GetFormattedSecondsAsClock(float timeInSeconds);
    static std::string GetFormattedMilisecondsAsClock(float timeInMiliseconds);
    // {0} whole hours of the whole duration, {1} minutes (0-59), {2} seconds
    // (0-59); "{n:D2}" pads to two digits.
    static std::string GetFormattedTimespanCustom(long long milliseconds, const std::string& customFormat);
    static std::string GetFormattedSecondsAsDays(float timeInSeconds);
    // Server time now minus the unix time stored as text under the key, in whole
    // seconds rounded up; 0 without a loaded server clock or a readable stamp.
    static long long GetTimestampDiferenceSeconds(const std::string& savedTimeStampKey);
    // "{0:D2}" and "{0}" filled with the values.
    static std::string FillDigits(const std::string& format, const std::vector<long long>& values);
};
