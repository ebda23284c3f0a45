/*
 * Checks the text and version helpers of TarvelFormatter with tables of inputs and exact results.
 * The functions are called statically and keep nothing between calls that a test relies on, so
 * there is no fixture. Bad input is expected to throw: std::invalid_argument for malformed
 * versions, std::out_of_range for numbers that do not fit.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/TarvelFormatter.h"

namespace {

TEST(TarvelFormatter, FormatNumberGroupsAndRoundsHalvesAwayFromZero) {
    struct Row {
        float value;
        const char* ending;
        const char* text;
    };
    // 2.5 gives 3, where rounding to even would give 2. -0.4 rounds to 0 and loses its sign, and
    // 999.5 gains a separator through the rounding. Zero shows as 0 with ##0 but as an empty text
    // with ###.
    const Row rows[] = {
        {1234.4f, "##0", "1,234"},   {0.0f, "##0", "0"},         {999.5f, "##0", "1,000"},
        {-999.5f, "##0", "-1,000"},  {-0.4f, "##0", "0"},        {2.5f, "##0", "3"},
        {1234567.0f, "##0", "1,234,567"}, {-12345.0f, "##0", "-12,345"}, {0.0f, "###", ""},
        {326.0f, "###", "326"},      {1500000.0f, "###", "1,500,000"},
    };
    for (const Row& r : rows) EXPECT_EQ(TarvelFormatter::FormatNumber(r.value, r.ending), r.text) << r.value;
}

TEST(TarvelFormatter, NumeralsFromZeroToTen) {
    // Zero has no numeral and gives an empty text, not an error; the range ends at 10 on one side
    // and 0 on the other.
    const char* expected[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(TarvelFormatter::GetNumeralText(i), expected[i]);
    EXPECT_THROW(TarvelFormatter::GetNumeralText(11), std::out_of_range);
    EXPECT_THROW(TarvelFormatter::GetNumeralText(-1), std::out_of_range);
}

TEST(TarvelFormatter, VersionNumberJoinsTheParts) {
    // The digits are joined and not weighted: 1, 12 and 3 become 1123. Numbers from versions with
    // different digit counts therefore cannot be ranked.
    EXPECT_EQ(TarvelFormatter::GetMajorAndMinorVersionAsNumber("1.12.3"), 1123);
    EXPECT_EQ(TarvelFormatter::GetMajorAndMinorVersionAsNumber("2.0.0"), 200);
    EXPECT_EQ(TarvelFormatter::GetMajorAndMinorVersionAsNumber("7"), 7);
    for (const char* bad : {"", "1.2b", "v1.2", " 1.2", "-1.2", "..."})
        EXPECT_THROW(TarvelFormatter::GetMajorAndMinorVersionAsNumber(bad), std::invalid_argument) << bad;
    // Well formed, but the joined 9999999999 is above 2147483647, the largest 32-bit int.
    EXPECT_THROW(TarvelFormatter::GetMajorAndMinorVersionAsNumber("99999.99999"), std::out_of_range);
}

TEST(TarvelFormatter, VersionsComparePartByPart) {
    // The joined numbers would rank 1.12.3 (1123) above 2.0.0 (200).
    EXPECT_LT(TarvelFormatter::CompareVersions("1.12.3", "2.0.0"), 0);
    // The second parts compare as numbers, 12 above 9; compared as text, 12 would come first.
    EXPECT_GT(TarvelFormatter::CompareVersions("1.12.3", "1.9.9"), 0);
    // A missing part counts as 0.
    EXPECT_EQ(TarvelFormatter::CompareVersions("1.2", "1.2.0"), 0);
    EXPECT_LT(TarvelFormatter::CompareVersions("1.2", "1.2.1"), 0);
    EXPECT_THROW(TarvelFormatter::CompareVersions("1.x", "1.0"), std::invalid_argument);
}

} // namespace
