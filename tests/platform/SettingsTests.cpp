/*
 * Exercises the static settings store, which loads settings.json from a data folder and answers
 * reads by dotted key. The tests write the file into a temporary folder, or leave it out, call
 * Load and read back through the typed getters. Loaded values are shared by the whole process, so
 * each test ends with Reset to keep them out of the next.
 */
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
    // The block comes back as compact text with its members in the order of the file; sorting the
    // keys would put "enabled" first and fail here.
    EXPECT_EQ(Settings::GetJson("ads").value_or(""), R"({"fillRate":0.75,"enabled":false})");
    EXPECT_EQ(Settings::ResolvePath("remote.json"), dir.File("remote.json"));
    EXPECT_EQ(Settings::ResolvePath("/abs/x.json"), "/abs/x.json");
    // Missing keys and values of another type give the default.
    EXPECT_EQ(Settings::GetString("remoteConfig.url", "none"), "none");
    EXPECT_EQ(Settings::GetString("remoteConfig.timeoutSeconds", "d"), "d");
    // "file" holds a string, so there is nothing to descend into and the path counts as missing.
    EXPECT_EQ(Settings::GetNumber("remoteConfig.file.deeper", 4), 4);
    EXPECT_FALSE(Settings::GetBool("", false));
    Settings::Reset();
}

TEST(Settings, AValueOfTheWrongTypeIsNamedOnceWithTheFileAndTheOthersKept) {
    test::TempDir dir;
    dir.Write("settings.json", R"({"remoteConfig": {"file": 5, "url": "https://example.test/c.json",
                                    "timeoutSeconds": "soon"},
                                   "device": "phone", "consent": {"canRequestAds": "yes"},
                                   "ads": {"network": {"loadDelaySeconds": null}}})");
    engine::LogCapture log;
    Settings::Load(dir.Path());
    EXPECT_EQ(Settings::GetString("remoteConfig.file", "none"), "none");
    EXPECT_EQ(Settings::GetString("remoteConfig.file", "none"), "none");
    EXPECT_EQ(Settings::GetNumber("remoteConfig.timeoutSeconds", 10), 10);
    EXPECT_TRUE(Settings::GetBool("consent.canRequestAds", true));
    // "device" is a string where a block is needed, so both reads below it fail on the same value.
    // Only the first is reported, under the key that was asked for.
    EXPECT_EQ(Settings::GetString("device.model", "Desktop"), "Desktop");
    EXPECT_EQ(Settings::GetString("device.platform", "Android"), "Android");   // its block was reported
    EXPECT_EQ(Settings::GetString("remoteConfig.url"), "https://example.test/c.json");
    // Null and absent are the same: nothing to report.
    EXPECT_EQ(Settings::GetNumber("ads.network.loadDelaySeconds", 1.0), 1.0);
    EXPECT_EQ(Settings::GetNumber("ads.network.showSeconds", 5.0), 5.0);

    const std::string file = dir.File("settings.json");
    for (const char* setting : {"remoteConfig.file", "remoteConfig.timeoutSeconds", "consent.canRequestAds", "device.model"}) {
        int lines = 0;
        for (const auto& e : log.Entries())
            if (e.text.find(std::string("\"") + setting + "\"") != std::string::npos) {
                ++lines;
                EXPECT_NE(e.text.find(file), std::string::npos) << e.text;
            }
        EXPECT_EQ(lines, 1) << setting;
    }
    // One each for file, timeoutSeconds, canRequestAds and device. The second read of file, the
    // second read below device and the null add none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);

    // A new load reports again.
    Settings::Load(dir.Path());
    EXPECT_EQ(Settings::GetString("remoteConfig.file", "none"), "none");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);
    Settings::Reset();
}

TEST(Settings, AMissingOrBrokenFileLeavesTheDefaults) {
    test::TempDir dir;
    // The folder is still empty: no key exists, yet the folder itself is remembered.
    Settings::Load(dir.Path());
    EXPECT_FALSE(Settings::Has("remoteConfig"));
    EXPECT_EQ(Settings::DataDir(), dir.Path());

    engine::LogCapture log;
    dir.Write("settings.json", R"({"remoteConfig":{"file":)");
    Settings::Load(dir.Path());
    EXPECT_FALSE(Settings::Has("remoteConfig"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a JSON object"));
    // Valid JSON is not enough, the root must be an object.
    EXPECT_FALSE(Settings::LoadFromText("[1,2]"));
    Settings::Reset();
}

} // namespace
