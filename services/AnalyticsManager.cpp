/*
 * Routes events to the analytics platforms and keeps those that arrive before the manager has
 * started. SendAnalytic either puts the event in the held queue or offers it to the platforms that
 * fit its mask. StartLoading creates the platform, sets the user properties and replays the queue.
 * A platform reports bad input or an SDK failure by throwing, and ForEachPlatform turns that into
 * a log line, so one bad event doesn't stop the game code that sent it.
 */
#include "services/AnalyticsManager.h"

#include "framework/LogHelper.h"
#include "platform/Analytics.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticUserProperties.h"

// --- the default platform --------------------------------------------------------

AnalyticPlatformDefault::AnalyticPlatformDefault(AnalyticPlatforms identifier) : identifier_(identifier) {
    // Collection is switched on before initialized is set. The SendEvent overloads return silently
    // until then, so this object logs nothing to the SDK while collection is still off.
    platform::Analytics::SetAnalyticsCollectionEnabled(true);
    initialized = true;
}

namespace {

void Deliver(const std::string& eventName, const std::vector<platform::AnalyticsParameter>& parameters) {
    std::string error;
    if (!platform::Analytics::LogEvent(eventName, parameters, &error))
        throw AnalyticsError(eventName + " could not be logged: " + error);
}

} // namespace

void AnalyticPlatformDefault::SendEvent(const std::string& eventName) {
    if (!initialized) return;
    if (eventName.empty()) throw AnalyticsError(eventName + " is null");
    Deliver(eventName, {});
}

void AnalyticPlatformDefault::SendEvent(const std::string& eventName, const std::string& paramName,
                                        const std::string& value) {
    if (!initialized) return;
    if (eventName.empty()) throw AnalyticsError(eventName + " is null");
    if (paramName.empty()) throw AnalyticsError(eventName + " has null paramName");
    if (value.empty()) throw AnalyticsError(eventName + " has null value");
    Deliver(eventName, {{paramName, value}});
}

void AnalyticPlatformDefault::SendEvent(const std::string& eventName, const std::vector<std::string>* paramNames,
                                        const std::vector<std::string>* values) {
    if (!initialized) return;
    if (eventName.empty()) throw AnalyticsError(eventName + " is null");
    if (!paramNames) throw AnalyticsError(eventName + " has null params");
    if (!values) throw AnalyticsError(eventName + " has null values");
    // Only the list lengths are compared, not the texts, so an empty text in a list still reaches
    // LogEvent. Two empty lists pass as well and send the event without parameters.
    if (paramNames->size() != values->size())
        throw AnalyticsError(eventName + " has different lengths between params and values");
    std::vector<platform::AnalyticsParameter> parameters;
    parameters.reserve(paramNames->size());
    for (size_t i = 0; i < paramNames->size(); ++i) parameters.push_back({(*paramNames)[i], (*values)[i]});
    Deliver(eventName, parameters);
}

// --- the manager -------------------------------------------------------------------

void AnalyticsManager::Awake() {
    LoadableSingleton<AnalyticsManager>::Awake();
}

void AnalyticsManager::StartLoading(bool) {
    // A repeated start keeps the one platform: a second copy would send every event twice.
    if (analyticPlatforms.empty())
        analyticPlatforms.push_back(std::make_shared<AnalyticPlatformDefault>(AnalyticPlatforms::DEFAULT));
    SignUpMethodUserProperty::Instance()->Set(kSignUpMethod);
    SfxUserProperty::Instance()->Set("ON");
    MusicUserProperty::Instance()->Set("ON");
    DebugBuildUserProperty::Instance()->Set("False");
    // Has to come after the platform is added: with an empty platform list, the replayed events
    // would reach nobody and be lost.
    SendHeldEvents();
    FinishedLoading(true);
}

void AnalyticsManager::Hold(HeldEvent event) {
    // A full queue refuses the new event and keeps the older ones.
    if (held_.size() >= kMaxHeldEvents) {
        LogHelper::LogWarning("analytics event " + event.eventName +
                              " dropped: too many events before the analytics manager started");
        return;
    }
    held_.push_back(std::move(event));
}

void AnalyticsManager::SendHeldEvents() {
    // The queue is moved out before the loop because Send goes back through SendAnalytic, which
    // calls Hold if Started() is still false. That would append to held_ while it is being walked.
    std::vector<HeldEvent> held;
    held.swap(held_);
    for (const HeldEvent& event : held) Send(event);
}

void AnalyticsManager::Send(const HeldEvent& e) {
    switch (e.form) {
        case HeldEvent::Form::Bare: SendAnalytic(e.eventName, e.mask); break;
        case HeldEvent::Form::One: SendAnalytic(e.eventName, e.parameter, e.value, e.mask); break;
        case HeldEvent::Form::Arrays:
            // A list that was null when the event was held becomes a null pointer again, so the
            // platform refuses it just as in a direct send.
            SendAnalytic(e.eventName, e.parameters ? &*e.parameters : nullptr, e.values ? &*e.values : nullptr, e.mask);
            break;
    }
}

template <class Fn>
void AnalyticsManager::ForEachPlatform(const std::string& eventName, AnalyticPlatforms mask, Fn&& send) {
    const int allowed = static_cast<int>(mask);
    for (const auto& p : analyticPlatforms) {
        // Skips a platform if its identifier has a bit that the mask lacks. Identifier 2 passes
        // mask 3, since 2 & ~3 is 0, but not mask 1, since 2 & ~1 is 2.
        if (!p || (static_cast<int>(p->Identifier()) & ~allowed) != 0) continue;
        try {
            send(*p);
        } catch (const std::exception& e) {
            LogHelper::LogError(std::string("analytics event dropped: ") + e.what());
            // The first failure ends the walk, so platforms later in the list don't get this
            // event.
            return;
        }
    }
}

void AnalyticsManager::SendAnalytic(const std::string& eventName, AnalyticPlatforms mask) {
    if (!Started()) return Hold({HeldEvent::Form::Bare, eventName, {}, {}, {}, {}, mask});
    ForEachPlatform(eventName, mask, [&](IAnalyticPlatform& p) { p.SendEvent(eventName); });
}

void AnalyticsManager::SendAnalytic(const std::string& eventName, const std::string& parameter,
                                    const std::string& value, AnalyticPlatforms mask) {
    if (!Started()) return Hold({HeldEvent::Form::One, eventName, parameter, value, {}, {}, mask});
    ForEachPlatform(eventName, mask, [&](IAnalyticPlatform& p) { p.SendEvent(eventName, parameter, value); });
}

void AnalyticsManager::SendAnalytic(const std::string& eventName, const std::vector<std::string>* parameters,
                                    const std::vector<std::string>* values, AnalyticPlatforms mask) {
    if (!Started()) {
        // The lists are copied because the caller's vectors may be gone by the time the event is
        // replayed.
        HeldEvent e{HeldEvent::Form::Arrays, eventName, {}, {}, {}, {}, mask};
        if (parameters) e.parameters = *parameters;
        if (values) e.values = *values;
        return Hold(std::move(e));
    }
    ForEachPlatform(eventName, mask, [&](IAnalyticPlatform& p) { p.SendEvent(eventName, parameters, values); });
}

