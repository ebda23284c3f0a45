#pragma once
// Number texts of the windows, in en-US form whatever the process locale.
#include <string>

class TarvelFormatter {
public:
    // `value` with the pattern "###,###," + endFormat. The endings in use are
    // "##0" ("1,234", "0" for zero) and "###" (zero gives the empty text); the
    // value is brought to a whole number, halves away from zero.
    static std::string FormatNumber(float value, const std::string& endFormat = "##0");

    // "" for 0, then "I" to "X"; std::out_of_range outside 0..10.
    static std::string GetNumeralText(int numberSource);

    // The parts of `version` joined without the dots and read as one integer
    // ("1.12.3" -> 1123). std::invalid_argument for text that is not digits and
    // dots, std::out_of_range when the number does not fit an int.
    // Joined numbers do not order versions ("1.12.3" > "2.0.0"): compare with
    // CompareVersions instead.
    static int GetMajorAndMinorVersionAsNumber(const std::string& version);

    // Part by part as integers, a missing part counting as 0: negative when a is
    // older than b, 0 when equal, positive when newer. std::invalid_argument for
    // text that is not digits and dots.
    static int CompareVersions(const std::string& a, const std::string& b);
};
