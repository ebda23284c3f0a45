/*
 * Pins down exact results for conversions between floating point and integers and between numbers
 * and text, mostly as tables of input and expected output run through one loop. FloatToInt and the
 * rounding helpers give INT32_MIN for what does not fit, while the saturating family holds at the
 * nearer end and turns NaN into 0. The text side covers writing, parsing, placeholder filling and
 * case mapping; parsers return an empty optional for text they refuse. The tests share no state.
 */
#include "engine/Numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace engine;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

// Fractions are cut toward zero, so -2.9 gives -2. INT32_MIN is both a real result, for
// -2147483648.0, and the answer for NaN and overflow, so a caller cannot tell them apart from the
// result alone.
TEST(FloatToInt, DefinedResultsOutsideTheIntRange) {
    // The field is a double, so a literal with an f suffix is rounded to float first and then
    // widened unchanged; that is how 2147483647.0f arrives as 2147483648.
    struct Case { double value; int32_t expected; };
    const Case cases[] = {
        {kNaN, INT32_MIN},
        {kInf, INT32_MIN},          // the formulas were balanced against this
        {-kInf, INT32_MIN},
        {2147483648.0, INT32_MIN},
        {2147483647.0f, INT32_MIN}, // rounds to 2^31 as a float
        {2147483647.0, 2147483647},
        {2147483520.0f, 2147483520},
        {-2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {2.9, 2},
        {-2.9, -2},
        {0.99999994f, 0},
        {-0.5, 0},
        {326.69999, 326},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToInt(c.value), c.expected) << c.value;
}

TEST(SaturateToInt, HoldsOutsideNumbersAtTheEndsOfTheIntRange) {
    struct Case { double value; int32_t expected; };
    const Case cases[] = {
        {kNaN, 0},
        {kInf, INT32_MAX},
        {-kInf, INT32_MIN},
        {2147483648.0, INT32_MAX},
        {2147483647.0f, INT32_MAX},  // 2^31 as a float
        {1e30, INT32_MAX},
        {-1e30, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {2147483520.0f, 2147483520},
        {2.9, 2},
        {-2.9, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturateToInt(c.value), c.expected) << c.value;
    // Halves go to the even neighbour here too, so 2.5 gives 2 and not 3.
    EXPECT_EQ(SaturatingRoundToInt(2.5f), 2);
    EXPECT_EQ(SaturatingRoundToInt(5e9f), INT32_MAX);
}

// A double cannot hold INT64_MAX itself, so the upper limit has to be tested against 2^63.
// Likewise 9007199254740993.0 is 2^53 + 1, which the literal already rounds to the even neighbour
// ending in 992.
TEST(SaturateToInt, SixtyFourBitsHoldAtTheirEndsToo) {
    struct Case { double value; int64_t expected; };
    const Case cases[] = {
        {kNaN, 0},
        {kInf, INT64_MAX},
        {-kInf, INT64_MIN},
        {9223372036854775808.0, INT64_MAX},   // 2^63, the first double past the range
        {1.70009e19, INT64_MAX},
        {-1e300, INT64_MIN},
        {9007199254740993.0, 9007199254740992},
        {1767225600.75, 1767225600},
        {-2.9, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturateToInt64(c.value), c.expected) << c.value;
}

// The exact result decides the end, not the signs of the operands alone: INT32_MIN * -1 is +2^31
// and stops at INT32_MAX, though INT32_MIN + -1 stops at INT32_MIN. 65536 * 65536 is 2^32, whose
// low 32 bits are all zero, so a check made after wrapping would see a harmless 0.
TEST(SaturateToInt, IntArithmeticStopsAtTheEnds) {
    struct Case { int32_t a, b, sum, product; };
    const Case cases[] = {
        {3, 4, 7, 12},
        {INT32_MAX, 1, INT32_MAX, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN, INT32_MAX},
        {INT32_MIN, 3, INT32_MIN + 3, INT32_MIN},
        {-5, 2000000000, 1999999995, INT32_MIN},
        {65536, 65536, 131072, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(FloatToInt, RoundingHelpers) {
    EXPECT_EQ(RoundToInt(2.5f), 2);   // half to even
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    // The nearest float to this literal is still slightly above 10, so the ceiling is 11.
    EXPECT_EQ(CeilToInt(10.000001f), 11);
    EXPECT_EQ(CeilToInt(kInf), INT32_MIN);
}

// Rounding comes before grouping, so 999.5 becomes 1000 and gains a comma. A negative value that
// rounds to zero loses its sign: -0.4 gives "0", not "-0".
TEST(Numbers, GroupedRoundsHalvesAwayFromZero) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"},
        {2147483647, "2,147,483,647"}, {1e12, "1,000,000,000,000"},
        {0.5, "1"}, {1.5, "2"}, {2.5, "3"}, {0.49, "0"}, {12.9f, "13"}, {999.5, "1,000"},
        {-2.5, "-3"}, {-1234.5, "-1,235"}, {-999999.6, "-1,000,000"},
        {-0.4, "0"}, {-0.0, "0"}, {0.49999999999999994, "1"},  // 15 digits first, then halves
        {kNaN, "NaN"}, {kInf, "Infinity"}, {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(Numbers::Grouped(c.value), c.text) << c.value;
    // The test for zero is made on the rounded value, so 0.4 gives empty text although it is not
    // zero itself.
    EXPECT_EQ(Numbers::GroupedNoZero(0.4), "");
    EXPECT_EQ(Numbers::GroupedNoZero(326), "326");
    EXPECT_EQ(Numbers::GroupedNoZero(1185601), "1,185,601");
}

// The double nearest to 9.995 lies just below it, so rounding its exact binary value would give
// 9.99; the expected 10.00 needs the decimal digits to be settled first. The sign goes when no
// digit is left, as with -0.001, and large values are written out in full without an exponent.
TEST(Numbers, FixedDecimals) {
    struct Case { double value; int decimals; const char* text; };
    const Case cases[] = {
        {33.333332f, 2, "33.33"}, {66.666664f, 2, "66.67"}, {100, 2, "100.00"}, {0, 2, "0.00"},
        {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {-0.001, 2, "0.00"}, {9.995, 2, "10.00"},
        {1234.5678, 0, "1235"}, {1234.5678, 1, "1234.6"}, {0.0001234, 5, "0.00012"}, {1e-20, 2, "0.00"},
        {123456789012.345, 1, "123456789012.3"}, {5, 3, "5.000"}, {1e20, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Numbers::Fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(Numbers, PaddedAndInt) {
    EXPECT_EQ(Numbers::Padded(5, 2), "05");
    EXPECT_EQ(Numbers::Padded(0, 2), "00");
    EXPECT_EQ(Numbers::Padded(12, 2), "12");
    EXPECT_EQ(Numbers::Padded(123, 2), "123");
    // The width counts digits only; the minus sign comes on top of it.
    EXPECT_EQ(Numbers::Padded(-5, 2), "-05");
    // The magnitude of INT64_MIN does not fit an int64_t, so plain negation before writing the
    // digits would overflow.
    EXPECT_EQ(Numbers::Padded(INT64_MIN, 1), "-9223372036854775808");
    EXPECT_EQ(Numbers::Int(-12), "-12");
    EXPECT_EQ(Numbers::Int(INT64_MAX), "9223372036854775807");
    EXPECT_EQ(Numbers::Bool(true), "True");
    EXPECT_EQ(Numbers::Bool(false), "False");
}

// Plain notation holds from 0.00001 up to 9999999; beyond either end the text takes an exponent of
// at least two digits. 12345678 has eight digits, so it is rounded to seven and becomes
// 1.234568E+07. Unlike Grouped, negative zero keeps its sign here.
TEST(Numbers, FloatGeneralTextHasSevenSignificantDigits) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {0.1f, "0.1"}, {1.5f, "1.5"}, {0.5f, "0.5"}, {12.9f, "12.9"}, {-2.5f, "-2.5"}, {0.9f, "0.9"},
        {33.333332f, "33.33333"}, {123456.7f, "123456.7"}, {1234567.0f, "1234567"}, {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"}, {20000000.0f, "2E+07"}, {10000000.0f, "1E+07"},
        {0.0001f, "0.0001"}, {0.00012345f, "0.00012345"}, {1e-5f, "0.00001"}, {1e-6f, "1E-06"},
        {1.5e-7f, "1.5E-07"}, {1e38f, "1E+38"}, {FLT_MAX, "3.402823E+38"}, {1.401298e-45f, "1.401298E-45"},
        {0.0f, "0"}, {-0.0f, "-0"}, {kNaN, "NaN"}, {kInf, "Infinity"}, {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(Numbers::Float(c.value), c.text) << c.text;
}

TEST(Numbers, DoubleText) {
    // Widening keeps the float's error, which the longer text then shows: 0.9f is not 0.9 as a
    // double.
    const double widened = static_cast<double>(0.9f);
    EXPECT_EQ(Numbers::Double(widened), "0.8999999761581421");
    EXPECT_EQ(Numbers::Double15(widened), "0.899999976158142");
    EXPECT_EQ(Numbers::Double(1234567890.5), "1234567890.5");
    EXPECT_EQ(Numbers::Double(1700000000.125), "1700000000.125");
    EXPECT_EQ(Numbers::Double(0.1), "0.1");
    EXPECT_EQ(Numbers::Double(1e14), "100000000000000");
    // The switch to an exponent comes at 1e15 for doubles, against 1e7 for floats.
    EXPECT_EQ(Numbers::Double(1e15), "1E+15");
    EXPECT_EQ(Numbers::Double(1e-5), "0.00001");
    EXPECT_EQ(Numbers::Double(1e-6), "1E-06");
    EXPECT_EQ(Numbers::Double(-1.5e300), "-1.5E+300");
    // Fifteen digits hide the error of the sum, so this text reads back as a different double;
    // Double writes the 17 digits needed to keep it.
    EXPECT_EQ(Numbers::Double15(0.1 + 0.2), "0.3");
    EXPECT_EQ(Numbers::Double(0.1 + 0.2), "0.30000000000000004");
}

TEST(Numbers, DoubleTextReadsBackExactly) {
    // Stored timestamps must survive text and back.
    double value = 1.0e-7;
    for (int i = 0; i < 400; ++i) {
        // Grows from about 0.0123 to about 1.6e53 over the 400 rounds, so both plain and exponent
        // forms are read back.
        value = value * 1.37 + 0.0123;
        auto back = Numbers::ParseDouble(Numbers::Double(value));
        // Must stop the test here, since reading an empty optional on the next line is undefined.
        ASSERT_TRUE(back.has_value()) << Numbers::Double(value);
        EXPECT_EQ(*back, value) << Numbers::Double(value);
    }
    for (float f : {0.5f, 20000000.0f, 123456.7f, 1e-6f, 3.3333333f}) {
        auto back = Numbers::ParseFloat(Numbers::Float(f));
        ASSERT_TRUE(back.has_value());
        // Seven digits do not always identify a float: 3.3333333f is written as 3.333333. The
        // error stays within half a unit of the seventh digit, hence a relative tolerance instead
        // of equality.
        EXPECT_NEAR(*back, f, std::fabs(f) * 1e-6f);
    }
}

// Blanks are allowed around the number but not within it, and the whole text must be used up. A
// value out of range is refused, not held at the end as SaturateToInt would do.
TEST(Numbers, ParseInt) {
    struct Case { const char* text; std::optional<int32_t> expected; };
    const Case cases[] = {
        {"42", 42}, {" 42 ", 42}, {"\t-7\n", -7}, {"+7", 7}, {"007", 7},
        {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt}, {"1,000", std::nullopt}, {"12a", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {"1.0", std::nullopt}, {"0x10", std::nullopt}, {"1 2", std::nullopt}, {"--1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Numbers::ParseInt(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(Numbers::ParseInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(Numbers::ParseInt64("9223372036854775808"), std::nullopt);
}

// The two ends differ: 1e-50 is too small and reads as 0, while 1e40 is too large and is refused.
// Infinity is accepted only as the full word that Float writes, not as "inf". A digit may be
// missing on one side of the point but not on both.
TEST(Numbers, ParseFloat) {
    struct Case { const char* text; std::optional<float> expected; };
    const Case cases[] = {
        {"0.5", 0.5f}, {" -1.5e3 ", -1500.0f}, {"2E+07", 2e7f}, {"1E-06", 1e-6f}, {".5", 0.5f}, {"5.", 5.0f},
        {"+3", 3.0f}, {"3.4028235E+38", FLT_MAX}, {"1.401298E-45", 1.401298e-45f}, {"1e-50", 0.0f},
        {"1,5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {".", std::nullopt},
        {"1e", std::nullopt}, {"inf", std::nullopt}, {"0x1p3", std::nullopt}, {"1e40", std::nullopt},
        {"Infinity", kInf}, {"-Infinity", -kInf},
    };
    for (const Case& c : cases) EXPECT_EQ(Numbers::ParseFloat(c.text), c.expected) << '"' << c.text << '"';
    // NaN is unequal to itself, so it cannot be a row of the table above.
    auto nan = Numbers::ParseFloat("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(Numbers::ParseDouble("0.8999999761581421"), static_cast<double>(0.9f));
    EXPECT_EQ(Numbers::ParseDouble("1e400"), std::nullopt);
    // Since -0.0 == 0.0, this shows that the value underflows to zero but does not check its sign.
    EXPECT_EQ(Numbers::ParseDouble("-1e-400"), -0.0);
}

// Case and surrounding blanks are ignored, but only the two words count; numbers and other words
// give an empty optional, not false.
TEST(Numbers, ParseBool) {
    EXPECT_EQ(Numbers::ParseBool("True"), true);
    EXPECT_EQ(Numbers::ParseBool(" FALSE "), false);
    EXPECT_EQ(Numbers::ParseBool("tRuE"), true);
    EXPECT_EQ(Numbers::ParseBool("1"), std::nullopt);
    EXPECT_EQ(Numbers::ParseBool("yes"), std::nullopt);
    EXPECT_EQ(Numbers::ParseBool(""), std::nullopt);
}

TEST(Numbers, Format) {
    EXPECT_EQ(Numbers::Format("{0} of {1}", {"3", "5"}), "3 of 5");
    EXPECT_EQ(Numbers::Format("{1}-{0}-{1}", {"a", "b"}), "b-a-b");
    // Arguments are already text, so what follows the index in a placeholder is skipped: N0
    // formats nothing and the width 4 adds no padding.
    EXPECT_EQ(Numbers::Format("+{0:N0}% for {0,4}s", {"25"}), "+25% for 25s");
    EXPECT_EQ(Numbers::Format("{{0}} {0}", {"x"}), "{0} x");
    // A placeholder without a matching argument and a brace that is not closed stay as they are.
    EXPECT_EQ(Numbers::Format("{2} and {", {"a", "b"}), "{2} and {");
    EXPECT_EQ(Numbers::Format("{0}", {}), "{0}");
    // With an empty argument list the text comes back untouched, doubled braces included;
    // FormatNoArgs below is the call that halves them.
    EXPECT_EQ(Numbers::Format("{{kept}}", {}), "{{kept}}");
    EXPECT_EQ(Numbers::Format("{0}", std::vector<std::string>{"v"}), "v");
    EXPECT_EQ(Numbers::FormatNoArgs("a{{b}}c"), "a{b}c");
    EXPECT_EQ(Numbers::FormatNoArgs("wave_{0}"), "wave_{0}");
}

// Works on UTF-8 text, and the result may differ in length: the last letter of the ğı row shrinks
// from two bytes to one. Literals are split, as before the "e" of the second row, because a hex
// escape would otherwise swallow following characters that are hex digits.
TEST(Numbers, CaseMappingIgnoresTheLocale) {
    struct Case { const char* text; const char* upper; };
    const Case cases[] = {
        {"abc xyz 123", "ABC XYZ 123"}, {"\xC3\xA9\xC3\xA0\xC3\xBC\xC3\xB1\xC3\xA7", "\xC3\x89\xC3\x80\xC3\x9C\xC3\x91\xC3\x87"},
        {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"}, {"\xC3\xBF", "\xC5\xB8"},
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},  // привет
        {"\xD1\x91\xD0\xB6", "\xD0\x81\xD0\x96"},                                   // ёж
        {"\xCE\xB1\xCE\xB2\xCE\xB3 \xCF\x82", "\xCE\x91\xCE\x92\xCE\x93 \xCE\xA3"},  // αβγ ς
        {"\xCE\xAC", "\xCE\x86"},                                                   // ά
        {"\xC5\x82\xC3\xB3\x64\xC5\xBA", "\xC5\x81\xC3\x93\x44\xC5\xB9"},           // łódź
        {"\xC4\x9F\xC4\xB1", "\xC4\x9EI"},                                          // ğı
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},                   // CJK unchanged
        {"a\xFF" "b\xC3", "A\xFF" "B\xC3"},                                         // malformed bytes kept
    };
    for (const Case& c : cases) EXPECT_EQ(Numbers::ToUpper(c.text), c.upper) << c.text;
    EXPECT_EQ(Numbers::ToLower("\xC3\x89" "COLE"), "\xC3\xA9" "cole");
    EXPECT_EQ(Numbers::ToLower("\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"), "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    // Going up and back need not restore the text: CF 82 was raised to CE A3 above, but CE A3
    // comes down as CF 83.
    EXPECT_EQ(Numbers::ToLower("\xCE\xA3\xCE\x86"), "\xCF\x83\xCE\xAC");
}
