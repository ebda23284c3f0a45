#pragma once
// The remote-configuration service's own side, shipped with the game for when
// no other source is set: content data "Data/ServerSideConfig" holds the values
// the service hands out ("values") and the rotations that keep its live content
// current ("rotations"). A rotation takes turns among its keys, one per period
// ("week": Monday 00:00 UTC on, or "month"), and writes each key's next window
// into the key's object:
//
//   { "period": "week", "keys": ["ColliseumEvent_1", "ColliseumEvent_2"],
//     "fromDay": 4, "days": 3,                        // optional: part of the period
//     "startField": "eventStartDate", "endField": "eventEndDate",   // unix seconds
//     "enableField": "enable",                        // true while the window runs
//     "idField": "id", "idPrefix": "gems_week_" }     // a new id for each window
//
// The window of key k is the first one not yet over among the periods that are
// k's turn. The file is refused as a fetched payload is (not an object,
// repeated keys); a rotation that does not fit is logged and left out.
#include <optional>
#include <string>

namespace platform {

class ServerSideConfig {
public:
    static constexpr const char* kAssetPath = "Data/ServerSideConfig";

    // The values as the service serves them at unix time `now`, as a JSON object;
    // empty with `error` set when the file is missing or refused.
    static std::optional<std::string> Serve(double now, std::string& error);
    // The same from a file's text (tests).
    static std::optional<std::string> ServeText(const std::string& fileText, double now, std::string& error);

    struct Window {
        double start = 0;   // unix seconds, first second of the window
        double end = 0;     // last second of the window
    };
    // The window of key `index` among `count` in a rotation (see above); empty
    // for an unknown period or a part outside it.
    static std::optional<Window> WindowFor(const std::string& period, int index, int count, int fromDay, int days,
                                           double now);
};

} // namespace platform
