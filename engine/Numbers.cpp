/*
 * Turns numbers into text and back without consulting a locale, fills brace placeholders and maps
 * letter case in UTF-8. Formatting a real first screens out NaN and infinity, then reduces the
 * value to decimal digits and an exponent, which either the general or the fixed-point layout
 * turns into text. Parsing trims the text, checks its shape by hand and only then lets from_chars
 * convert it, so forms that from_chars alone would accept or refuse don't leak through. The
 * functions share no mutable state.
 */
#include "engine/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cstring>
#include <limits>
#include <system_error>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace engine {
namespace Numbers {
namespace {

// A finite number as significant digits d0.d1d2... times 10^exponent.
struct Digits {
    bool negative = false;
    // The first digit stands before the decimal point: 1234.5 is "12345" with exponent 3.
    std::string digits;  // no trailing zeros, "0" for zero
    int exponent = 0;
};

// Reads the output of to_chars in scientific form ("-1.234500e+07").
Digits FromScientific(const char* first, const char* last) {
    Digits d;
    const char* p = first;
    if (p < last && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    }
    if (p < last) {
        ++p;  // 'e'
        int exponent = 0;
        bool negativeExponent = false;
        // The sign is taken off by hand because from_chars rejects a leading '+' on integers.
        if (p < last && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
        std::from_chars(p, last, exponent);
        d.exponent = negativeExponent ? -exponent : exponent;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.digits = "0";
    return d;
}

// With `significant` above 0 the value is rounded to that many digits; the precision passed is one
// less because scientific form has one digit before the point. With 0, to_chars picks the shortest
// digits that read back to the same T, so a float and a double of equal value can give different
// digits.
template <class T>
Digits ToDigits(T value, int significant) {
    char buffer[64];
    auto result = significant > 0
                      ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1)
                      : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return FromScientific(buffer, result.ptr);
}

// Has to run before ToDigits: FromScientific finds no digits in "inf" or "nan" and would turn them
// into a zero.
std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value > 0 ? "Infinity" : "-Infinity");
    return std::nullopt;
}

// The general ("G") layout: fixed notation for exponents from -5 (exclusive)
// up to `scientificFrom` (exclusive), scientific with at least two exponent digits otherwise.
std::string General(const Digits& d, int scientificFrom) {
    std::string out;
    if (d.negative) out.push_back('-');
    // The sign is already written at this point, so negative zero comes out as "-0" here, unlike
    // in the fixed-point text.
    if (d.digits == "0") {
        out.push_back('0');
        return out;
    }
    const int e = d.exponent;
    const int n = static_cast<int>(d.digits.size());
    // With `scientificFrom` 7, 1234567 (exponent 6) stays fixed and 12345678 becomes
    // "1.234568E+07". On the small side 0.00001 (exponent -5) is still written fixed.
    if (e >= scientificFrom || e < -5) {
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(e < 0 ? '-' : '+');
        const int magnitude = e < 0 ? -e : e;
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
    } else if (e >= 0) {
        // All digits lie before the point, so the places up to the units are filled with zeros:
        // "15" with exponent 3 becomes "1500".
        if (n <= e + 1) {
            out += d.digits;
            out.append(static_cast<size_t>(e + 1 - n), '0');
        } else {
            out.append(d.digits, 0, static_cast<size_t>(e + 1));
            out.push_back('.');
            out.append(d.digits, static_cast<size_t>(e + 1), std::string::npos);
        }
    } else {
        out += "0.";
        // An exponent of -1 needs no zero after the point; 0.05 has exponent -2 and gets one.
        out.append(static_cast<size_t>(-e - 1), '0');
        out += d.digits;
    }
    return out;
}

// Fixed-point digits of `value` with `decimals` decimals: the value is taken to
// 15 significant digits and then rounded half away from zero, as the game's
// runtime formats doubles. Returns the integer part and the fraction part.
void FixedParts(double value, int decimals, bool& negative, std::string& integerPart, std::string& fraction) {
    // Rounding to 15 digits first hides binary noise: 1.005 is stored slightly below its decimal
    // value, yet with two decimals it becomes "1.01".
    Digits d = ToDigits(value, 15);
    negative = d.negative;
    std::string digits = d.digits;
    int exponent = d.exponent;
    if (digits == "0") exponent = 0;
    // Digits kept: those before the decimal point plus `decimals`.
    const int keep = exponent + 1 + decimals;
    // Even the first digit lies beyond the rounding position, so the value is under a tenth of the
    // last kept place and can't round up.
    if (keep < 0) {
        digits = "0";
        exponent = 0;
    } else if (keep < static_cast<int>(digits.size())) {
        // Only the first dropped digit decides, which gives halves away from zero because the sign
        // is kept apart. `keep` may be 0 here: 0.05 with one decimal drops its only digit, '5',
        // and still rounds up to "0.1".
        const bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                // The carry ran off the front, so the number gains a digit. 9.99 with one decimal
                // goes from "99" to "00" to "100" with exponent 1, giving "10.0".
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
        // Nothing was kept and nothing rounded up, as with 0.004 at two decimals.
        if (digits.empty()) {
            digits = "0";
            exponent = 0;
        }
    }
    // Lay the digits out around the decimal point.
    integerPart.clear();
    fraction.clear();
    const int n = static_cast<int>(digits.size());
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) integerPart.push_back(i < n ? digits[static_cast<size_t>(i)] : '0');
        for (int i = exponent + 1; i < exponent + 1 + decimals; ++i)
            fraction.push_back(i < n ? digits[static_cast<size_t>(i)] : '0');
    } else {
        integerPart = "0";
        // digit i sits at decimal position (-exponent - 1 + i) after the point
        for (int pos = 0; pos < decimals; ++pos) {
            // For 0.05 (exponent -2) position 0 gives i = -1 and a '0', and position 1 gives i = 0
            // and the '5'.
            const int i = pos - (-exponent - 1);
            fraction.push_back(i >= 0 && i < n ? digits[static_cast<size_t>(i)] : '0');
        }
    }
    // Capping at size - 1 leaves one digit when the part is all zeros.
    integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size() - 1));
    const bool allZero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
    // Decided after rounding, so -0.004 with two decimals reads "0.00". GroupedNoZero relies on
    // this when it compares with "0".
    if (allZero) negative = false;
}

