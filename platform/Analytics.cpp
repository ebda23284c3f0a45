#include "platform/Analytics.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/DataFolder.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    bool collection = false;
    std::vector<AnalyticsRecord> records;
    int failures = 0;
    std::string failReason;
};

State& S() {
    static State state;
    return state;
}

std::string Line(const AnalyticsRecord& r) {
    engine::JsonWriter w;
    if (r.kind == AnalyticsRecord::Kind::Event) {
        w.String("type", "event").String("name", r.name);
        engine::JsonWriter params;
        for (const auto& p : r.parameters) params.String(p.name, p.value);
        w.Object("params", params);
    } else {
        w.String("type", "userProperty").String("name", r.name).String("value", r.value);
    }
    return w.Text();
}

bool Keep(AnalyticsRecord record, std::string* error) {
    std::lock_guard lock(S().mutex);
    if (S().failures > 0) {
        --S().failures;
        if (error) *error = S().failReason;
        return false;
    }
    if (!S().collection) return true;   // accepted, but collection is off: nothing goes out
    const std::string dir = DataFolder();
    if (!dir.empty()) {
        std::ofstream out(std::filesystem::path(dir) / Analytics::kFileName, std::ios::app | std::ios::binary);
        if (!out) {
            if (error) *error = "the analytics log cannot be written";
            return false;
        }
        out << Line(record) << '\n';
    }
    S().records.push_back(std::move(record));
    return true;
}

} // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().collection = enabled;
}

bool Analytics::CollectionEnabled() {
    std::lock_guard lock(S().mutex);
    return S().collection;
}

bool Analytics::LogEvent(const std::string& name, std::string* error) {
    return LogEvent(name, std::vector<AnalyticsParameter>{}, error);
}

bool Analytics::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value,
                         std::string* error) {
    return LogEvent(name, std::vector<AnalyticsParameter>{{parameterName, value}}, error);
}

bool Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                         std::string* error) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::Event;
    r.name = name;
    r.parameters = parameters;
    return Keep(std::move(r), error);
}

bool Analytics::SetUserProperty(const std::string& name, const std::string& value, std::string* error) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::UserProperty;
    r.name = name;
    r.value = value;
    return Keep(std::move(r), error);
}

std::vector<AnalyticsRecord> Analytics::Records() {
    std::lock_guard lock(S().mutex);
    return S().records;
}

std::vector<AnalyticsRecord> Analytics::Events() {
    std::vector<AnalyticsRecord> out;
    for (auto& r : Records())
        if (r.kind == AnalyticsRecord::Kind::Event) out.push_back(std::move(r));
    return out;
}

std::optional<std::string> Analytics::UserProperty(const std::string& name) {
    std::lock_guard lock(S().mutex);
    for (auto it = S().records.rbegin(); it != S().records.rend(); ++it)
        if (it->kind == AnalyticsRecord::Kind::UserProperty && it->name == name) return it->value;
    return std::nullopt;
}

void Analytics::FailNext(int count, const std::string& reason) {
    std::lock_guard lock(S().mutex);
    S().failures = count;
    S().failReason = reason;
}

void Analytics::Reset() {
    std::lock_guard lock(S().mutex);
    S().collection = false;
    S().records.clear();
    S().failures = 0;
    S().failReason.clear();
}

} // namespace platform
