/*
 * Pins down the engine's JSON layer: writers that build text, a parser that yields typed values,
 * and records whose Fields list drives both directions. Several tests parse what a writer made, so
 * number formatting and number reading have to agree. Failures show as return values and as log
 * entries, which is why a LogCapture is opened ahead of the calls whose entries it counts.
 * OfferItem sits inside Offer both directly and in a vector, so reading and writing a record must
 * recurse.
 */
#include "engine/Json.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::JsonArrayWriter;
using engine::JsonParseOptions;
using engine::JsonType;
using engine::JsonValue;
using engine::JsonWriter;
using engine::LogCapture;
using engine::LogLevel;
namespace Json = engine::Json;

namespace {

struct OfferItem {
    std::string type;
    int32_t amount = 0;
    bool operator==(const OfferItem&) const = default;
    static constexpr auto Fields() {
        return Json::Fields(Json::Field("type", &OfferItem::type), Json::Field("amount", &OfferItem::amount));
    }
};

// id, price, discount, active and notSaved start away from zero or empty, so a test can tell a
// kept default from a value that was cleared.
struct Offer {
    std::string id = "none";
    int32_t price = 10;
    int64_t big = 0;
    uint64_t ticks = 0;
    float discount = 0.5f;
    double rate = 0.0;
    bool active = true;
    OfferItem main;
    std::vector<OfferItem> items;
    std::vector<std::string> tags;
    std::vector<float> weights;
    int32_t notSaved = 99;   // not declared: never written or read
    // Compares every member, including notSaved, which JSON does not carry.
    bool operator==(const Offer&) const = default;
    // The order of this list is the order of the written text. A new member takes part in JSON
    // only once it is listed here, though the defaulted comparison covers it at once.
    static constexpr auto Fields() {
        return Json::Fields(Json::Field("id", &Offer::id), Json::Field("price", &Offer::price),
                            Json::Field("big", &Offer::big), Json::Field("ticks", &Offer::ticks),
                            Json::Field("discount", &Offer::discount), Json::Field("rate", &Offer::rate),
                            Json::Field("active", &Offer::active), Json::Field("main", &Offer::main),
                            Json::Field("items", &Offer::items), Json::Field("tags", &Offer::tags),
                            Json::Field("weights", &Offer::weights));
    }
};

class JsonTest : public ::testing::Test {
protected:
    // Keeps the expected errors out of the test output; a LogCapture still counts them.
    void SetUp() override { engine::Log::SetEcho(false); }
};

} // namespace

TEST_F(JsonTest, WriterKeepsOrderWithoutWhiteSpaceAndEscapes) {
    JsonArrayWriter list;
    list.Int(1).String("two").Object(JsonWriter().Bool("ok", false));
    JsonWriter w;
    // The string mixes characters that must be escaped (quote, backslash, newline, tab, 0x01) with
    // ones that pass unchanged: the slash and a two-byte UTF-8 character.
    w.String("zeta", "a\"b\\c\n\t\x01/\xC3\xA9")
        .Int("alpha", -42)
        .UInt("ticks", 18446744073709551615ull)
        .Float("f", 0.1f)
        .Float("whole", 3.0f)
        .Double("d", static_cast<double>(0.9f))
        .Float("nan", std::numeric_limits<float>::quiet_NaN())
        .Bool("b", true)
        .Null("n")
        .Raw("raw", " { \"x\" : [1, 2.5] } ")
        .Array("list", list);
    // 0.1f is written as 0.1, while 0.9f widened to double needs 0.8999999761581421 to read back
    // the same. A whole float keeps its ".0" so that it parses as Float again, NaN has no JSON
    // form and becomes null, and raw text loses its spaces.
    EXPECT_EQ(w.Text(),
              "{\"zeta\":\"a\\\"b\\\\c\\n\\t\\u0001/\xC3\xA9\",\"alpha\":-42,\"ticks\":18446744073709551615,"
              "\"f\":0.1,\"whole\":3.0,\"d\":0.8999999761581421,\"nan\":null,\"b\":true,\"n\":null,"
              "\"raw\":{\"x\":[1,2.5]},\"list\":[1,\"two\",{\"ok\":false}]}");
    EXPECT_EQ(JsonWriter().Text(), "{}");
}

