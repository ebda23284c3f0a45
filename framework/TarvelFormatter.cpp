/*
 * Turns numbers into display text and reads dotted version strings. Both version functions go
 * through SplitVersion, so they reject the same characters; one then joins the parts, the other
 * compares them pairwise. Bad input throws, except an unknown number ending, which is logged and
 * formatted as the default.
 */
#include "framework/TarvelFormatter.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/Numbers.h"
#include "framework/LogHelper.h"

namespace {

// Gives one part more than there are dots, empty ones included: "1..2" becomes "1", "", "2", and
// "" becomes a single empty part. A sign, space or letter throws.
std::vector<std::string> SplitVersion(const std::string& version) {
    std::vector<std::string> parts(1);
    for (char c : version) {
        if (c == '.') parts.emplace_back();
        else if (c >= '0' && c <= '9') parts.back() += c;
        else throw std::invalid_argument("'" + version + "' is not a version number");
    }
    return parts;
}

int64_t PartValue(const std::string& part, const std::string& version) {
    // An empty part counts as 0, so "1." compares equal to "1.0".
    if (part.empty()) return 0;
    auto v = engine::Numbers::ParseInt64(part);
    if (!v) throw std::out_of_range("'" + version + "' has a part too large to compare");
    return *v;
}

} // namespace

std::string TarvelFormatter::FormatNumber(float value, const std::string& endFormat) {
    if (endFormat == "###") return engine::Numbers::GroupedNoZero(value);
    if (endFormat != "##0") LogHelper::LogWarning("number ending '" + endFormat + "' is read as ##0");
    return engine::Numbers::Grouped(value);
}

std::string TarvelFormatter::GetNumeralText(int numberSource) {
    static const std::array<const char*, 11> numerals = {"",  "I",   "II",   "III", "IV", "V",
                                                         "VI", "VII", "VIII", "IX",  "X"};
    if (numberSource < 0 || numberSource >= static_cast<int>(numerals.size()))
        throw std::out_of_range("no numeral for " + std::to_string(numberSource));
    return numerals[static_cast<size_t>(numberSource)];
}

int TarvelFormatter::GetMajorAndMinorVersionAsNumber(const std::string& version) {
    std::string joined;
    // Different versions can join to the same number: "1.12" and "11.2" both give 112.
    for (const std::string& part : SplitVersion(version)) joined += part;
    // Text of dots alone passes SplitVersion but leaves no digits to read.
    if (joined.empty()) throw std::invalid_argument("'" + version + "' is not a version number");
    auto number = engine::Numbers::ParseInt(joined);
    if (!number) throw std::out_of_range("'" + version + "' is too large for a version number");
    return *number;
}

int TarvelFormatter::CompareVersions(const std::string& a, const std::string& b) {
    std::vector<std::string> pa = SplitVersion(a), pb = SplitVersion(b);
    const size_t n = std::max(pa.size(), pb.size());
    // The first differing part decides: for "1.9" and "1.12.3", 1 equals 1, then 9 < 12 gives -1
    // and the 3 is never converted. "2" and "2.0.0" run to the end and give 0.
    for (size_t i = 0; i < n; ++i) {
        int64_t x = i < pa.size() ? PartValue(pa[i], a) : 0;
        int64_t y = i < pb.size() ? PartValue(pb[i], b) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
