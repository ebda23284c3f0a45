#pragma once
// Start-up manager for the server clock: asks the time endpoint once for the
// current time (unix seconds), then keeps it running with the real time that
// passes and corrects it after the application was paused in the background.
// When the first request fails it finishes loading as not available and keeps
// retrying in the background while the internet is reachable.
//
// The endpoint is ConfigPrefsController::serverTimeHttps (the remote key
// "time_retriever_https" replaces it); while that is the built-in address, the
// setting "serverTime.url" gives it, and with no such setting the platform's
// local time server (platform::LocalTimeSource) answers the built-in address.
// Only https addresses are asked (plain http only to this machine, for tests
// and local servers). A request is given
// `_requestTimeout` seconds of real time, and only one is in flight at a time.
#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "engine/Http.h"
#include "framework/LoadableSingleton.h"
#include "framework/TarvelSignal.h"

class ConectivityManager;

class ServerTimeManager : public LoadableSingleton<ServerTimeManager> {
public:
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

    std::string TIMERETRIEVER_HTTPS;
    double _pauseTime = 0;            // device clock when the pause began
    float _secondsDiference = 0.0f;   // length of the last pause
    bool _paused = true;
    std::array<float, 5> _timers{10.0f, 20.0f, 30.0f, 60.0f, 120.0f};
    int _currentTimerId = 0;
    float _timerCounter = 0.0f;
    float _requestTimeout = 10.0f;

    TarvelSignal onTimeRetrieved;
    TarvelTypedSignal<float> onTimeFix;

    double lastTimeStamp() const { return _lastTimeStamp; }
    bool IsPaused() const { return _paused; }

    void StartLoading(bool allDependenciesReady) override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // The UTC instant of unix seconds; a value outside the calendar's range is
    // logged and gives 1970-01-01 00:00:00.
    static DateTime UnixTimeStampToDateTime(double unixTimeStamp);
    // The number after the first "\"timestamp\":" up to the next "}", or 0.
    static double ParseTimestamp(const std::string& body);
    // The address this start asks (see the header comment).
    static std::string EndpointAddress();
    // The built-in address, which the platform's local time server answers.
    static bool AnsweredLocally(const std::string& url);
    // https, or http to this machine.
    static bool IsAllowedEndpoint(const std::string& url);

    bool RequestInFlight() const { return request_ != nullptr; }
    int RequestsSent() const { return requestsSent_; }

private:
    void SendRequest();
    void OnRequestEnded(const engine::HttpResult& result);
    void Finish(bool available);

    double _lastTimeStamp = 0;
    engine::Ref<ConectivityManager> _conectivityManager;
    std::shared_ptr<engine::HttpRequest> request_;
    double requestStartedAt_ = 0;
    bool attemptEnded_ = false;
    int requestsSent_ = 0;
};
