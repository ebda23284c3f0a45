/*
 * Passes each property to the platform SDK as text, logging a refusal rather than reporting it to
 * the caller.
 */
#include "services/AnalyticUserProperties.h"

#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "platform/Analytics.h"

namespace analytic_user_properties_detail {

void SetProperty(const char* name, const std::string& value) {
    // Receives the reason for a failure, quoted in the log.
    std::string error;
    if (!platform::Analytics::SetUserProperty(name, value, &error))
        LogHelper::LogError(std::string("user property ") + name + " dropped: " + error);
}

std::string Text(bool value) { return engine::Numbers::Bool(value); }
std::string Text(int value) { return engine::Numbers::Int(value); }

} // namespace analytic_user_properties_detail
