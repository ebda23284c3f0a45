/*
 * Fetches a unix time once and then advances it frame by frame. StartLoading sends the first
 * request, Update polls it, and each outcome passes through Finish, which lets Update go on to
 * either running the clock or counting down to a retry. request_ is non-null exactly while a
 * request is in flight. OnApplicationPause only measures the pause; the next Update applies the
 * correction.
 */
#include "services/ServerTimeManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "platform/DeviceInfo.h"
#include "platform/LocalTimeSource.h"
#include "platform/Settings.h"
#include "services/ConectivityManager.h"
#include "state/ConfigPrefsController.h"

namespace {

constexpr double kMinUnixSeconds = -62135596800.0;   // 0001-01-01
constexpr double kMaxUnixSeconds = 253402300799.0;   // 9999-12-31 23:59:59

std::string Lower(std::string s) { return engine::Numbers::ToLower(s); }

} // namespace

std::string ServerTimeManager::EndpointAddress() {
    const std::string configured = ConfigPrefsController::serverTimeHttps;
    // The setting counts only while the configured address is still the built-in one, so a
    // remotely configured address wins over it.
    if (configured == ConfigPrefsController::ServerTimeAddress(ConfigPrefsController::kDefaultServerTimeHost)) {
        std::string fromSettings = platform::Settings::GetString("serverTime.url");
        if (!fromSettings.empty()) return fromSettings;
    }
    return configured;
}

bool ServerTimeManager::AnsweredLocally(const std::string& url) {
    return url == ConfigPrefsController::ServerTimeAddress(ConfigPrefsController::kDefaultServerTimeHost);
}

bool ServerTimeManager::IsAllowedEndpoint(const std::string& url) {
    const std::string lower = Lower(url);
    if (lower.rfind("https://", 0) == 0) return lower.size() > 8;
    if (lower.rfind("http://", 0) != 0) return false;
    std::string host = lower.substr(7);
    host = host.substr(0, host.find_first_of("/?#"));
    // Tested before the cut at ':' below, which would leave only "[" of this address.
    if (host.rfind("[::1]", 0) == 0) return true;
    host = host.substr(0, host.find(':'));
    return host == "localhost" || host == "127.0.0.1";
}

void ServerTimeManager::StartLoading(bool) {
    _conectivityManager = ConectivityManager::Instance();
    TIMERETRIEVER_HTTPS = EndpointAddress();
    if (_conectivityManager && _conectivityManager->IsAvailable) {
        SendRequest();
    } else {
        // Ends the first attempt without a request; Update starts counting towards a retry once
        // the internet is reachable.
        Finish(false);
    }
}

void ServerTimeManager::SendRequest() {
    if (request_) return;   // one request at a time; the one in flight has its own time-out
    _timerCounter = 0.0f;
    if (!IsAllowedEndpoint(TIMERETRIEVER_HTTPS)) {
        // The address stays out of the log.
        LogHelper::LogError("the time endpoint is not an https address; the server clock stays unavailable");
        Finish(false);
        return;
    }
    ++requestsSent_;
    requestStartedAt_ = engine::Time::realtimeSinceStartupAsDouble();
    // The built-in address is the platform's own time server.
    request_ = AnsweredLocally(TIMERETRIEVER_HTTPS) ? platform::LocalTimeSource::Request(TIMERETRIEVER_HTTPS)
                                                    : engine::Http::Get(TIMERETRIEVER_HTTPS, _requestTimeout);
}

void ServerTimeManager::OnRequestEnded(const engine::HttpResult& result) {
    // Cleared first, so that signal listeners and Finish already see no request in flight.
    request_.reset();
    if (!result.ok) {
        LogHelper::LogWarning("the time request failed: " + (result.error.empty() ? std::string("no reply") : result.error));
        Finish(false);
        return;
    }
    const double value = ParseTimestamp(result.body);
    if (value > 0) {
        _lastTimeStamp = value;
        // Sent after the new time is stored, so listeners can read it, but before loading
        // finishes.
        onTimeRetrieved.Dispatch();
        Finish(true);
    } else {
        LogHelper::LogWarning("the time reply holds no usable timestamp");
        Finish(false);
    }
}

