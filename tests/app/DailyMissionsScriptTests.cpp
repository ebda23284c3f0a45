// The daily missions as a returning player meets them in the real executable:
// a kill-enemies mission is drawn at the first start, a home wave won with
// soldiers completes it, and the next session claims it from the missions
// panel of the daily rewards window, which pays its gold once, and the day's
// calendar gift beside it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "liveops/CalendarManager.h"
#include "liveops/MissionModel.h"
#include "tests/support/GameRun.h"

namespace {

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

constexpr double kServerNow = 1700003600.0;

// A returning player at wave 10 with 5000 gold, a server clock, the network and
// the remote configuration above read from the data folder.
class DailyMissionsScript : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
        run.ReturningPlayer(10)
            .Seed([](engine::KeyValueStore& seed) {
                seed.SetFloat("playerMoney", 5000.0f);
                seed.SetString("lastSavedVersion", "1.0.0");
            })
            .WithServer(kServerNow)
            .Settings(R"({"remoteConfig": {"file": "remote.json"}})")
            .Args({"--seed", "4"});
        run.Dir().Write("data/remote.json", kRemote);
    }

    int Play(const std::string& script) {
        last = run.Play(script);
        return last.exited ? last.exitCode : -1;
    }
    engine::KeyValueStore Stored() const { return run.Store(); }

    MissionsSaveData StoredMissions() {
        MissionsSaveData record;
        EXPECT_TRUE(engine::Json::FromJson(Stored().GetString(MissionsSaveManager::PLAYERSAVEKEY, ""), record));
        return record;
    }
    float Money() { return Stored().GetFloat("playerMoney", -1.0f); }

    test::GameRun run{"orvanthe-online"};
    test::GameRun::Outcome last;
};

TEST_F(DailyMissionsScript, AKillMissionCompletedInAHomeWaveIsClaimedFromThePanelAndPaysOnce) {
    // The rewards window opens by itself for the day's gift; closed, then a
    // wave of 10 played with the wall and the archers raised and swordsmen sent.
    std::string session = "wait 25\ntap ButtonPressClose\nwait 1\n";
    for (int i = 0; i < 6; ++i) session += "tap ButtonPressUpgrade_0\ntap ButtonPressUpgrade_1\n";
    session += "tap ButtonPressNextWave\nwait 2\n# the wave's army hint\ntap ButtonPressCloseWindow\n";
    for (int i = 0; i < 8; ++i) session += "tap ButtonPressSpawnDefenceMeelee\nwait 5\n";
    session += "wait 120\nquit\n";
    ASSERT_EQ(Play(session), 0) << last.log;

    MissionsSaveData afterWave = StoredMissions();
    ASSERT_EQ(afterWave.CurrentMissions.size(), 3u) << last.log;
    EXPECT_EQ(afterWave.CurrentMissions[0].MissionID, "KILL_ENEMIES_1");
    EXPECT_TRUE(afterWave.CurrentMissions[0].MissionCompleted) << engine::Json::ToJson(afterWave) << last.log;
    EXPECT_FALSE(afterWave.CurrentMissions[0].MissionClaimed);
    const float before = Money();

    // The next session: the missions tab, the claim, and a second press that pays nothing.
    // Then the day's gift on the other tab: five potions.
    ASSERT_EQ(Play("wait 25\ntap OpenWeeklyMissionsPanel\nwait 1\ntap ClaimMission_0\nwait 3\n"
                   "tap OpenDailyGiftsPanel\nwait 1\ntap ClaimReward_0\nwait 2\ntap ClaimReward_1\nwait 1\nquit\n"),
              0)
        << last.log;
    MissionsSaveData claimed = StoredMissions();
    ASSERT_EQ(claimed.CurrentMissions.size(), 3u);
    EXPECT_EQ(claimed.CurrentMissions[0].MissionID, "KILL_ENEMIES_1") << "the same mission day goes on";
    EXPECT_TRUE(claimed.CurrentMissions[0].MissionClaimed);
    // Wave 10 of the first era: (3 + 36 x 10) x 100 / 100.
    EXPECT_EQ(Money(), before + 363.0f) << last.log;
    engine::KeyValueStore stored = Stored();
    EXPECT_EQ(stored.GetInt("playerXpPotions", -1), 5) << "the second gift waits a day";
    CalendarDataModel month;
    ASSERT_TRUE(engine::Json::FromJson(stored.GetString(CalendarSaveManager::CALENDARSAVEDKEY, ""), month));
    EXPECT_EQ(month.currentIndex, 1);
    EXPECT_TRUE(month.calendarRewards.at(0).IsClaimed());
}

} // namespace
