// The daily missions as a returning player meets them in the real executable:
// a kill-enemies mission is drawn at the first start, a home wave won with
// soldiers completes it, and the next session claims it from the missions
// panel of the daily rewards window, which pays its gold once, and the day's
// calendar gift beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "liveops/CalendarManager.h"
#include "liveops/MissionModel.h"
#include "state/PlayerSaveController.h"
#include "tests/services/StartupTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/GameExecutable.h"

namespace {

constexpr double kServerNow = 1700003600.0;

// Only the kill-enemies entry may fill the first row; one wave's worth of
// barbarians (modifier 1) at the full wave-gold reward.
constexpr const char* kRemote = R"({
  "dailyMissions": {"missions": [
    {"missionId": "KILL_ENEMIES_1", "missionModifier": 1, "missionRewardModifier": 100, "missionWeight": 10, "isRecurrent": true},
    {"missionId": "USE_POWER_1", "missionModifier": 3, "missionRewardModifier": 60, "missionWeight": 5},
    {"missionId": "DEPLOY_UNITS_1", "missionModifier": 40, "missionRewardModifier": 70, "missionWeight": 5}]},
  "calendar": {"calendarRewards": [{"typeOfReward": 0, "amountOfReward": 5}, {"typeOfReward": 1, "amountOfReward": 2}, {"typeOfReward": 0, "amountOfReward": 10}, {"typeOfReward": 2, "amountOfReward": 1}, {"typeOfReward": 0, "amountOfReward": 15}, {"typeOfReward": 1, "amountOfReward": 4}, {"typeOfReward": 0, "amountOfReward": 25}, {"typeOfReward": 5, "amountOfReward": 1}, {"typeOfReward": 6, "amountOfReward": 1}, {"typeOfReward": 7, "amountOfReward": 1}, {"typeOfReward": 8, "amountOfReward": 1}], "currentIndex": 0},
  "weeklyrewards_duration": -1
})";

class DailyMissionsScript : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
        data = dir.File("data");
        std::filesystem::create_directories(data);
        engine::KeyValueStore seed(data + "/prefs.sqlite3");
        test::MarkTutorialDone(seed);
        seed.SetInt("tarvelEnginePrivacyAccept", 1);
        seed.SetInt("playerWave", 10);
        seed.SetFloat("playerMoney", 5000.0f);
        seed.SetString("lastSavedVersion", "1.0.0");
        seed.SetInt("newsSeen_1_0", 1);   // this version's news seen
        ASSERT_TRUE(seed.Save());
        const std::string port = server.Url().substr(17, server.Url().find('/', 17) - 17);
        dir.Write("data/settings.json", R"({"serverTime": {"url": ")" + server.Url() +
                                            R"("}, "remoteConfig": {"file": "remote.json"}, "network": {"probeHost": "127.0.0.1", "probePort": )" +
                                            port + "}}");
        dir.Write("data/remote.json", kRemote);
    }

    int Play(const std::string& script) {
        const std::string file = dir.Write("s.txt", script);
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + dir.Path() +
                                " " + test::GameExecutable() + " --headless --seed 4 --data-dir " + data + " --script " + file + " >" +
                                dir.File("out.txt") + " 2>&1 </dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    MissionsSaveData Stored() {
        engine::KeyValueStore stored(data + "/prefs.sqlite3");
        MissionsSaveData record;
        EXPECT_TRUE(engine::Json::FromJson(stored.GetString(MissionsSaveManager::PLAYERSAVEKEY, ""), record));
        return record;
    }
    float Money() { return engine::KeyValueStore(data + "/prefs.sqlite3").GetFloat("playerMoney", -1.0f); }

    test::TempDir dir{"orvanthe-missions"};
    startup_test::TimeServer server{startup_test::TimestampBody(kServerNow)};
    std::string data;
};

TEST_F(DailyMissionsScript, AKillMissionCompletedInAHomeWaveIsClaimedFromThePanelAndPaysOnce) {
    // The rewards window opens by itself for the day's gift; closed, then a
    // wave of 10 played with the wall and the archers raised and swordsmen sent.
    std::string session = "wait 25\ntap ButtonPressClose\nwait 1\n";
    for (int i = 0; i < 6; ++i) session += "tap ButtonPressUpgrade_0\ntap ButtonPressUpgrade_1\n";
    session += "tap ButtonPressNextWave\nwait 2\n# the wave's army hint\ntap ButtonPressCloseWindow\n";
    for (int i = 0; i < 8; ++i) session += "tap ButtonPressSpawnDefenceMeelee\nwait 5\n";
    session += "wait 120\nquit\n";
    ASSERT_EQ(Play(session), 0) << dir.Read("out.txt");

    MissionsSaveData afterWave = Stored();
    ASSERT_EQ(afterWave.CurrentMissions.size(), 3u) << dir.Read("out.txt");
    EXPECT_EQ(afterWave.CurrentMissions[0].MissionID, "KILL_ENEMIES_1");
    EXPECT_TRUE(afterWave.CurrentMissions[0].MissionCompleted) << engine::Json::ToJson(afterWave) << dir.Read("out.txt");
    EXPECT_FALSE(afterWave.CurrentMissions[0].MissionClaimed);
    const float before = Money();

    // The next session: the missions tab, the claim, and a second press that pays nothing.
    // Then the day's gift on the other tab: five potions.
    ASSERT_EQ(Play("wait 25\ntap OpenWeeklyMissionsPanel\nwait 1\ntap ClaimMission_0\nwait 3\n"
                   "tap OpenDailyGiftsPanel\nwait 1\ntap ClaimReward_0\nwait 2\ntap ClaimReward_1\nwait 1\nquit\n"),
              0)
        << dir.Read("out.txt");
    MissionsSaveData claimed = Stored();
    ASSERT_EQ(claimed.CurrentMissions.size(), 3u);
    EXPECT_EQ(claimed.CurrentMissions[0].MissionID, "KILL_ENEMIES_1") << "the same mission day goes on";
    EXPECT_TRUE(claimed.CurrentMissions[0].MissionClaimed);
    // Wave 10 of the first era: (3 + 36 x 10) x 100 / 100.
    EXPECT_EQ(Money(), before + 363.0f) << dir.Read("out.txt");
    engine::KeyValueStore stored(data + "/prefs.sqlite3");
    EXPECT_EQ(stored.GetInt("playerXpPotions", -1), 5) << "the second gift waits a day";
    CalendarDataModel month;
    ASSERT_TRUE(engine::Json::FromJson(stored.GetString(CalendarSaveManager::CALENDARSAVEDKEY, ""), month));
    EXPECT_EQ(month.currentIndex, 1);
    EXPECT_TRUE(month.calendarRewards.at(0).IsClaimed());
}

} // namespace
