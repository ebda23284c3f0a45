#include "platform/Settings.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    engine::JsonValue root;
    std::string dataDir;
};

State& S() {
    static State state;
    return state;
}

// Walks "a.b.c" through nested objects; null when any step is missing.
engine::JsonValue Lookup(const engine::JsonValue& root, std::string_view dottedKey) {
    engine::JsonValue node = root;
    while (true) {
        size_t dot = dottedKey.find('.');
        std::string_view part = dottedKey.substr(0, dot);
        if (!node.IsObject() || !node.Has(part)) return engine::JsonValue();
        node = node.Get(part);
        if (dot == std::string_view::npos) return node;
        dottedKey.remove_prefix(dot + 1);
    }
}

engine::JsonValue Find(std::string_view dottedKey) {
    std::lock_guard lock(S().mutex);
    return Lookup(S().root, dottedKey);
}

bool Install(std::string_view text, const std::string& dataDir, const std::string& source) {
    engine::JsonParseOptions options;
    options.source = "settings";
    engine::JsonParseResult parsed = engine::Json::ParseObject(text, options);
    std::lock_guard lock(S().mutex);
    S().dataDir = dataDir;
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::lock_guard lock(S().mutex);
        S().dataDir = dataDir;
        S().root = engine::JsonValue();
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Install(text.str(), dataDir, file.string());
}

bool Settings::LoadFromText(std::string_view json, const std::string& dataDir) {
    return Install(json, dataDir, "settings text");
}

void Settings::Reset() {
    std::lock_guard lock(S().mutex);
    S().root = engine::JsonValue();
    S().dataDir.clear();
}

std::string Settings::DataDir() {
    std::lock_guard lock(S().mutex);
    return S().dataDir;
}

bool Settings::Has(std::string_view dottedKey) { return !Find(dottedKey).IsNull(); }

std::string Settings::GetString(std::string_view dottedKey, const std::string& defaultValue) {
    return Find(dottedKey).AsString().value_or(defaultValue);
}

bool Settings::GetBool(std::string_view dottedKey, bool defaultValue) {
    return Find(dottedKey).AsBool().value_or(defaultValue);
}

double Settings::GetNumber(std::string_view dottedKey, double defaultValue) {
    return Find(dottedKey).AsDouble().value_or(defaultValue);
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
