// The developer build's executable: a script opens the console with the key
// chord, picks the gameplay tab, types an amount and gives the player gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
// With no `holders` (nullptr) no commander file is written, as in a fresh data folder.
std::string RunScript(test::TempDir& dir, const char* holders, const std::string& script) {
    std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    if (holders) std::ofstream(data + "/CommanderConfiguration.json") << R"({"enabledDebugCommands":[)" + std::string(holders) + "]}";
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

// A played game in the scratch folder's "data": past the tutorial, the privacy
// window and this version's news, with `more` written on top.
bool SeedPlayedGame(test::TempDir& dir, const std::function<void(engine::KeyValueStore&)>& more = {}) {
    std::filesystem::create_directories(dir.File("data"));
    engine::KeyValueStore seed(dir.File("data") + "/prefs.sqlite3");
    for (int i = 0; i < 28; ++i) seed.SetInt("tutorialStep_" + std::to_string(i), 1);
    seed.SetInt("tarvelEnginePrivacyAccept", 1);
    seed.SetString("lastSavedVersion", "1.0.0");
    seed.SetInt("firstTimeSignIn", 0);
    seed.SetInt("newsSeen_1_0", 1);   // this version's news seen
    if (more) more(seed);
    return seed.Save();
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
    // A player past the tutorial, so the main scene starts the daily missions.
    ASSERT_TRUE(SeedPlayedGame(dir));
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

namespace {
const char* const kEveryHolder[] = {"DebugGameplayCommand", "DebugMapCommand", "DebugDailiesCommand", "DebugAdsCommand",
                                    "DebugOfferPacksCommand", "DebugPromoGemsCommand", "DebugPanelsCommand", "DebugLocalAB",
                                    "DebugCalendarCommand", "DebugGeneralCommand", "DebugNotificationsCommand",
                                    "DebugSavegameCommand", "DebugTutorialCommand"};
} // namespace

TEST(DeveloperBuildScript, WithEveryHolderOnEveryTabIsOnScreenAndOpens) {
    if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
    test::TempDir dir;
    std::string holders, taps;
    for (const char* h : kEveryHolder) {
        holders += (holders.empty() ? "\"" : ",\"") + std::string(h) + "\"";
        taps += "tap " + std::string(h) + "\n";   // a tab off the screen stops the script
    }
    std::string data = RunScript(dir, holders.c_str(), "wait 8\nkey ctrl+shift+d\nframes 2\n" + taps +
                                                           "tap CMD_ResetPrivacyPopup\nframes 2\nquit\n");
    ASSERT_FALSE(data.empty());
    engine::PlayerPrefs::Open(data);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tarvelEnginePrivacyAccept", -1), 0);   // the last tab's command ran
    engine::PlayerPrefs::Close();
}

// In a fresh data folder (no commander file) a holder switched on in the console
// gets its tab at the next show; the archery scene loaded by a command has no
// payment to give back, so the tickets stay as they were; the self-test scene
// has its command.
TEST(DeveloperBuildScript, AFreshFolderGetsTheSwitchedOnTabAndTheChallengeCommandMakesNoTicket) {
    if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
    test::TempDir dir;
    ASSERT_TRUE(SeedPlayedGame(dir, [](engine::KeyValueStore& seed) {
        seed.SetInt("colliseumTickets", 1);
        seed.SetFloat("ColliseumTimer", 3000);   // no refill during the run
    }));
    std::string data = RunScript(dir, nullptr,
                                 "wait 8\nkey ctrl+shift+d\nframes 2\n"
                                 "tap Toggle_DebugDailiesCommand\ntap Toggle_DebugGeneralCommand\n"
                                 "key ctrl+shift+d\nframes 2\nkey ctrl+shift+d\nframes 2\n"
                                 "tap DebugDailiesCommand\ntap CMD_SkipChallengeTutorial\n"
                                 "tap CMD_GoToChallengeState\nwait 3\n"
                                 "tap DebugGeneralCommand\ntap CMD_OpenSelfTestScene\nwait 1\nquit\n");
    ASSERT_FALSE(data.empty());
    std::ifstream in(dir.File("out.txt"));
    const std::string output((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(output.find("no playable wave record"), std::string::npos) << output;
    EXPECT_NE(output.find("nothing was paid for it"), std::string::npos);
    EXPECT_NE(output.find("-- Starting Test --"), std::string::npos) << "the self-test scene did not run";
    engine::PlayerPrefs::Open(data);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ChallengeTutorialDone", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("colliseumTickets", -1), 1);
    engine::PlayerPrefs::Close();
}
