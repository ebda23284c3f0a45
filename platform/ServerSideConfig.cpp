/*
 * Produces the configuration text a server would send, dated at a given time. The asset's "values"
 * object is copied, then its rotations are applied in order, writing the start, end, on/off flag
 * and id of a time window into the objects they name. The keys of a rotation take turns, one per
 * week or month, and the turn follows from the period's number since 1970, so no state is stored
 * and the same time gives the same result. A rotation that does not fit is logged and left out
 * while the others still apply.
 */
#include "platform/ServerSideConfig.h"

#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {
namespace {

using nlohmann::ordered_json;
constexpr double kDay = 86400.0;

// One week or month: its number counted from the one holding 1970-01-01, which is 0, its first
// second and its length.
struct Period {
    long long index = 0;
    double start = 0;   // unix seconds
    int days = 0;
};

// Weeks start on Monday; 1970-01-01 was a Thursday.
Period WeekOf(long long day) {
    // Adding 3 moves the week border to Monday. Day 0 gives floor(3 / 7) = 0, a week starting on
    // day -3; day 4, the first Monday of 1970, gives 7 / 7 = 1 and starts on day 4. The floor
    // keeps days before 1970 in the right week.
    const long long week = static_cast<long long>(std::floor((static_cast<double>(day) + 3.0) / 7.0));
    return {week, static_cast<double>(week * 7 - 3) * kDay, 7};
}

Period MonthNumber(long long month) {
    using namespace std::chrono;
    // Month 14 gives year 1971 and m = 14 - 12 + 1 = 3, March. The floor makes month -1 December
    // 1969.
    const long long y = 1970 + static_cast<long long>(std::floor(static_cast<double>(month) / 12.0));
    const unsigned m = static_cast<unsigned>(month - (y - 1970) * 12) + 1;
    const year_month first{year{static_cast<int>(y)}, std::chrono::month{m}};
    const sys_days start{first / 1};
    const sys_days next{(first + months{1}) / 1};
    return {month, static_cast<double>(start.time_since_epoch().count()) * kDay,
            static_cast<int>((next - start).count())};
}

Period MonthOf(long long day) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{day}}};
    return MonthNumber((static_cast<int>(date.year()) - 1970) * 12LL + (static_cast<unsigned>(date.month()) - 1));
}

// Members read without throwing: another type counts as absent.
std::string Text(const ordered_json& o, const char* name) {
    auto it = o.find(name);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Absent gives 0, the default; a wrong type or a number outside 0 to 366 gives -1, which WindowFor
// refuses.
int Count(const ordered_json& o, const char* name) {
    auto it = o.find(name);
    return it != o.end() && it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 366
               ? it->get<int>()
               : (it == o.end() ? 0 : -1);
}

// The % of a negative number is negative or zero in C++; this stays in 0 to n - 1, so Mod(-1, 3)
// is 2.
long long Mod(long long a, long long n) { return ((a % n) + n) % n; }

void LogRefused(size_t at, const std::string& why) {
    engine::Log::Warning("ServerSideConfig :: rotation " + std::to_string(at) + " is left out: " + why);
}

void ApplyRotation(ordered_json& values, const ordered_json& rotation, size_t at, double now) {
    if (!rotation.is_object()) return LogRefused(at, "not an object");
    const auto found = rotation.find("keys");
    if (found == rotation.end() || !found->is_array() || found->empty()) return LogRefused(at, "no keys");
    const ordered_json& keys = *found;
    const std::string period = Text(rotation, "period");
    const int fromDay = Count(rotation, "fromDay");
    const int days = Count(rotation, "days");
    const int count = static_cast<int>(keys.size());
    // All keys are checked before anything is written, so a refused rotation leaves the values
    // untouched. contains() comes first because operator[] would add a missing member.
    for (int k = 0; k < count; ++k) {
        if (!keys[k].is_string() || !values.contains(keys[k].get<std::string>()) ||
            !values[keys[k].get<std::string>()].is_object())
            return LogRefused(at, "a key that names no object of the values");
    }
    for (int k = 0; k < count; ++k) {
        const auto window = ServerSideConfig::WindowFor(period, k, count, fromDay, days, now);
        if (!window) return LogRefused(at, "period \"" + period + "\" or its days do not fit");
        ordered_json& target = values[keys[k].get<std::string>()];
        const auto field = [&](const char* name) { return Text(rotation, name); };
        if (!field("startField").empty()) target[field("startField")] = static_cast<long long>(window->start);
        if (!field("endField").empty()) target[field("endField")] = static_cast<long long>(window->end);
        // Both ends count as inside. A window that is still to come is written too, with the flag
        // false.
        if (!field("enableField").empty()) target[field("enableField")] = window->start <= now && now <= window->end;
        // The id ends in the day number of the window's start, so it stays the same throughout one
        // window and changes with the next.
        if (!field("idField").empty())
            target[field("idField")] = field("idPrefix") + std::to_string(static_cast<long long>(window->start / kDay));
    }
}

} // namespace

