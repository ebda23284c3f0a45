/*
 * Pins how the local and remote storages turn JSON values into integers, floats, strings and
 * booleans. The TryGet calls return an empty result and log an error when a key is missing or its
 * value does not convert, and the message prefix tells the two storages apart. The plain getters,
 * checked on the local storage, give zero or an empty string instead.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "state/RemoteConfigLocalData.h"
#include "state/RemoteConfigRemoteData.h"

namespace {

// Each key is one conversion case. For example, bad ends in the letter O, big exceeds the 32-bit
// integer range, and T has mixed case.
const char* kLocal = R"({"i":7,"neg":-3,"f":"0.25","txt":"hello","yes":true,"no":false,"num":"12","bad":"12O",
                        "big":99999999999,"frac":1.5,"obj":{"a":1},"arr":[1,2],"nul":null,"T":"tRUE","one":1})";

TEST(RemoteConfigLocalData, ConvertsStrictlyAndLogsWhatItCannot) {
    engine::LogCapture log;
    RemoteConfigLocalData d = RemoteConfigLocalData::FromText(kLocal);
    ASSERT_TRUE(d.Loaded());
    EXPECT_EQ(d.TryGetInteger("i"), 7);
    EXPECT_EQ(d.TryGetInteger("neg"), -3);
    EXPECT_EQ(d.TryGetInteger("num"), 12);
    EXPECT_EQ(d.TryGetFloat("f"), 0.25f);
    EXPECT_EQ(d.TryGetFloat("i"), 7.0f);
    EXPECT_EQ(d.TryGetFloat("frac"), 1.5f);
    EXPECT_EQ(d.TryGetString("txt"), "hello");
    EXPECT_EQ(d.TryGetString("i"), "7");
    // Objects and arrays come back as compact JSON text, while null reads as an empty string and
    // is no error.
    EXPECT_EQ(d.TryGetString("obj"), R"({"a":1})");
    EXPECT_EQ(d.TryGetString("arr"), "[1,2]");
    EXPECT_EQ(d.TryGetString("nul"), "");
    EXPECT_EQ(d.TryGetBool("yes"), true);
    EXPECT_EQ(d.TryGetBool("no"), false);
    EXPECT_EQ(d.TryGetBool("one"), true);
    EXPECT_EQ(d.TryGetBool("T"), true);
    // Checked before the failing reads, so it covers the successful ones alone.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    struct Bad {
        // Returns true when the read gave no value; a value of 0 or false would not count as a
        // failure.
        std::function<bool()> read;
        const char* message;
    };
    const std::vector<Bad> bad = {
        {[&] { return !d.TryGetInteger("bad"); }, "LocalData: 12O couldn't be casted to Integer!"},
        {[&] { return !d.TryGetInteger("big"); }, "LocalData: 99999999999 couldn't be casted to Integer!"},
        {[&] { return !d.TryGetInteger("yes"); }, "LocalData: True couldn't be casted to Integer!"},
        {[&] { return !d.TryGetFloat("txt"); }, "LocalData: hello couldn't be casted to Single!"},
        {[&] { return !d.TryGetBool("txt"); }, "LocalData: hello couldn't be casted to Boolean!"},
        {[&] { return !d.TryGetString("absent"); }, "LocalData: absent couldn't be found!"},
    };
    for (const auto& b : bad) {
        // Cleared each round, so a message has to come from its own read.
        log.Clear();
        EXPECT_TRUE(b.read()) << b.message;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, b.message)) << b.message;
    }
    // The plain getters still give a value.
    EXPECT_EQ(d.GetInteger("bad"), 0);
    EXPECT_EQ(d.GetString("absent"), "");
}

TEST(RemoteConfigLocalData, UnusableAssetsLeaveItEmpty) {
    engine::LogCapture log;
    // A repeated key makes the whole text unusable rather than letting one of the values win.
    EXPECT_FALSE(RemoteConfigLocalData::FromText(R"({"a":1,"a":2})").Loaded());
    EXPECT_FALSE(RemoteConfigLocalData::FromText("[1]").Loaded());
    RemoteConfigLocalData missing("Data/NoSuchDefaults");
    EXPECT_FALSE(missing.Loaded());
    // An empty storage can still be queried: each key is simply reported as not found.
    EXPECT_FALSE(missing.TryGetInteger("unlock_hero"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LocalData: unlock_hero couldn't be found!"));
}

TEST(RemoteConfigRemoteData, UsesTheServicesTextAndBooleanReading) {
    engine::LogCapture log;
    auto values = platform::RemoteConfig::ParseValues(
        R"({"i":" 42 ","f":"2E+07","b":"YES","b0":"off","t":"plain","n":3,"bad":"4x","bb":"maybe"})");
    ASSERT_TRUE(values);
    RemoteConfigRemoteData d(*values);
    // Spaces around the number are ignored, but the trailing letter in "4x" below makes the
    // conversion fail.
    EXPECT_EQ(d.TryGetInteger("i"), 42);
    EXPECT_EQ(d.TryGetInteger("n"), 3);
    EXPECT_EQ(d.TryGetFloat("f"), 2.0e7f);
    EXPECT_EQ(d.TryGetBool("b"), true);
    EXPECT_EQ(d.TryGetBool("b0"), false);
    EXPECT_EQ(d.TryGetString("t"), "plain");
    EXPECT_FALSE(d.IsLocal());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(d.TryGetInteger("bad"));
    EXPECT_TRUE(log.Contains("RemoteData: 4x couldn't be casted to Integer!"));
    // This tests that no value came back. The "off" case above differs: it does give a value, and
    // that value is false.
    EXPECT_FALSE(d.TryGetBool("bb"));
    EXPECT_TRUE(log.Contains("RemoteData: maybe couldn't be casted to Boolean!"));
    EXPECT_FALSE(d.TryGetFloat("gone"));
    EXPECT_TRUE(log.Contains("RemoteData: gone couldn't be found!"));
}

} // namespace
