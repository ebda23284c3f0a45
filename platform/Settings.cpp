#include "platform/Settings.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "engine/DurableFile.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    engine::JsonValue root;
    std::string dataDir;
    std::string source;                  // the file (or text) the settings came from
    std::set<std::string, std::less<>> warned;   // settings already reported as unusable
};

State& S() {
    static State state;
    return state;
}

struct Found {
    engine::JsonValue value;        // null when absent
    std::string_view notAnObject;   // the leading part of the key that holds no object
};

// Walks "a.b.c" through nested objects; null when any step is missing.
Found Lookup(const engine::JsonValue& root, std::string_view dottedKey) {
    const std::string_view whole = dottedKey;
    engine::JsonValue node = root;
    while (true) {
        size_t dot = dottedKey.find('.');
        std::string_view part = dottedKey.substr(0, dot);
        if (!node.IsObject()) {
            // A root that is no object means no settings were read: nothing to report.
            const size_t walked = static_cast<size_t>(part.data() - whole.data());
            if (walked == 0 || node.IsNull()) return {};
            return {engine::JsonValue(), whole.substr(0, walked - 1)};
        }
        if (!node.Has(part)) return {};
        node = node.Get(part);
        if (dot == std::string_view::npos) return {node, {}};
        dottedKey.remove_prefix(dot + 1);
    }
}

engine::JsonValue Find(std::string_view dottedKey) {
    std::lock_guard lock(S().mutex);
    return Lookup(S().root, dottedKey).value;
}

// A setting of the type asked for. A value of another type gives the default
// and is reported once per setting and load, naming the setting and the file.
template <class T>
std::optional<T> FindTyped(std::string_view dottedKey, const char* typeName,
                           std::optional<T> (engine::JsonValue::*as)() const) {
    std::string message;
    std::optional<T> result;
    {
        std::lock_guard lock(S().mutex);
        Found found = Lookup(S().root, dottedKey);
        std::string_view reported = dottedKey;
        if (!found.notAnObject.empty()) {
            // Once for the whole block, not for every setting under it.
            reported = found.notAnObject;
            message = "\"" + std::string(found.notAnObject) + "\" is not an object, so every \"" +
                      std::string(found.notAnObject) + ".\" setting";
        } else if (!found.value.IsNull()) {
            result = (found.value.*as)();
            if (!result) message = "it is not " + std::string(typeName) + ", so the setting";
        }
        if (message.empty() || !S().warned.emplace(reported).second) return result;
        message = "Settings :: \"" + std::string(dottedKey) + "\" in " + S().source + ": " + message +
                  " uses its default";
    }
    engine::Log::Warning(message);
    return result;
}

bool Install(std::string_view text, const std::string& dataDir, const std::string& source) {
    engine::JsonParseOptions options;
    options.source = "settings";
    engine::JsonParseResult parsed = engine::Json::ParseObject(text, options);
    std::lock_guard lock(S().mutex);
    S().dataDir = dataDir;
    S().source = source;
    S().warned.clear();
    if (!parsed) {
        engine::Log::Error("Settings :: " + source + " is not a JSON object; using defaults (" + parsed.error + ")");
        S().root = engine::JsonValue();
        return false;
    }
    S().root = parsed.value;
    return true;
}

} // namespace

void Settings::Load(const std::string& dataDir) {
    std::filesystem::path file = std::filesystem::path(dataDir) / kFileName;
    // Only a regular file of bounded size: a FIFO in its place would hold the start.
    engine::DurableFile::ReadResult read = engine::DurableFile::Read(file.string(), kMaxBytes);
    if (!read.text) {
        if (!read.missing) engine::Log::Error("Settings :: " + file.string() + " does not read (" + read.error + "); using defaults");
        std::lock_guard lock(S().mutex);
        S().dataDir = dataDir;
        S().source = file.string();
        S().warned.clear();
        S().root = engine::JsonValue();
        return;
    }
    Install(*read.text, dataDir, file.string());
}

bool Settings::LoadFromText(std::string_view json, const std::string& dataDir) {
    return Install(json, dataDir, "settings text");
}

void Settings::Reset() {
    std::lock_guard lock(S().mutex);
    S().root = engine::JsonValue();
    S().dataDir.clear();
    S().source.clear();
    S().warned.clear();
}

std::string Settings::DataDir() {
    std::lock_guard lock(S().mutex);
    return S().dataDir;
}

bool Settings::Has(std::string_view dottedKey) { return !Find(dottedKey).IsNull(); }

std::string Settings::GetString(std::string_view dottedKey, const std::string& defaultValue) {
    return FindTyped(dottedKey, "text", &engine::JsonValue::AsString).value_or(defaultValue);
}

bool Settings::GetBool(std::string_view dottedKey, bool defaultValue) {
    return FindTyped(dottedKey, "true or false", &engine::JsonValue::AsBool).value_or(defaultValue);
}

double Settings::GetNumber(std::string_view dottedKey, double defaultValue) {
    return FindTyped(dottedKey, "a number", &engine::JsonValue::AsDouble).value_or(defaultValue);
}

std::optional<std::string> Settings::GetJson(std::string_view dottedKey) {
    engine::JsonValue value = Find(dottedKey);
    if (value.IsNull()) return std::nullopt;
    return value.Dump();
}

std::string Settings::ResolvePath(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute() || path.empty()) return path;
    std::lock_guard lock(S().mutex);
    return (std::filesystem::path(S().dataDir) / p).string();
}

} // namespace platform
