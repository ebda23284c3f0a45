/*
 * Checks number formatting by pattern: rounding, optional and required digits, grouping and the
 * values that are not finite.
 */
#include "framework/NumberPattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberPattern, CustomPatterns) {
    struct Case {
        float value;
        const char* pattern;
        const char* expected;
    };
    // A 0 place always prints a digit and a # place only when it is needed, so 20 gives 20.0 with
    // ##0.0, while 0 gives an empty text when all places are #. Rounding comes before grouping:
    // 999.96 to one place is 1000.0, printed as 1,000.
    const Case cases[] = {
        {0.004f * 100.0f, "###,###,##0.##", "0.4"}, // seven digits first: not 0.40000001
        {0.02f * 3.0f * 100.0f, "###,###,##0.##", "6"},
        {2.25f, "###,###,##0.#", "2.3"}, // halves away from zero
        {-2.25f, "###,###,##0.#", "-2.3"},
        {19.512195f, "###,###,##0.0", "19.5"},
        {20.0f, "###,###,##0.0", "20.0"},
        {1234567.0f, "###,###,##0", "1,234,567"},
        {999.96f, "###,###,##0.#", "1,000"},
        {0.0f, "###,###,##0", "0"},
        {0.0f, "###,###,###", ""},
        {0.5f, "###,###,###.#", ".5"},
        {4.84f, "###,###,###.##", "4.84"},
        {4.0f, "###,###,###.##", "4"},
        {1499.5f, "##0", "1500"}, // no grouping without a comma
        {-0.04f, "##0.0", "0.0"}, // no sign on a zero
        {0.000123f, "##0.####", "0.0001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberPattern::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
    // Not a number and infinity are written as words, and the pattern has no effect on them.
    EXPECT_EQ(NumberPattern::Format(std::numeric_limits<float>::quiet_NaN(), "##0"), "NaN");
    EXPECT_EQ(NumberPattern::Format(-std::numeric_limits<float>::infinity(), "##0"), "-Infinity");
}

} // namespace
