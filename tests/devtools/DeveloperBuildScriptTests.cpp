// The developer build's executable: a script opens the console with the key
// chord, picks the gameplay tab, types an amount and gives the player gold.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "liveops/MissionModel.h"
#include "tests/support/GameRun.h"

namespace {

// Runs `script` in the developer build with a commander file enabling `holders`,
// failing the test when the run does not finish. With no `holders` (nullptr) no
// commander file is written, as in a fresh data folder.
test::GameRun::Outcome RunScript(test::GameRun& run, const char* holders, const std::string& script) {
    if (holders) run.Dir().Write("data/CommanderConfiguration.json", R"({"enabledDebugCommands":[)" + std::string(holders) + "]}");
    const test::GameRun::Outcome out = run.Args({"--seed", "2"}).Play(script);
    EXPECT_TRUE(out.Succeeded()) << out.log;
    return out;
}

// A played game: past the tutorial, the privacy window and this version's news,
// with `more` written on top.
void SeedPlayedGame(test::GameRun& run, const std::function<void(engine::KeyValueStore&)>& more = {}) {
    run.Seed([more](engine::KeyValueStore& seed) {
        test::MarkTutorialStepsDone(seed);
        seed.SetInt("tarvelEnginePrivacyAccept", 1);
        seed.SetString("lastSavedVersion", "1.0.0");
        seed.SetInt("firstTimeSignIn", 0);
        seed.SetInt("newsSeen_1_0", 1);   // this version's news seen
        if (more) more(seed);
    });
}

} // namespace

TEST(DeveloperBuildScript, AScriptOpensThePanelAndGivesGold) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    test::GameRun run;
    const test::GameRun::Outcome out = RunScript(run, R"("DebugGameplayCommand")",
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
    ASSERT_TRUE(out.Succeeded());
    engine::PlayerPrefs::Open(run.DataDir());
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("playerMoney", -1), 2500.0f);
    engine::PlayerPrefs::Close();
}

TEST(DeveloperBuildScript, TheGeneralTabMarksEveryNewsPopupUnseen) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    test::GameRun run;
    const test::GameRun::Outcome out = RunScript(run, R"("DebugGeneralCommand")",
                                 "wait 8\nkey ctrl+shift+d\nframes 2\ntap DebugGeneralCommand\n"
                                 "tap CMD_ResetAllWhatsNewPopups\nframes 2\nquit\n");
    ASSERT_TRUE(out.Succeeded());
    engine::PlayerPrefs::Open(run.DataDir());
    for (const char* key : {"newsSeen_1_1", "newsSeen_1_2"}) EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), 0) << key;
    engine::PlayerPrefs::Close();
}


TEST(DeveloperBuildScript, TheCalendarTabPutsAChosenDailyMissionInTheFirstRow) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    test::GameRun run;
    // A player past the tutorial, so the main scene starts the daily missions.
    SeedPlayedGame(run);
    const test::GameRun::Outcome out = RunScript(run, R"("DebugCalendarCommand")",
                                 "wait 8\nkey ctrl+shift+d\nframes 2\ntap DebugCalendarCommand\n"
                                 "tap CMD_ActivateDailyMission_0\n"
                                 "key backspace\nkey backspace\nkey backspace\n"
                                 "type CONQUER_CITY_1\n"
                                 "tap CMD_ActivateDailyMission\nframes 2\nquit\n");
    ASSERT_TRUE(out.Succeeded());
    engine::PlayerPrefs::Open(run.DataDir());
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
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    test::GameRun run;
    std::string holders, taps;
    for (const char* h : kEveryHolder) {
        holders += (holders.empty() ? "\"" : ",\"") + std::string(h) + "\"";
        taps += "tap " + std::string(h) + "\n";   // a tab off the screen stops the script
    }
    const test::GameRun::Outcome out = RunScript(run, holders.c_str(), "wait 8\nkey ctrl+shift+d\nframes 2\n" + taps +
                                                           "tap CMD_ResetPrivacyPopup\nframes 2\nquit\n");
    ASSERT_TRUE(out.Succeeded());
    engine::PlayerPrefs::Open(run.DataDir());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tarvelEnginePrivacyAccept", -1), 0);   // the last tab's command ran
    engine::PlayerPrefs::Close();
}

// In a fresh data folder (no commander file) a holder switched on in the console
// gets its tab at the next show; the archery scene loaded by a command has no
// payment to give back, so the tickets stay as they were; the self-test scene
// has its command.
TEST(DeveloperBuildScript, AFreshFolderGetsTheSwitchedOnTabAndTheChallengeCommandMakesNoTicket) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    test::GameRun run;
    SeedPlayedGame(run, [](engine::KeyValueStore& seed) {
        seed.SetInt("colliseumTickets", 1);
        seed.SetFloat("ColliseumTimer", 3000);   // no refill during the run
    });
    const test::GameRun::Outcome out = RunScript(run, nullptr,
                                 "wait 8\nkey ctrl+shift+d\nframes 2\n"
                                 "tap Toggle_DebugDailiesCommand\ntap Toggle_DebugGeneralCommand\n"
                                 "key ctrl+shift+d\nframes 2\nkey ctrl+shift+d\nframes 2\n"
                                 "tap DebugDailiesCommand\ntap CMD_SkipChallengeTutorial\n"
                                 "tap CMD_GoToChallengeState\nwait 3\n"
                                 "tap DebugGeneralCommand\ntap CMD_OpenSelfTestScene\nwait 1\nquit\n");
    ASSERT_TRUE(out.Succeeded());
    const std::string& output = out.log;
    EXPECT_NE(output.find("no playable wave record"), std::string::npos) << output;
    EXPECT_NE(output.find("nothing was paid for it"), std::string::npos);
    EXPECT_NE(output.find("-- Starting Test --"), std::string::npos) << "the self-test scene did not run";
    engine::PlayerPrefs::Open(run.DataDir());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ChallengeTutorialDone", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("colliseumTickets", -1), 1);
    engine::PlayerPrefs::Close();
}