// Expects bare digits; a leading sign would be counted as a digit and could get a comma after it.
std::string GroupThousands(const std::string& integerPart) {
    std::string out;
    const size_t n = integerPart.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains: for "1234567" that is
        // before index 1 and index 4.
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(integerPart[i]);
    }
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Returns a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, which is enough for the fixed words it is compared with.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Checking every character after the sign rejects "--5", whose second minus from_chars would
    // otherwise accept once the first was removed.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Parse with the sign attached so the most negative value fits.
    std::string signedText = negative ? "-" : "";
    // A '+' is left out because from_chars doesn't take one.
    signedText.append(text);
    T value{};
    auto [ptr, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (ec != std::errc() || ptr != signedText.data() + signedText.size()) return std::nullopt;
    return value;
}

// The power of ten of the first significant digit of a validated unsigned
// decimal text ("0.001e2" -> -1); only its sign matters to the caller.
long long DecimalMagnitude(std::string_view body) {
    long long exponent = 0;
    const size_t e = body.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view x = body.substr(e + 1);
        bool negative = false;
        if (!x.empty() && (x.front() == '+' || x.front() == '-')) {
            negative = x.front() == '-';
            x.remove_prefix(1);
        }
        // Capped at each step so that a very long exponent can't overflow; the value stays large
        // enough to show its direction.
        for (char c : x) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1000000000LL);
        if (negative) exponent = -exponent;
        body = body.substr(0, e);
    }
    const size_t point = std::min(body.find('.'), body.size());
    const size_t first = body.find_first_of("123456789");
    if (first == std::string_view::npos) return -1;  // zero
    // Counts places from the point: "123.4" gives 2, while in "0.001" the 1 at index 4 is three
    // past the point at index 1 and gives -3.
    const long long position = first < point ? static_cast<long long>(point - first - 1)
                                             : -static_cast<long long>(first - point);
    return position + exponent;
}

// Decimal number text: sign, digits with an optional point (at least one digit),
// optional exponent. Also the invariant "NaN", "Infinity" and "-Infinity".
template <class T>
std::optional<T> ParseReal(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();
    if (EqualsIgnoreCase(text, "Infinity") || EqualsIgnoreCase(text, "+Infinity")) return std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(text, "-Infinity")) return -std::numeric_limits<T>::infinity();

    std::string_view body = text;
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Validate the shape, since from_chars also takes "inf", "nan" and hex-like forms.
    size_t i = 0, mantissaDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++mantissaDigits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++mantissaDigits;
    }
    // Rejects "", "+", "." and "e5", but "5." and ".5" pass because a digit on either side is
    // enough.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    // Leftover characters fail the whole text, so "1.5f" or "1,000" isn't read as its leading
    // part.
    if (i != body.size()) return std::nullopt;

    std::string signedText = negative ? "-" : "";
    signedText.append(body);
    // from_chars does not take a leading '+' in the exponent-free part, nor
    // ".5"-style text on every library; give it a leading zero.
    if (signedText.find('.') == (negative ? 1u : 0u)) signedText.insert(negative ? 1 : 0, "0");
    T value{};
    auto [ptr, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value,
                                     std::chars_format::general);
    if (ptr != signedText.data() + signedText.size()) return std::nullopt;
    // As a float, "1e-50" has magnitude -50 and becomes 0, while "1e50" returns empty. The sign
    // survives underflow, so "-1e-50" gives negative zero.
    if (ec == std::errc::result_out_of_range) {
        // Too small underflows to zero; too large is a failure. Tell them apart
        // by the decimal magnitude of the text.
        return DecimalMagnitude(body) < 0 ? std::optional<T>(negative ? -T(0) : T(0)) : std::nullopt;
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

// --- UTF-8 case mapping ---------------------------------------------------------

// Letters mapped one code point at a time by ICU's simple, locale-free case
// mapping (so "\xC3\x9F" stays itself and a Turkish locale changes nothing);
// malformed bytes are copied as they are.
template <class Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        // Moves i past the whole sequence and sets c negative when the bytes are malformed, so the
        // loop advances either way.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
            continue;
        }
        uint8_t encoded[U8_MAX_LENGTH];
        int32_t n = 0;
        UBool failed = false;
        // The mapped letter may need a different number of bytes, so it is encoded afresh: dotless
        // i (two bytes) becomes "I" (one byte) in upper case.
        U8_APPEND(encoded, n, U8_MAX_LENGTH, map(c), failed);
        if (failed) out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        else out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(n));
    }
    return out;
}

