/*
 * Answers time requests locally: Request turns Now into a JSON reply, or an error when Offline,
 * and counts both kinds in an atomic counter.
 */
#include "platform/LocalTimeSource.h"

#include <atomic>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Http.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"

namespace platform {
namespace {

std::atomic<int> gRequests{0};

} // namespace

double LocalTimeSource::Now() {
    if (Settings::Has("serverTime.localEpoch")) {
        const double epoch = Settings::GetNumber("serverTime.localEpoch", 0.0);
        // A pinned clock still advances: 1700000000 reads 1700000012.5 after 12.5 seconds. A value
        // that is not finite falls through to the device clock.
        if (std::isfinite(epoch)) return epoch + engine::Time::realtimeSinceStartupAsDouble();
    }
    return DeviceInfo::ClockSeconds();
}

bool LocalTimeSource::Offline() { return Settings::GetBool("serverTime.offline", false); }

std::shared_ptr<engine::HttpRequest> LocalTimeSource::Request(const std::string& url) {
    ++gRequests;
    engine::HttpResult result;
    if (Offline()) {
        result.error = "the time server is offline (serverTime.offline)";
    } else {
        result.ok = true;
        result.statusCode = 200;
        // Floored to whole seconds, so 1700000012.5 is sent as 1700000012.
        result.body = "{\"status\":\"ok\",\"timestamp\":" + std::to_string(static_cast<long long>(std::floor(Now()))) + "}";
    }
    return engine::Http::Answered(url, std::move(result));
}

int LocalTimeSource::Requests() { return gRequests; }

void LocalTimeSource::Reset() { gRequests = 0; }

} // namespace platform
