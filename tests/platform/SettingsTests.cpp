#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Settings;

TEST(Settings, ReadsDottedKeysFromTheDataFolder) {
    test::TempDir dir;
    dir.Write("settings.json",
              R"({"remoteConfig":{"file":"remote.json","timeoutSeconds":2.5},"ads":{"fillRate":0.75,"enabled":false}})");
    Settings::Load(dir.Path());
    EXPECT_EQ(Settings::GetString("remoteConfig.file"), "remote.json");
    EXPECT_EQ(Settings::GetNumber("remoteConfig.timeoutSeconds", 10), 2.5);
    EXPECT_FALSE(Settings::GetBool("ads.enabled", true));
    EXPECT_TRUE(Settings::Has("ads"));
    EXPECT_EQ(Settings::GetJson("ads").value_or(""), R"({"fillRate":0.75,"enabled":false})");
    EXPECT_EQ(Settings::ResolvePath("remote.json"), dir.File("remote.json"));
    EXPECT_EQ(Settings::ResolvePath("/abs/x.json"), "/abs/x.json");
    // Missing keys and values of another type give the default.
    EXPECT_EQ(Settings::GetString("remoteConfig.url", "none"), "none");
    EXPECT_EQ(Settings::GetString("remoteConfig.timeoutSeconds", "d"), "d");
    EXPECT_EQ(Settings::GetNumber("remoteConfig.file.deeper", 4), 4);
    EXPECT_FALSE(Settings::GetBool("", false));
    Settings::Reset();
}

TEST(Settings, AMissingOrBrokenFileLeavesTheDefaults) {
    test::TempDir dir;
    Settings::Load(dir.Path());
    EXPECT_FALSE(Settings::Has("remoteConfig"));
    EXPECT_EQ(Settings::DataDir(), dir.Path());

    engine::LogCapture log;
    dir.Write("settings.json", R"({"remoteConfig":{"file":)");
    Settings::Load(dir.Path());
    EXPECT_FALSE(Settings::Has("remoteConfig"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a JSON object"));
    EXPECT_FALSE(Settings::LoadFromText("[1,2]"));
    Settings::Reset();
}

} // namespace
