/*
 * Checks that analytics calls are written to a file in the game's data folder, one JSON object per
 * line, and only while collection is enabled. Records gives the view in memory and Lines reads the
 * file back, so a test can compare both with the calls it made.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "platform/Analytics.h"
#include "platform/Settings.h"
#include "tests/support/HeadlessGame.h"

namespace {

using platform::Analytics;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        Analytics::Reset();
        platform::Settings::Reset();
    }
    void TearDown() override { Analytics::Reset(); }
    // A file that does not exist yet fails to open, the loop ends at once and the result is empty.
    std::vector<std::string> Lines() {
        std::ifstream in(std::filesystem::path(game.dataDir()) / Analytics::kFileName);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    test::HeadlessGame game;
};

TEST_F(AnalyticsTest, NothingIsKeptWhileCollectionIsOff) {
    // A call made while collection is off still reports success, so callers need no check of their
    // own.
    EXPECT_TRUE(Analytics::LogEvent("early"));
    EXPECT_TRUE(Analytics::Records().empty());
    EXPECT_TRUE(Lines().empty());
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("late", "p", "v");
    Analytics::SetUserProperty("Heroes", "2");
    EXPECT_EQ(Lines(), (std::vector<std::string>{R"({"type":"event","name":"late","params":{"p":"v"}})",
                                                 R"({"type":"userProperty","name":"Heroes","value":"2"})"}));
}

TEST_F(AnalyticsTest, AFailingCallKeepsNothingAndSaysWhy) {
    Analytics::SetAnalyticsCollectionEnabled(true);
    // The script covers one call: "x" fails with the given text and "y" goes through.
    Analytics::FailNext(1, "quota");
    std::string error;
    EXPECT_FALSE(Analytics::LogEvent("x", &error));
    EXPECT_EQ(error, "quota");
    EXPECT_TRUE(Analytics::LogEvent("y"));
    ASSERT_EQ(Analytics::Records().size(), 1u);
    EXPECT_EQ(Analytics::Records()[0].name, "y");
}

} // namespace
