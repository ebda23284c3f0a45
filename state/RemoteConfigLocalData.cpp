/*
 * Reads the default values from one JSON object into a map of int, bool or text and answers typed
 * lookups from it. Both ways of building it go through Fill, which runs once per object, so the
 * map does not change afterwards. Each getter first asks Find for the entry, then takes the stored
 * kind directly or tries to convert it. A missing key and a refused conversion are each logged and
 * end in an empty optional, so one bad entry does not affect the others.
 */
#include "state/RemoteConfigLocalData.h"

#include <cmath>

#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numbers.h"

namespace {

void LogError(const std::string& text) { engine::Log::Error("<color=cyan>RemoteConfigLocalData</color> :: " + text); }

std::string Text(const RemoteConfigLocalData::Value& v) {
    if (auto i = std::get_if<int32_t>(&v)) return engine::Numbers::Int(*i);
    if (auto b = std::get_if<bool>(&v)) return engine::Numbers::Bool(*b);
    return std::get<std::string>(v);
}

// Typed for the integer getter, which returns it directly; the float and bool getters call it for
// the log line and return their own empty optional.
std::optional<int32_t> CastError(const std::string& value, const char* type) {
    LogError("LocalData: " + value + " couldn't be casted to " + type + "!");
    return std::nullopt;
}

} // namespace

RemoteConfigLocalData::RemoteConfigLocalData(std::string_view fileName) {
    std::optional<std::string> text = engine::DataFiles::ReadDataAsset(fileName);
    if (!text) {
        LogError("LocalData: the defaults asset " + std::string(fileName) + " is missing");
        return;
    }
    Fill(*text, fileName);
}

RemoteConfigLocalData RemoteConfigLocalData::FromText(std::string_view json) {
    RemoteConfigLocalData data;
    data.Fill(json, "defaults text");
    return data;
}

void RemoteConfigLocalData::Fill(std::string_view json, std::string_view source) {
    engine::JsonParseOptions options;
    // The parser's own logging is off because the failure is reported below together with the name
    // of the source.
    options.logErrors = false;
    engine::JsonParseResult parsed = engine::Json::ParseObject(json, options);
    if (!parsed) {
        LogError("LocalData: " + std::string(source) + " is not a JSON object without repeated keys: " + parsed.error);
        return;
    }
    for (const engine::JsonMember& member : parsed.value.Members()) {
        const engine::JsonValue& v = member.value;
        // A number must be whole and fit the int reading to be stored as int32_t. What no branch
        // before the last takes is kept as JSON text, which TryGetFloat can parse again. A null
        // becomes empty text, so its key still counts as present.
        if (auto i = v.AsInt(); i && v.IsInteger())
            _localValues[member.key] = *i;
        else if (auto b = v.AsBool())
            _localValues[member.key] = *b;
        else if (v.IsNull())
            _localValues[member.key] = std::string();
        else
            _localValues[member.key] = v.ToText();
    }
    // Set only after a successful parse, so an empty object counts as loaded with zero entries.
    loaded_ = true;
}

const RemoteConfigLocalData::Value* RemoteConfigLocalData::Find(const std::string& key) const {
    auto it = _localValues.find(key);
    if (it == _localValues.end()) {
        LogError("LocalData: " + key + " couldn't be found!");
        return nullptr;
    }
    return &it->second;
}

// A stored bool is refused here: true is logged as a failed cast, not read as 1.
std::optional<int32_t> RemoteConfigLocalData::TryGetInteger(const std::string& key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    if (auto i = std::get_if<int32_t>(v)) return *i;
    if (auto s = std::get_if<std::string>(v))
        if (auto parsed = engine::Numbers::ParseInt(*s)) return parsed;
    return CastError(Text(*v), "Integer");
}

std::optional<float> RemoteConfigLocalData::TryGetFloat(const std::string& key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
    if (auto i = std::get_if<int32_t>(v)) return static_cast<float>(*i);
    if (auto s = std::get_if<std::string>(v))
        if (auto parsed = engine::Numbers::ParseFloat(*s); parsed && std::isfinite(*parsed)) return parsed;
    CastError(Text(*v), "Single");
    return std::nullopt;
}

std::optional<std::string> RemoteConfigLocalData::TryGetString(const std::string& key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    return Text(*v);
}

// Any non-zero integer reads as true, so 2 and -1 do too. Once bool and int are ruled out, the
// variant can only hold text.
std::optional<bool> RemoteConfigLocalData::TryGetBool(const std::string& key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    if (auto b = std::get_if<bool>(v)) return *b;
    if (auto i = std::get_if<int32_t>(v)) return *i != 0;
    if (auto parsed = engine::Numbers::ParseBool(std::get<std::string>(*v))) return parsed;
    CastError(Text(*v), "Boolean");
    return std::nullopt;
}
