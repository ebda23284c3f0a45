#pragma once
// Stand-in for the analytics SDK: data collection on or off, events with none,
// one or several text parameters, and text user properties. Every accepted
// record is kept in memory (tests read it back) and appended as one JSON object
// a line to DATA_DIR/analytics.jsonl:
//
//   {"type":"event","name":"earnHard","params":{"hardEarnSource":"IAP","currentWave":"3"}}
//   {"type":"userProperty","name":"SFX_Enable","value":"ON"}
//
// Nothing is recorded while collection is off. Tests may make the next calls
// fail; a failing call records nothing and answers false with the reason.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct AnalyticsParameter {
    std::string name;
    std::string value;
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsRecord {
    enum class Kind { Event, UserProperty };
    Kind kind = Kind::Event;
    std::string name;
    std::vector<AnalyticsParameter> parameters;   // events
    std::string value;                            // user properties
};

class Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool CollectionEnabled();

    // False (with the reason in `error`) when the call failed; nothing is kept then.
    static bool LogEvent(const std::string& name, std::string* error = nullptr);
    static bool LogEvent(const std::string& name, const std::string& parameterName, const std::string& value,
                         std::string* error = nullptr);
    static bool LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                         std::string* error = nullptr);
    static bool SetUserProperty(const std::string& name, const std::string& value, std::string* error = nullptr);

    // --- read back and scripting (tests) ---
    static std::vector<AnalyticsRecord> Records();
    static std::vector<AnalyticsRecord> Events();
    // The last value set for a user property; empty when never set.
    static std::optional<std::string> UserProperty(const std::string& name);
    // The next `count` calls fail with `reason`.
    static void FailNext(int count = 1, const std::string& reason = "scripted failure");
    // Forgets the records, the script and the collection flag (the file stays).
    static void Reset();
};

} // namespace platform