TEST_F(JsonTest, WriterReplacesInvalidUtf8AndRefusesBadRawText) {
    LogCapture log;
    JsonWriter w;
    // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
    // The bad byte turns into U+FFFD (EF BF BD) and the broken raw text into null, so the output
    // stays valid JSON; together they log one error.
    w.String("s", "a\xFF" "b").Raw("r", "{broken");
    EXPECT_EQ(w.Text(), "{\"s\":\"a\xEF\xBF\xBD" "b\",\"r\":null}");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(JsonTest, ParserTellsTypesApartAndKeepsDocumentOrder) {
    // 1e2 has no decimal point, but the exponent alone makes it a Float, and Dump writes it back
    // as 100.0.
    auto parsed = Json::Parse(R"({"s":"1","i":1,"f":1.0,"e":1e2,"b":false,"n":null,"a":[1,"x"],"o":{"k":-3}})");
    ASSERT_TRUE(parsed) << parsed.error;
    const std::vector<std::pair<std::string, JsonType>> expected = {
        {"s", JsonType::String}, {"i", JsonType::Integer}, {"f", JsonType::Float}, {"e", JsonType::Float},
        {"b", JsonType::Bool},   {"n", JsonType::Null},    {"a", JsonType::Array}, {"o", JsonType::Object}};
    // Must stop the test on failure, as the loop below indexes Members by the expected count.
    ASSERT_EQ(parsed.value.Members().size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(parsed.value.Members()[k].key, expected[k].first);
        EXPECT_EQ(parsed.value.Members()[k].value.Type(), expected[k].second) << expected[k].first;
    }
    const JsonValue& v = parsed.value;
    EXPECT_EQ(v.Get("s").AsString(), "1");
    EXPECT_FALSE(v.Get("s").AsInt());          // a string is not a number
    EXPECT_FALSE(v.Get("i").AsString());       // a number is not a string
    EXPECT_EQ(v.Get("i").AsInt(), 1);
    EXPECT_FALSE(v.Get("f").AsInt());          // 1.0 is a float number
    EXPECT_EQ(v.Get("f").AsFloat(), 1.0f);
    EXPECT_EQ(v.Get("e").AsDouble(), 100.0);
    EXPECT_EQ(v.Get("b").AsBool(), false);
    EXPECT_EQ(v.Get("a").Items().size(), 2u);
    EXPECT_EQ(v.Get("o").Get("k").AsInt(), -3);
    EXPECT_TRUE(v.Get("missing").IsNull());
    // Get gives null for a missing key, just as for a stored null, so Has is the way to ask
    // whether the key exists.
    EXPECT_FALSE(v.Has("missing"));
    EXPECT_EQ(v.Get("o").ToText(), "{\"k\":-3}");
    // A string's text is its bare characters without quotes, whereas an object's text is its JSON.
    EXPECT_EQ(v.Get("s").ToText(), "1");
    EXPECT_EQ(v.Dump(), R"({"s":"1","i":1,"f":1.0,"e":100.0,"b":false,"n":null,"a":[1,"x"],"o":{"k":-3}})");
}

TEST_F(JsonTest, IntegerReadsCheckTheirRange) {
    // The numbers sit on and just past the limits: 2147483647 is the largest int32, the next two
    // lie one beyond either end, and 18446744073709551615 is the largest uint64. A read that does
    // not fit gives no value instead of wrapping or clamping, so -1 has no unsigned reading.
    auto parsed = Json::Parse(R"([2147483647, 2147483648, -2147483649, 18446744073709551615, -1])");
    ASSERT_TRUE(parsed);
    const auto& items = parsed.value.Items();
    EXPECT_EQ(items[0].AsInt(), 2147483647);
    EXPECT_FALSE(items[1].AsInt());
    EXPECT_EQ(items[1].AsInt64(), 2147483648ll);
    EXPECT_FALSE(items[2].AsInt());
    EXPECT_FALSE(items[3].AsInt64());
    EXPECT_EQ(items[3].AsUInt64(), 18446744073709551615ull);
    EXPECT_FALSE(items[4].AsUInt64());
}

TEST_F(JsonTest, MalformedTextIsAReportedErrorNeverAThrow) {
    // A thousand arrays opened and none closed: the parser has to survive the depth and still
    // return a failure.
    const std::string deep(1000, '[');
    // Two of these fail on content rather than grammar: the byte FF is not valid UTF-8, and 1e999
    // is beyond the range of a double.
    const char* cases[] = {"", "   ", "{", "{\"a\":}", "{\"a\":1,}", "[1 2]", "{'a':1}", "{\"a\":1} x",
                           "{\"a\":\"\xFF\"}", "NaN", "{\"a\":1e999}", "\"unterminated", "{\"a\" 1}"};
    for (const char* text : cases) {
        // A fresh capture for each text, so an entry from an earlier case cannot satisfy the check
        // on the source name.
        LogCapture log;
        JsonParseOptions options;
        options.source = "test text";
        engine::JsonParseResult parsed;
        EXPECT_NO_THROW(parsed = Json::Parse(text, options)) << text;
        EXPECT_FALSE(parsed.ok) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
        EXPECT_TRUE(parsed.value.IsNull()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "test text")) << text;
    }
    EXPECT_FALSE(Json::Parse(deep));
    JsonParseOptions quiet;
    // Turns off the log entry only; the result still reports the failure.
    quiet.logErrors = false;
    LogCapture log;
    EXPECT_FALSE(Json::Parse("{", quiet));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(JsonTest, DuplicateKeysAreAnErrorUnlessKept) {
    const char* text = R"({"grade":"bronze","x":{"a":1,"a":2},"grade":"gold"})";
    auto strict = Json::Parse(text);
    EXPECT_FALSE(strict);
    EXPECT_NE(strict.error.find("duplicate"), std::string::npos);

    JsonParseOptions keep;
    keep.allowDuplicateKeys = true;
    auto kept = Json::Parse(text, keep);
    ASSERT_TRUE(kept) << kept.error;
    // grade counts twice and x once. Members keeps both grades in document order, while Get picks
    // the later one.
    ASSERT_EQ(kept.value.Members().size(), 3u);
    EXPECT_EQ(kept.value.Members()[0].value.AsString(), "bronze");
    EXPECT_EQ(kept.value.Get("grade").AsString(), "gold");   // the last one
    EXPECT_EQ(kept.value.Get("x").Members().size(), 2u);
    // The same key in sibling objects is no duplicate.
    EXPECT_TRUE(Json::Parse(R"([{"a":1},{"a":2}])"));
}

TEST_F(JsonTest, ParseObjectRefusesOtherValues) {
    LogCapture log;
    // Valid JSON is not enough here: the array and the string are refused, with one logged error
    // each.
    EXPECT_FALSE(Json::ParseObject("[1]"));
    EXPECT_FALSE(Json::ParseObject("\"text\""));
    EXPECT_TRUE(Json::ParseObject("{}"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(JsonTest, RecordWritesDeclaredFieldsInOrderAndRoundTrips) {
    Offer offer;
    offer.id = "pack_\"1\"";
    offer.price = -7;
    // This is 2^53 + 1 negated, which a double cannot hold, and the ticks value is above the
    // largest int64. Both survive only if integers pass through neither floating point nor a
    // signed type.
    offer.big = -9007199254740993ll;
    offer.ticks = 0x8000000000000001ull;
    offer.discount = 0.1f;
    offer.rate = 1.0 / 3.0;
    offer.active = false;
    offer.main = {"gems", 50};
    offer.items = {{"gold", 1000}, {"potion", 2}};
    offer.tags = {"a", ""};
    offer.weights = {0.25f, 16777216.0f};
    // Differs from the default 99, so the 99 found after reading shows that the text did not carry
    // it.
    offer.notSaved = 5;

    std::string text = Json::ToJson(offer);
    EXPECT_EQ(text,
              "{\"id\":\"pack_\\\"1\\\"\",\"price\":-7,\"big\":-9007199254740993,\"ticks\":9223372036854775809,"
              "\"discount\":0.1,\"rate\":0.3333333333333333,\"active\":false,\"main\":{\"type\":\"gems\",\"amount\":50},"
              "\"items\":[{\"type\":\"gold\",\"amount\":1000},{\"type\":\"potion\",\"amount\":2}],\"tags\":[\"a\",\"\"],"
              "\"weights\":[0.25,16777216.0]}");

    Offer read;
    ASSERT_TRUE(Json::FromJson(text, read));
    EXPECT_EQ(read.notSaved, 99);
    // Copied by hand because the comparison on the next line includes it.
    read.notSaved = offer.notSaved;
    EXPECT_EQ(read, offer);
}

TEST_F(JsonTest, MissingMembersKeepTheFreshValuesAndUnknownOnesAreIgnored) {
    LogCapture log;
    Offer read;
    // main is given only in part: amount becomes 4 while type keeps its empty default.
    ASSERT_TRUE(Json::FromJson(R"({"price":3,"unknown":[1,2],"main":{"amount":4}})", read));
    EXPECT_EQ(read.price, 3);
    EXPECT_EQ(read.id, "none");
    EXPECT_EQ(read.discount, 0.5f);
    EXPECT_TRUE(read.active);
    EXPECT_EQ(read.main, (OfferItem{"", 4}));
    EXPECT_TRUE(read.items.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A whole number fills a float field.
    ASSERT_TRUE(Json::FromJson(R"({"discount":2})", read));
    EXPECT_EQ(read.discount, 2.0f);
}

TEST_F(JsonTest, WrongTypedMemberLeavesTheRecordUntouched) {
    // Each bad member comes after good ones, so a half-applied read would show.
    const char* cases[] = {
        R"({"id":"x","price":"5"})",
        R"({"id":"x","price":1.5})",
        R"({"id":"x","price":2147483648})",
        R"({"id":"x","ticks":-1})",
        R"({"id":"x","active":1})",
        R"({"id":"x","discount":"0.5"})",
        R"({"id":"x","main":[]})",
        R"({"id":"x","main":{"type":"gems","amount":null}})",
        R"({"id":"x","items":[{"type":"a"},{"type":7}]})",
        R"({"id":"x","tags":"a"})",
        R"({"id":7})",
        R"([1,2])",
    };
    // No value is bent to fit: 1.5 is not cut to 1, 2147483648 does not wrap, and 1 is not taken
    // as true. A fault deep inside main or items rejects the whole record too.
    for (const char* text : cases) {
        LogCapture log;
        Offer read;
        // Values other than the defaults, so a failed read that reset the record would show as
        // well.
        read.price = 11;
        read.items = {{"kept", 1}};
        std::string error;
        EXPECT_FALSE(Json::FromJson(text, read, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(read.id, "none") << text;
        EXPECT_EQ(read.price, 11) << text;
        EXPECT_EQ(read.items, (std::vector<OfferItem>{{"kept", 1}})) << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
    }
}

TEST_F(JsonTest, EmptyTextGivesNoRecordQuietlyAndMalformedTextIsLogged) {
    Offer read;
    read.price = 4;
    {
        LogCapture log;
        // Blank text counts as no record at all and stays out of the log, although Json::Parse
        // reports the same kind of text as an error.
        EXPECT_FALSE(Json::FromJson("", read));
        EXPECT_FALSE(Json::FromJson(" \n", read));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    LogCapture log;
    EXPECT_FALSE(Json::FromJson(R"({"price":5,)", read));
    EXPECT_EQ(read.price, 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(JsonTest, FloatsAndDoublesRoundTripExactly) {
    // Includes the largest finite float, the smallest subnormal one and negative zero.
    const float floats[] = {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1.4e-45f, -0.0f, 123456.79f};
    for (float f : floats) {
        auto parsed = Json::Parse(JsonWriter().Float("v", f).Text());
        ASSERT_TRUE(parsed);
        float back = *parsed.value.Get("v").AsFloat();
        // -0.0f compares equal to 0.0f, so a lost sign would slip through the equality check
        // alone.
        EXPECT_EQ(std::signbit(back), std::signbit(f));
        EXPECT_EQ(back, f);
    }
    // 5e-324 is the smallest subnormal double; 1e300 is far outside the range of a float.
    const double doubles[] = {0.1, 1e300, 5e-324, 1234567890.5};
    for (double d : doubles) {
        auto parsed = Json::Parse(JsonWriter().Double("v", d).Text());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed.value.Get("v").AsDouble(), d);
    }
}