// Makes one pass from left to right. Inserted arguments aren't scanned again, so braces inside an
// argument come out as they are. With `count` 0 no index can match, and `args` may be null.
std::string FormatImpl(std::string_view pattern, const std::string* args, size_t count) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields the literal text "{0}".
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out.push_back('}');
            i += 2;
            continue;
        }
        if (c == '{') {
            const size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view inside = pattern.substr(i + 1, close - i - 1);
                // Whatever follows the first comma or colon is ignored when the index is read;
                // without either, `cut` is npos and the whole inside is used.
                const size_t cut = inside.find_first_of(",:");
                std::string_view indexText = Trim(inside.substr(0, cut));
                size_t index = 0;
                auto [ptr, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
                // The entire index text must be a number below `count`, so "{1x}" and "{name}"
                // fall through.
                if (!indexText.empty() && ec == std::errc() && ptr == indexText.data() + indexText.size() &&
                    index < count) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a failed placeholder only its '{' is copied here; the following characters are
        // then scanned as ordinary text.
        out.push_back(c);
        ++i;
    }
    return out;
}

} // namespace

std::string Grouped(double value) {
    if (auto special = NonFinite(value)) return *special;
    bool negative = false;
    std::string integerPart, fraction;
    FixedParts(value, 0, negative, integerPart, fraction);
    return (negative ? "-" : "") + GroupThousands(integerPart);
}

std::string GroupedNoZero(double value) {
    std::string text = Grouped(value);
    return text == "0" ? std::string() : text;
}

std::string Fixed(double value, int decimals) {
    if (auto special = NonFinite(value)) return *special;
    // Negative requests count as 0 decimals.
    decimals = std::clamp(decimals, 0, 99);
    bool negative = false;
    std::string integerPart, fraction;
    FixedParts(value, decimals, negative, integerPart, fraction);
    std::string out = negative ? "-" : "";
    out += integerPart;
    if (decimals > 0) {
        out.push_back('.');
        out += fraction;
    }
    return out;
}

std::string Padded(int64_t value, int width) {
    // Work in unsigned so the most negative value keeps all its digits.
    const bool negative = value < 0;
    // Subtracting from 0 in unsigned arithmetic wraps in a defined way, whereas negating INT64_MIN
    // as a signed value would overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // The width counts digits without the sign, so Padded(-5, 2) is "-05". Longer numbers are
    // never cut: Padded(123, 2) is "123".
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string Int(int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Float(float value) {
    if (auto special = NonFinite(value)) return *special;
    // The value stays a float here, so its digits come from the float overload of to_chars.
    return General(ToDigits(value, 7), 7);
}

std::string Double(double value) {
    if (auto special = NonFinite(value)) return *special;
    // Zero asks ToDigits for the shortest round-trip digits, so 0.1 + 0.2 gives
    // "0.30000000000000004"; Double15 rounds the same sum to "0.3".
    return General(ToDigits(value, 0), 15);
}

std::string Double15(double value) {
    if (auto special = NonFinite(value)) return *special;
    return General(ToDigits(value, 15), 15);
}

std::string Bool(bool value) { return value ? "True" : "False"; }

std::optional<int32_t> ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    // Only the two words are accepted; "1", "0" and "yes" return empty.
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::string Format(std::string_view pattern, std::initializer_list<std::string> args) {
    // Returning early skips the brace scan, so "{{x}}" keeps its doubled braces here, whereas
    // FormatNoArgs turns it into "{x}".
    if (args.size() == 0) return std::string(pattern);
    return FormatImpl(pattern, args.begin(), args.size());
}

std::string Format(std::string_view pattern, const std::vector<std::string>& args) {
    if (args.empty()) return std::string(pattern);
    return FormatImpl(pattern, args.data(), args.size());
}

std::string FormatNoArgs(std::string_view pattern) { return FormatImpl(pattern, nullptr, 0); }

// u_toupper maps one code point to one code point, so no letter expands into several.
std::string ToUpper(std::string_view utf8) { return MapCase(utf8, [](UChar32 c) { return u_toupper(c); }); }
std::string ToLower(std::string_view utf8) { return MapCase(utf8, [](UChar32 c) { return u_tolower(c); }); }

} // namespace Numbers
} // namespace engine
