/*
 * Formats a float under a pattern such as "#,##0.00" by working on its decimal digits as text.
 * ParsePattern reads the digit limits, Format splits seven significant digits at the decimal
 * point, rounds them to the pattern, trims or pads both sides, and adds sign and grouping last.
 */
#include "framework/NumberPattern.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Digit limits taken from a pattern: "#,##0.0#" gives minInt 1, minFrac 1, maxFrac 2 and grouping.
struct Shape {
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool grouping = false;
};

Shape ParsePattern(std::string_view pattern) {
    Shape s;
    const size_t point = pattern.find('.');
    // Without a point, find gives npos and the whole pattern is the integer part.
    const std::string_view intPart = pattern.substr(0, point);
    for (char c : intPart) {
        if (c == '0') ++s.minInt;
        if (c == ',') s.grouping = true;
    }
    if (point != std::string_view::npos) {
        for (char c : pattern.substr(point + 1)) {
            if (c == '0') {
                ++s.minFrac;
                ++s.maxFrac;
            } else if (c == '#') {
                ++s.maxFrac;
            }
        }
    }
    return s;
}

// Adds one unit at the last digit of `digits` (ASCII), carrying leftwards;
// answers true when the carry ran off the front.
bool Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
            continue;
        }
        ++digits[i];
        return false;
    }
    return true;
}

std::string Group(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes wherever a multiple of three digits is left: "1234567" gets one before the
        // 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

std::string NumberPattern::Format(float value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const Shape shape = ParsePattern(pattern);
    const bool negative = std::signbit(value) && value != 0.0f;

    // Seven significant digits: d.dddddde±x.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
    std::string mantissa;
    // Only digits are kept, so the decimal separator of the current locale does not matter.
    for (const char* p = buffer; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mantissa += *p;
    const char* e = std::strchr(buffer, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;

    std::string intDigits;
    std::string fracDigits;
    const int pointPos = value == 0.0f ? 1 : exponent + 1; // digits before the point
    const int n = static_cast<int>(mantissa.size());
    if (pointPos <= 0) {
        intDigits = "0";
        // 0.00123 has exponent -3 and pointPos -2: two zeros go before "1230000".
        fracDigits = std::string(static_cast<size_t>(-pointPos), '0') + mantissa;
    } else if (pointPos >= n) {
        // 1.5e9 has pointPos 10, so three zeros follow the seven digits.
        intDigits = mantissa + std::string(static_cast<size_t>(pointPos - n), '0');
    } else {
        intDigits = mantissa.substr(0, static_cast<size_t>(pointPos));
        fracDigits = mantissa.substr(static_cast<size_t>(pointPos));
    }

    // Half away from zero at the pattern's last decimal.
    if (static_cast<int>(fracDigits.size()) > shape.maxFrac) {
        const bool up = fracDigits[static_cast<size_t>(shape.maxFrac)] >= '5';
        fracDigits.resize(static_cast<size_t>(shape.maxFrac));
        // The carry may pass the point: 9.995 under "0.00" turns "99" into "00", then "9" into
        // "0", and the inserted 1 gives "10.00". With no decimals kept, the unit goes straight to
        // the integer digits.
        if (up && (fracDigits.empty() || Increment(fracDigits))) {
            if (Increment(intDigits)) intDigits.insert(intDigits.begin(), '1');
        }
    }
    while (static_cast<int>(fracDigits.size()) > shape.minFrac && !fracDigits.empty() && fracDigits.back() == '0')
        fracDigits.pop_back();
    while (static_cast<int>(fracDigits.size()) < shape.minFrac) fracDigits += '0';

    size_t firstNonZero = intDigits.find_first_not_of('0');
    // Leading zeros go so that minInt alone decides: 0.5 gives "0.5" under "0.0" but ".5" under
    // "#.0", and zero under "#" gives an empty string.
    intDigits = firstNonZero == std::string::npos ? std::string() : intDigits.substr(firstNonZero);
    while (static_cast<int>(intDigits.size()) < shape.minInt) intDigits.insert(intDigits.begin(), '0');

    // Tested after rounding, so that -0.001 under "0.00" gives "0.00" without a minus sign.
    const bool allZero =
        intDigits.find_first_not_of('0') == std::string::npos && fracDigits.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !allZero ? "-" : "";
    out += shape.grouping ? Group(intDigits) : intDigits;
    if (!fracDigits.empty()) out += "." + fracDigits;
    return out;
}
