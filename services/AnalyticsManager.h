#pragma once
// The start-up manager that owns the analytics platforms and forwards every
// event to those inside the sender's mask. The event and user-property classes
// (AnalyticEvents.h, AnalyticUserProperties.h) build the names and texts.
//
// A refused or failing event is logged and dropped here: analytics never
// aborts the game code that sent it.
//
// Events sent before the manager has started (it waits for the privacy consent,
// whose own events come first) are held in order and handed to the platforms
// when it starts; beyond kMaxHeldEvents the newest are dropped and logged.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/LoadableSingleton.h"

enum class AnalyticPlatforms : int { LEGACY = 1, DEFAULT = 2 };

constexpr AnalyticPlatforms operator|(AnalyticPlatforms a, AnalyticPlatforms b) {
    return static_cast<AnalyticPlatforms>(static_cast<int>(a) | static_cast<int>(b));
}

// A platform's refusal of an event; the message names the event.
class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IAnalyticPlatform {
public:
    virtual ~IAnalyticPlatform() = default;
    virtual AnalyticPlatforms Identifier() const = 0;
    // Each form throws AnalyticsError when it refuses the event.
    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& eventName, const std::string& paramName, const std::string& value) = 0;
    // Null arrays stand for missing ones.
    virtual void SendEvent(const std::string& eventName, const std::vector<std::string>* paramNames,
                           const std::vector<std::string>* values) = 0;
};

// The one platform: checks the arguments and hands the event to the analytics SDK.
class AnalyticPlatformDefault : public IAnalyticPlatform {
public:
    explicit AnalyticPlatformDefault(AnalyticPlatforms identifier);

    AnalyticPlatforms Identifier() const override { return identifier_; }
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const std::string& paramName, const std::string& value) override;
    void SendEvent(const std::string& eventName, const std::vector<std::string>* paramNames,
                   const std::vector<std::string>* values) override;

    bool initialized = false;

private:
    AnalyticPlatforms identifier_;
};

class AnalyticsManager : public LoadableSingleton<AnalyticsManager> {
public:
    static constexpr const char* kSignUpMethod = "Game Services";

    std::vector<std::shared_ptr<IAnalyticPlatform>> analyticPlatforms;

    void Awake() override;
    void StartLoading(bool allDependenciesReady) override;

    void SendAnalytic(const std::string& eventName, AnalyticPlatforms analyticPlatforms);
    void SendAnalytic(const std::string& eventName, const std::string& parameter, const std::string& value,
                      AnalyticPlatforms analyticPlatforms);
    void SendAnalytic(const std::string& eventName, const std::vector<std::string>* parameters,
                      const std::vector<std::string>* values, AnalyticPlatforms analyticPlatforms);
    void SendAnalytic(const std::string& eventName, const std::vector<std::string>& parameters,
                      const std::vector<std::string>& values, AnalyticPlatforms analyticPlatforms) {
        SendAnalytic(eventName, &parameters, &values, analyticPlatforms);
    }

    static constexpr size_t kMaxHeldEvents = 64;
    size_t HeldEventCount() const { return held_.size(); }

private:
    // An event in one of the three sending forms, kept until the manager starts.
    struct HeldEvent {
        enum class Form { Bare, One, Arrays } form = Form::Bare;
        std::string eventName;
        std::string parameter, value;
        std::optional<std::vector<std::string>> parameters, values;
        AnalyticPlatforms mask = AnalyticPlatforms::DEFAULT;
    };
    bool Started() const { return !analyticPlatforms.empty(); }
    void Hold(HeldEvent event);
    void SendHeldEvents();
    void Send(const HeldEvent& event);

    std::vector<HeldEvent> held_;

    template <class Fn>
    void ForEachPlatform(const std::string& eventName, AnalyticPlatforms mask, Fn&& send);
};