void ServerTimeManager::Finish(bool available) {
    // Stays true from here on; until then Update neither runs the clock nor counts towards a
    // retry.
    attemptEnded_ = true;
    FinishedLoading(available);
}

// The text up to the brace goes whole to the number parser: {"timestamp":1700000000} gives
// 1700000000. A result of 0 means failure, and OnRequestEnded rejects it together with negative
// values.
double ServerTimeManager::ParseTimestamp(const std::string& body) {
    static const std::string marker = "\"timestamp\":";
    const size_t at = body.find(marker);
    if (at == std::string::npos) return 0;
    const size_t from = at + marker.size();
    const size_t close = body.find('}', from);
    if (close == std::string::npos) return 0;
    auto value = engine::Numbers::ParseDouble(std::string_view(body).substr(from, close - from));
    if (!value || !std::isfinite(*value)) return 0;
    return *value;
}

void ServerTimeManager::Update() {
    // Polled ahead of the attemptEnded_ test, because the first attempt can only end through here.
    if (request_) {
        if (request_->IsDone()) {
            const engine::HttpResult result = request_->Result();   // a copy: the request goes below
            OnRequestEnded(result);
        } else if (engine::Time::realtimeSinceStartupAsDouble() - requestStartedAt_ >= _requestTimeout) {
            // This check covers the local time source as well, which is given no time-out of its
            // own.
            request_->Cancel();
            engine::HttpResult timedOut;
            timedOut.error = "timed out";
            OnRequestEnded(timedOut);
        }
    }
    if (!attemptEnded_) return;
    const float dt = engine::Time::unscaledDeltaTime();
    if (IsAvailable) {
        _lastTimeStamp += dt;
        if (_paused) {
            _paused = false;
            // The frame time just added may already hold part of the pause, so only the rest is
            // added. After a 60 s pause and a 0.5 s frame the fix is 59.5 s. Pauses of up to 1 s,
            // and a device clock that was set back, give no fix. _paused starts as true with a
            // difference of 0, so the first running frame corrects nothing.
            if (_secondsDiference > 1.0f && _secondsDiference > dt) {
                const float fix = _secondsDiference - dt;
                _lastTimeStamp += fix;
                onTimeFix.Dispatch(fix);
            }
        }
        return;
    }
    // Offline time does not count towards the wait, but what has been counted so far is kept.
    if (request_ || !_conectivityManager || !_conectivityManager->IsAvailable) return;
    _timerCounter += dt;
    if (_timerCounter >= _timers[static_cast<size_t>(_currentTimerId)]) {
        SendRequest();
        // The waits grow from 10 to 20, 30, 60 and 120 s; the last one then repeats.
        if (_currentTimerId < static_cast<int>(_timers.size()) - 1) ++_currentTimerId;
        _timerCounter = 0.0f;
    }
}

void ServerTimeManager::OnApplicationPause(bool paused) {
    if (paused) {
        _paused = true;
        // Uses the device clock, since frame times cannot be relied on to cover the time in the
        // background.
        _pauseTime = platform::DeviceInfo::ClockSeconds();
        _secondsDiference = 0.0f;
    } else {
        _secondsDiference = static_cast<float>(platform::DeviceInfo::ClockSeconds() - _pauseTime);
    }
}

void ServerTimeManager::OnDestroy() {
    if (request_) request_->Cancel();
    request_.reset();
}

ServerTimeManager::DateTime ServerTimeManager::UnixTimeStampToDateTime(double unixTimeStamp) {
    // Checked before rounding, as llround has no defined result for NaN or values too large for
    // its type. Within the range, 12.3456 s becomes 12346 ms.
    if (!std::isfinite(unixTimeStamp) || unixTimeStamp < kMinUnixSeconds || unixTimeStamp > kMaxUnixSeconds) {
        LogHelper::LogError("unix time stamp " + engine::Numbers::Double(unixTimeStamp) +
                            " is outside the calendar's range");
        return DateTime{};
    }
    return DateTime{std::chrono::milliseconds(static_cast<long long>(std::llround(unixTimeStamp * 1000.0)))};
}
