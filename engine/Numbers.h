#pragma once
// en-US number text, independent of the process locale, and the defined
// float-to-int conversion. Nothing in the game uses the C++ locale.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

namespace engine {

// Truncates toward zero. NaN and values outside the int range give
// INT32_MIN, the answer the game's wave and combat formulas were balanced
// against (so +infinity gives -2147483648). Numbers from outside and amounts
// of currency use SaturateToInt instead.
inline int32_t FloatToInt(double value) {
    if (std::isnan(value) || value >= 2147483648.0 || value < -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}
// Truncates toward zero, holding values outside the int range at its ends and
// taking NaN as 0: for numbers read from outside (remote values, saves) and for
// prices and amounts, where a huge value must not turn into a huge negative one.
inline int32_t SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}
// The same for 64 bits: remote timestamps and durations in seconds.
inline int64_t SaturateToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return INT64_MAX;
    if (value <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(value);
}
// Integer arithmetic held at the int range's ends instead of overflowing.
inline int32_t SaturatingAdd(int32_t a, int32_t b) { return SaturateToInt(static_cast<double>(int64_t{a} + b)); }
inline int32_t SaturatingMul(int32_t a, int32_t b) { return SaturateToInt(static_cast<double>(int64_t{a} * b)); }
inline int32_t FloorToInt(float value) { return FloatToInt(std::floor(value)); }
inline int32_t CeilToInt(float value) { return FloatToInt(std::ceil(value)); }
// Round half to even, as the game's rounding of floats does.
inline int32_t RoundToInt(float value) { return FloatToInt(std::nearbyint(static_cast<double>(value))); }
inline int32_t SaturatingRoundToInt(float value) { return SaturateToInt(std::nearbyint(static_cast<double>(value))); }
inline float RoundHalfEven(float value) { return static_cast<float>(std::nearbyint(static_cast<double>(value))); }

namespace Numbers {

// "###,###,##0": comma groups, halves away from zero, no decimals.
// Like the rest of the fixed-point text, the value is first taken to 15
// significant digits and then rounded, so 0.49999999999999994 reads "1".
// A result that rounds to zero is "0", never "-0".
std::string Grouped(double value);
// "###,###,###": the same, but a value that rounds to zero gives "".
std::string GroupedNoZero(double value);
// Fixed decimals: Fixed(33.333332f, 2) == "33.33" ("F2").
std::string Fixed(double value, int decimals);
// Zero padded integer: Padded(5, 2) == "05" ("D2"); negative keeps its sign.
std::string Padded(int64_t value, int width);
// Integer text ("-12").
std::string Int(int64_t value);
// The general text of a 32-bit float: rounded to 7 significant digits, trailing
// zeros dropped, scientific with a two-digit exponent from 1E+07 up and from
// 1E-06 down: "0.1", "1.5", "1234567", "1.234568E+07", "2E+07", "1E-06";
// "-0" stays "-0"; "NaN", "Infinity", "-Infinity".
std::string Float(float value);
// The shortest round-trip text of a double in general form (up to 17 digits,
// scientific from 1E+15 up and from 1E-06 down): "1234567890.5",
// "0.8999999761581421". Timestamps stored as text use it, so they read back exactly.
std::string Double(double value);
// The 15-significant-digit general text of a double: "0.899999976158142".
std::string Double15(double value);
// "True" / "False".
std::string Bool(bool value);

// Invariant parsing: surrounding white space allowed, optional sign, no
// grouping. Returns empty on anything else (overflow included); a real too
// small for its type reads as zero, and "NaN", "Infinity", "-Infinity" (any
// case) read as themselves.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);   // exponent allowed
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);      // "true"/"false", any case

// "{0} of {1}" filled with the arguments; text with no arguments is left alone.
// "{{" and "}}" give one brace; "{0:N0}" and "{0,5}" take the argument as it is.
// A placeholder without an argument, or a stray brace, stays in the text.
std::string Format(std::string_view pattern, std::initializer_list<std::string> args);
std::string Format(std::string_view pattern, const std::vector<std::string>& args);
// The formatter run with no arguments at all: doubled braces become single ones.
std::string FormatNoArgs(std::string_view pattern);

// Upper case of ASCII and of the Latin-1 supplement and Cyrillic/Greek letters in
// UTF-8 text, independent of the locale.
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

} // namespace Numbers
} // namespace engine
