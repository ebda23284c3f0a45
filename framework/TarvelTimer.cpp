/*
 * Advances a timer by the deltas it is given, and formats durations as text. Init loads
 * currentValue and derives running from it, Tick moves the value and raises onLoop or onFinish at
 * the end, and SaveTimerValue writes it back under the key. The timer itself reads no clock, so
 * its caller decides which time counts. The formatters split a duration into whole units and pass
 * them to FillDigits.
 */
#include "framework/TarvelTimer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "services/ServerTimeManager.h"

namespace {

// The stored value of a timer; a missing, mistyped or non-finite one is none.
std::optional<float> StoredValue(const std::string& key) {
    if (key.empty() || !engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    auto v = engine::PlayerPrefs::Store().TryGetFloat(key);
    // NaN would fail both comparisons in finished(), and the timer would never end.
    if (!v || !std::isfinite(*v)) {
        LogHelper::LogWarning("timer value under \"" + key + "\" is no number; ignored");
        return std::nullopt;
    }
    return v;
}

} // namespace

void TarvelTimer::prefsKey(const std::string& key) {
    _prefsKey = key;
    // Unlike Init, this leaves running as it was.
    currentValue = StoredValue(key).value_or(0.0f);
}

bool TarvelTimer::finished() const {
    // The comparisons include equality because a clamped value stops exactly on the end.
    return configuration.countdown ? currentValue <= 0.0f : currentValue >= configuration.time;
}

void TarvelTimer::Init() {
    auto stored = hasStoredValue() ? StoredValue(_prefsKey) : std::nullopt;
    currentValue = stored ? *stored : EndValue();
    // A timer loaded at its end stays stopped without raising onFinish. A pause is not stored, so
    // an unfinished timer runs again after Init.
    running = !finished();
}

void TarvelTimer::Tick(float delta) {
    if (!running) return;
    currentValue += configuration.countdown ? -delta : delta;
    // A countdown at 5 with a delta of 8 reaches -3 and becomes 0. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    if (configuration.clamped) currentValue = std::clamp(currentValue, 0.0f, std::max(0.0f, configuration.time));
    if (!finished()) return;
    // Counting up to 60 from 50, a delta of 200 leaves the value at 0 and raises onLoop once.
    if (configuration.loop) {
        // What lies beyond the end is dropped: at most one loop per tick.
        currentValue = StartValue();
        // State is settled before the signal, so a callback that calls Stop or Restart has the
        // last word.
        running = true;
        onLoop.Dispatch();
        return;
    }
    // With stopOnFinish off, each later tick that still finds the timer at its end raises onFinish
    // again.
    if (configuration.stopOnFinish) running = false;
    onFinish.Dispatch();
}

void TarvelTimer::Restart() {
    currentValue = StartValue();
    running = true;
}

void TarvelTimer::Stop() {
    // Rewinds as well as stops, and raises no signal; Pause keeps the value.
    currentValue = StartValue();
    running = false;
}

void TarvelTimer::ForceRefresh() {
    // Without a stored value a countdown gets 0, which is its end, yet it is set running; Refresh
    // leaves the timer unchanged in that case.
    currentValue = StoredValue(_prefsKey).value_or(0.0f);
    running = true;
}

void TarvelTimer::Refresh() {
    if (!hasStoredValue()) return;
    auto stored = StoredValue(_prefsKey);
    if (!stored) return;
    currentValue = *stored;
    running = !finished();
}

void TarvelTimer::SaveTimerValue() const {
    if (hasStoredValue()) engine::PlayerPrefs::SetFloat(_prefsKey, currentValue);
}

// --- TarvelTimeUtils -------------------------------------------------------------

std::string TarvelTimeUtils::FillDigits(const std::string& format, const std::vector<long long>& values) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const size_t close = format.find('}', i);
            if (close != std::string::npos) {
                const std::string inner = format.substr(i + 1, close - i - 1);
                const size_t colon = inner.find(':');
                // For "{0}" colon is npos, so substr takes the whole inner text.
                auto index = engine::Numbers::ParseInt(inner.substr(0, colon));
                if (index && *index >= 0 && static_cast<size_t>(*index) < values.size()) {
                    int width = 0;
                    if (colon != std::string::npos && inner.size() > colon + 1 &&
                        (inner[colon + 1] == 'D' || inner[colon + 1] == 'd'))
                        width = engine::Numbers::ParseInt(inner.substr(colon + 2)).value_or(0);
                    out += engine::Numbers::Padded(values[static_cast<size_t>(*index)], width);
                    // The loop's own increment then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        // A placeholder that cannot be filled is copied through character by character, starting
        // with its brace.
        out += format[i];
    }
    return out;
}

std::string TarvelTimeUtils::GetFormattedTimespanCustom(long long milliseconds, const std::string& customFormat) {
    // Part seconds are cut off: 3725900 ms gives 3725 s, so 1, 2 and 5. Hours do not wrap at 24.
    const long long totalSeconds = milliseconds / 1000;
    const long long hours = totalSeconds / 3600;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long seconds = totalSeconds % 60;
    return FillDigits(customFormat, {hours, minutes, seconds});
}

std::string TarvelTimeUtils::GetFormattedSecondsAsClock(float timeInSeconds) {
    // Rounding to milliseconds first lets 4.9999995 show as 5 seconds, while 59.9 still shows 59.
    return GetFormattedTimespanCustom(std::llround(static_cast<double>(timeInSeconds) * 1000.0), "{0:D2}:{1:D2}:{2:D2}");
}

std::string TarvelTimeUtils::GetFormattedMilisecondsAsClock(float timeInMiliseconds) {
    return GetFormattedTimespanCustom(std::llround(static_cast<double>(timeInMiliseconds)), "{0:D2}:{1:D2}:{2:D2}");
}

std::string TarvelTimeUtils::GetFormattedSecondsAsDays(float timeInSeconds) {
    const long long ms = std::llround(static_cast<double>(timeInSeconds) * 1000.0);
    const long long totalSeconds = ms / 1000;
    // 90061 seconds give "01D:01:01:01"; the D outside the braces is plain text.
    return FillDigits("{0:D2}D:{1:D2}:{2:D2}:{3:D2}",
                      {totalSeconds / 86400, (totalSeconds / 3600) % 24, (totalSeconds / 60) % 60, totalSeconds % 60});
}

long long TarvelTimeUtils::GetTimestampDiferenceSeconds(const std::string& savedTimeStampKey) {
    ServerTimeManager* clock = ServerTimeManager::Instance();
    if (!clock || !clock->IsLoaded) return 0;
    auto stored = engine::Numbers::ParseDouble(engine::PlayerPrefs::GetString(savedTimeStampKey));
    if (!stored || !std::isfinite(*stored)) return 0;
    const double diff = clock->lastTimeStamp() - *stored;
    // A difference of 10.2 gives 11, and a stamp 3.5 seconds ahead of the clock gives -3.
    return engine::SaturateToInt64(std::ceil(diff));   // a tampered save can hold any double
}
