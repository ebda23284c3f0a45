/*
 * Checks how command-line arguments and environment variables become the game's options, without
 * touching the real environment. Parse hands app::ParseOptions an argument list together with a
 * lookup that Getenv builds over a map, so each test states its whole surroundings. The tests go
 * from accepted values and defaults to refused lines, then to how the data folder is chosen when
 * no flag names it.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Env = std::map<std::string, std::string>;

// The lambda keeps its own copy of the map, so it outlives the temporary passed in. A name that is
// absent gives nullopt, while one set to "" gives an empty string, and the data folder test needs
// that difference.
auto Getenv(Env env) {
    return [env](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

app::OptionsResult Parse(std::vector<std::string> args, Env env = {{"HOME", "/home/p"}}) {
    return app::ParseOptions(args, Getenv(env));
}

TEST(Options, ReadsEveryFlagInBothForms) {
    auto r = Parse({"--data-dir", "/tmp/d", "--seed=42", "--headless", "--frames", "90", "--screenshot", "a.png",
                    "--script=s.txt", "--content-dir=/opt/c"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 90);
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_EQ(r.options.script, "s.txt");
    EXPECT_EQ(r.options.contentDir, "/opt/c");
}

TEST(Options, NothingGivenMeansAWindowForeverWithAFreshSeed) {
    auto r = Parse({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.frames);
    EXPECT_EQ(r.options.dataDir, "/home/p/.local/share/orvanthe");
}

TEST(Options, LargestSeedAndZeroFramesAreAccepted) {
    // The seed is 2^64 - 1, the largest 64-bit value. One more, 18446744073709551616, stands among
    // the refused lines below, so overflow is an error and does not wrap.
    auto r = Parse({"--seed", "18446744073709551615", "--frames", "0"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.seed, 18446744073709551615ull);
    EXPECT_EQ(r.options.frames, 0);
}

TEST(Options, BadLinesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    } cases[] = {
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12x"}, "'12x'"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir="}, "--data-dir"},
        {{"--script"}, "--script"},
        {{"--screenshot"}, "--screenshot"},
        {{"--headless=yes"}, "takes no value"},
        {{"--window"}, "unknown argument '--window'"},
        {{"frames"}, "unknown argument 'frames'"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        // The first argument labels a failure, so each row needs at least one.
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(Options, DefaultDataFolderFollowsTheDesktopRules) {
    EXPECT_EQ(app::DefaultDataDir(Getenv({{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}})), "/x/data/orvanthe");
    // A relative XDG_DATA_HOME is not valid and is ignored.
    EXPECT_EQ(app::DefaultDataDir(Getenv({{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}})),
              "/home/p/.local/share/orvanthe");
    // Set but empty counts as not set, so HOME decides.
    EXPECT_EQ(app::DefaultDataDir(Getenv({{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}})),
              "/home/p/.local/share/orvanthe");
    EXPECT_EQ(app::DefaultDataDir(Getenv({})), "");
}

TEST(Options, NoHomeAndNoDataDirIsAnError) {
    EXPECT_FALSE(Parse({}, {}).ok());
    EXPECT_TRUE(Parse({"--data-dir", "/tmp/x"}, {}).ok());
    // Only the help flag is checked here, not ok().
    EXPECT_TRUE(Parse({"--help"}, {}).options.help);
}

} // namespace
