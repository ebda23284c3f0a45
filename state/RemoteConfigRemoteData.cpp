/*
 * Answers typed lookups from the fetched values, which are converted from their text on each call
 * instead of once at construction. Every getter goes through Find, and a missing key or a failed
 * conversion is logged and gives an empty optional.
 */
#include "state/RemoteConfigRemoteData.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Numbers.h"

namespace {

void LogError(const std::string& text) { engine::Log::Error("<color=cyan>RemoteConfigRemoteData</color> :: " + text); }

void CastError(const std::string& value, const char* type) {
    LogError("RemoteData: " + value + " couldn't be casted to " + type + "!");
}

} // namespace

// The pointer refers into the map held by this object, so it must not outlive the storage.
const platform::RemoteConfigValue* RemoteConfigRemoteData::Find(const std::string& key) const {
    auto it = _remoteValues.find(key);
    if (it == _remoteValues.end()) {
        LogError("RemoteData: " + key + " couldn't be found!");
        return nullptr;
    }
    return &it->second;
}

std::optional<int32_t> RemoteConfigRemoteData::TryGetInteger(const std::string& key) const {
    const platform::RemoteConfigValue* v = Find(key);
    if (!v) return std::nullopt;
    if (auto parsed = engine::Numbers::ParseInt(v->StringValue())) return parsed;
    CastError(v->StringValue(), "Integer");
    return std::nullopt;
}

std::optional<float> RemoteConfigRemoteData::TryGetFloat(const std::string& key) const {
    const platform::RemoteConfigValue* v = Find(key);
    if (!v) return std::nullopt;
    // Text that parses to infinity or NaN is refused like text that is no number, which keeps such
    // values out of balance arithmetic.
    if (auto parsed = engine::Numbers::ParseFloat(v->StringValue()); parsed && std::isfinite(*parsed)) return parsed;
    CastError(v->StringValue(), "Single");
    return std::nullopt;
}

std::optional<std::string> RemoteConfigRemoteData::TryGetString(const std::string& key) const {
    const platform::RemoteConfigValue* v = Find(key);
    if (!v) return std::nullopt;
    return v->StringValue();
}

std::optional<bool> RemoteConfigRemoteData::TryGetBool(const std::string& key) const {
    const platform::RemoteConfigValue* v = Find(key);
    if (!v) return std::nullopt;
    // The service's own reading decides which texts count as true or false, whereas the local
    // storage uses engine::Numbers::ParseBool for text.
    if (auto b = v->BooleanValue()) return b;
    CastError(v->StringValue(), "Boolean");
    return std::nullopt;
}
