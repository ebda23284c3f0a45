// The developer build's executable: a script opens the console with the key
// chord, picks the gameplay tab, types an amount and gives the player gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "liveops/MissionModel.h"
#include "tests/support/TempDir.h"
#include "tests/support/GameExecutable.h"

namespace {

// Runs `script` in the developer build with a commander file enabling `holders`;
// the data folder the run stored into, or "" (with a failure) when it did not finish.
std::string RunScript(test::TempDir& dir, const std::string& holders, const std::string& script) {
    std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    std::ofstream(data + "/CommanderConfiguration.json") << R"({"enabledDebugCommands":[)" + holders + "]}";
    std::string file = dir.Write("s.txt", script);
    std::string log = dir.File("out.txt");
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + dir.Path() + " " + test::GameExecutable() +
                      " --headless --seed 2 --data-dir " + data + " --script " + file + " >" + log + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? data : "";
}

} // namespace

TEST(DeveloperBuildScript, AScriptOpensThePanelAndGivesGold) {
    if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
    test::TempDir dir;
    std::string data = RunScript(dir, R"("DebugGameplayCommand")",
                                 "wait 8\n"
                                 "key ctrl+shift+d\n"
                                 "frames 2\n"
                                 "tap DebugGameplayCommand\n"
                                 "tap CMD_SetGold_0\n"
                                 "key backspace\nkey backspace\nkey backspace\n"
                                 "type 2500\n"
                                 "tap CMD_SetGold\n"
                                 "frames 2\n"
                                 "quit\n");
    ASSERT_FALSE(data.empty());
    engine::PlayerPrefs::Open(data);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("playerMoney", -1), 2500.0f);
    engine::PlayerPrefs::Close();
}

TEST(DeveloperBuildScript, TheGeneralTabMarksEveryNewsPopupUnseen) {
    if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
    test::TempDir dir;
    std::string data = RunScript(dir, R"("DebugGeneralCommand")",
                                 "wait 8\nkey ctrl+shift+d\nframes 2\ntap DebugGeneralCommand\n"
                                 "tap CMD_ResetAllWhatsNewPopups\nframes 2\nquit\n");
    ASSERT_FALSE(data.empty());
    engine::PlayerPrefs::Open(data);
    for (const char* key : {"newsSeen_1_1", "newsSeen_1_2"}) EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), 0) << key;
    engine::PlayerPrefs::Close();
}


TEST(DeveloperBuildScript, TheCalendarTabPutsAChosenDailyMissionInTheFirstRow) {
    if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
    test::TempDir dir;
    {
        // A player past the tutorial, so the main scene starts the daily missions.
        std::filesystem::create_directories(dir.File("data"));
        engine::KeyValueStore seed(dir.File("data") + "/prefs.sqlite3");
        for (int i = 0; i < 28; ++i) seed.SetInt("tutorialStep_" + std::to_string(i), 1);
        seed.SetInt("tarvelEnginePrivacyAccept", 1);
        seed.SetString("lastSavedVersion", "1.0.0");
        seed.SetInt("newsSeen_1_0", 1);   // this version's news seen
        ASSERT_TRUE(seed.Save());
    }
    std::string data = RunScript(dir, R"("DebugCalendarCommand")",
                                 "wait 8\nkey ctrl+shift+d\nframes 2\ntap DebugCalendarCommand\n"
                                 "tap CMD_ActivateDailyMission_0\n"
                                 "key backspace\nkey backspace\nkey backspace\n"
                                 "type CONQUER_CITY_1\n"
                                 "tap CMD_ActivateDailyMission\nframes 2\nquit\n");
    ASSERT_FALSE(data.empty());
    engine::PlayerPrefs::Open(data);
    const std::string stored = engine::PlayerPrefs::GetString("PlayerMission", "");
    engine::PlayerPrefs::Close();
    MissionsSaveData set;
    ASSERT_TRUE(engine::Json::FromJson(stored, set)) << stored;
    ASSERT_EQ(set.CurrentMissions.size(), 3u) << "the set keeps three rows: " << stored;
    EXPECT_EQ(set.CurrentMissions[0].MissionID, "CONQUER_CITY_1");
}