// Finds the first window of key `index` that has not ended at `now`; it may be running or still
// ahead.
std::optional<ServerSideConfig::Window> ServerSideConfig::WindowFor(const std::string& period, int index, int count,
                                                                    int fromDay, int days, double now) {
    if (count <= 0 || index < 0 || index >= count || fromDay < 0 || days < 0 || !std::isfinite(now)) return std::nullopt;
    const long long today = static_cast<long long>(std::floor(now / kDay));
    Period current;
    if (period == "week") current = WeekOf(today);
    else if (period == "month") current = MonthOf(today);
    else return std::nullopt;
    // 28 is the shortest month, so at least one day of the period is left after fromDay.
    if (fromDay >= (period == "week" ? 7 : 28)) return std::nullopt;
    // Two full rounds are enough: if this key's turn is the current period and its window has
    // ended, its next turn is `count` periods later.
    for (long long p = current.index; p <= current.index + 2LL * count; ++p) {
        if (Mod(p, count) != index) continue;
        const Period of = period == "week" ? Period{p, (static_cast<double>(p) * 7 - 3) * kDay, 7} : MonthNumber(p);
        // The window is cut at the end of its period: in a week, fromDay 5 with days 4 gives
        // min(4, 2) = 2 days. Days 0 means the rest of the period.
        const int length = days > 0 ? std::min(days, of.days - fromDay) : of.days - fromDay;
        // The end is the last second inside the window: two days from day 4 run from 345600 to
        // 518399.
        Window w{of.start + fromDay * kDay, of.start + (fromDay + length) * kDay - 1};
        if (w.end >= now) return w;
    }
    return std::nullopt;
}

std::optional<std::string> ServerSideConfig::ServeText(const std::string& fileText, double now, std::string& error) {
    // The engine's reader first: it refuses what a fetched payload is refused for.
    engine::JsonParseOptions strict;
    strict.logErrors = false;
    if (engine::JsonParseResult checked = engine::Json::ParseObject(fileText, strict); !checked) {
        error = "the server-side configuration is not a JSON object: " + checked.error;
        return std::nullopt;
    }
    // Without exceptions, a parse failure comes back as a discarded value, tested below. The
    // ordered type keeps the members in file order.
    ordered_json file = ordered_json::parse(fileText, nullptr, false);
    if (file.is_discarded() || !file.is_object() || !file.contains("values") || !file["values"].is_object()) {
        error = "the server-side configuration holds no \"values\" object";
        return std::nullopt;
    }
    ordered_json values = file["values"];
    if (file.contains("rotations") && file["rotations"].is_array()) {
        // Refused rotations are counted as well, so the number in a warning is the position in the
        // array.
        size_t at = 0;
        for (const ordered_json& rotation : file["rotations"]) ApplyRotation(values, rotation, at++, now);
    }
    return values.dump();
}

std::optional<std::string> ServerSideConfig::Serve(double now, std::string& error) {
    std::optional<std::string> text = engine::DataFiles::ReadDataAsset(kAssetPath);
    if (!text) {
        error = std::string("the server-side configuration (") + kAssetPath + ") is missing";
        return std::nullopt;
    }
    return ServeText(*text, now, error);
}

} // namespace platform
