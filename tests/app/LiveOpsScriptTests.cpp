// The calendar, its reminders, the weekly challenge and the social missions as
// a returning player with a server clock meets them in the real executable.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Json.h"
#include "liveops/CalendarManager.h"
#include "liveops/WeeklyRewardsController.h"
#include "tests/support/GameRun.h"

namespace {

// Potions 5, gems 2, potions 10, a bronze card, potions 15, gems 4, potions 25; the four milestones' chests.
constexpr const char* kCalendar =
    R"("calendar": {"calendarRewards": [{"typeOfReward": 0, "amountOfReward": 5}, {"typeOfReward": 1, "amountOfReward": 2}, {"typeOfReward": 0, "amountOfReward": 10}, {"typeOfReward": 2, "amountOfReward": 1}, {"typeOfReward": 0, "amountOfReward": 15}, {"typeOfReward": 1, "amountOfReward": 4}, {"typeOfReward": 0, "amountOfReward": 25}, {"typeOfReward": 5, "amountOfReward": 1}, {"typeOfReward": 6, "amountOfReward": 1}, {"typeOfReward": 7, "amountOfReward": 1}, {"typeOfReward": 8, "amountOfReward": 1}], "currentIndex": 0})";

// The first row's mission leads; the other two fill the day.
std::string Remote(const std::string& firstMission, const std::string& more = R"("weeklyrewards_duration": -1)") {
    return std::string("{\"dailyMissions\": {\"missions\": [") + firstMission +
           R"(, {"missionId": "USE_POWER_1", "missionModifier": 3, "missionRewardModifier": 60, "missionWeight": 5},
                {"missionId": "DEPLOY_UNITS_1", "missionModifier": 40, "missionRewardModifier": 70, "missionWeight": 5}]}, )" +
           kCalendar + ", " + more + "}";
}
constexpr const char* kKillMission =
    R"({"missionId": "KILL_ENEMIES_1", "missionModifier": 1, "missionRewardModifier": 100, "missionWeight": 10, "isRecurrent": true})";
constexpr const char* kInstagramMission =
    R"({"missionId": "OPEN_INSTAGRAM_1", "missionModifier": 1, "missionRewardModifier": 50, "missionWeight": 10, "isRecurrent": true})";

// The rewards window opens by itself while the day's gift waits.
constexpr const char* kToWindow = "wait 25\n";

constexpr double kServerNow = 1700003600.0;

// A returning player at wave 10 with 5000 gold, a server clock and the remote configuration `remote`.
class LiveOpsScript : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    }
    void SetUpPlayer(const std::string& remote, const std::string& settings = "") {
        run = std::make_unique<test::GameRun>("orvanthe-liveops");
        run->ReturningPlayer(10).Seed([](engine::KeyValueStore& s) {
            s.SetFloat("playerMoney", 5000.0f);
            s.SetString("lastSavedVersion", "1.0.0");
        });
        run->WithServer(kServerNow, remote);
        if (!settings.empty()) run->Settings(settings);
    }
    template <class F>
    void Seed(F rows) {
        run->Seed(rows);
    }
    int Play(const std::string& script) {
        const test::GameRun::Outcome out = run->Play(script);
        log = out.log;
        return out.Succeeded() ? 0 : (out.exited ? out.exitCode : -1);
    }
    engine::KeyValueStore Stored() { return run->Store(); }
    const std::string& Log() const { return log; }
    std::string DataFile(const std::string& name) { return run->Read("data/" + name); }

    CalendarDataModel Month() {
        CalendarDataModel month;
        EXPECT_TRUE(engine::Json::FromJson(Stored().GetString(CalendarSaveManager::CALENDARSAVEDKEY, ""), month)) << Log();
        return month;
    }
    bool ReminderScheduled() { return DataFile("notifications.json").find("\"id\":99") != std::string::npos; }

    std::unique_ptr<test::GameRun> run;
    std::string log;
};

// An update deletes the saved month while the month's day count goes on: the
// month rebuilt from the configuration starts where the count stands, so the
// gift (or the milestone) of that count is the one that can be claimed.
TEST_F(LiveOpsScript, AfterAnUpdateTheRebuiltMonthOffersTheGiftOfTheDayCount) {
    struct Case {
        int dayCount;
        const char* slot;
        int countAfter, indexAfter, potions;
    };
    const Case cases[] = {
        {5, "ClaimReward_4", 6, 5, 15},   // the fifth daily gift: 15 potions
        {8, "ClaimReward_7", 9, 0, 0},    // the first milestone closes the week
        {16, "ClaimReward_8", 17, 0, 0},  // the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dayCount);
        SetUpPlayer(Remote(kKillMission));
        Seed([&](engine::KeyValueStore& s) {
            s.SetString("lastSavedVersion", "0.9.0");
            s.SetInt("currentDayInMonthKey", c.dayCount);
            s.SetString(CalendarSaveManager::CALENDARSAVEDKEY, R"({"calendarRewards": [{"typeOfReward": 0, "amountOfReward": 1}], "currentIndex": 0})");
        });
        ASSERT_EQ(Play(std::string(kToWindow) + "tap " + c.slot + "\nwait 3\nquit\n"), 0) << Log();
        EXPECT_EQ(Stored().GetInt("currentDayInMonthKey", -1), c.countAfter) << Log();
        EXPECT_EQ(Month().currentIndex, c.indexAfter);
        EXPECT_EQ(Stored().GetInt("playerXpPotions", 0), c.potions);
    }
}

TEST_F(LiveOpsScript, TheRemindersSwitchTurnsTheDailyReminderOffAndOnAgain) {
    SetUpPlayer(Remote(kKillMission));
    ASSERT_EQ(Play(std::string(kToWindow) + "tap ClaimReward_0\nwait 2\nquit\n"), 0) << Log();
    ASSERT_TRUE(ReminderScheduled()) << "a claim schedules the next day's reminder";

    ASSERT_EQ(Play("wait 20\ntap Open\nwait 2\ntap AllowNotificationsToggle\nwait 1\nquit\n"), 0) << Log();
    EXPECT_FALSE(ReminderScheduled()) << DataFile("notifications.json");
    EXPECT_EQ(Stored().GetInt("allowCalendarNotifications", -1), 0);

    // Off stays off after a restart; switched on, the reminder comes back for the time left.
    ASSERT_EQ(Play("wait 20\ntap Open\nwait 2\nquit\n"), 0) << Log();
    EXPECT_FALSE(ReminderScheduled());
    ASSERT_EQ(Play("wait 20\ntap Open\nwait 2\ntap AllowNotificationsToggle\nwait 1\nquit\n"), 0) << Log();
    EXPECT_TRUE(ReminderScheduled()) << DataFile("notifications.json");
    EXPECT_EQ(Stored().GetInt("allowCalendarNotifications", -1), 1);
}

// The rewards button initialises the weekly challenge while its tab is hidden:
// the new cycle's reset (and its faction) must not wait for the tab.
TEST_F(LiveOpsScript, ANewCycleResetsTheChallengeWithoutTheMissionsTabBeingShown) {
    const long long start = static_cast<long long>(kServerNow) - 15 * 86400;   // day 15 of 7-day cycles: cycle 3
    SetUpPlayer(Remote(kKillMission, R"("weeklyrewards_duration": 7, "events_weekly_chest_start": )" + std::to_string(start)));
    Seed([](engine::KeyValueStore& s) {
        s.SetInt(WeeklyRewardsController::CONCEEDED_SEALS_KEY, 4);
        s.SetInt(WeeklyRewardsController::EVENT_CURRENT_CYCLE, 2);
        s.SetInt(WeeklyRewardsController::CURRENT_CHEST_CLAIMED, 1);
    });
    ASSERT_EQ(Play(std::string(kToWindow) + "quit\n"), 0) << Log();
    EXPECT_EQ(Stored().GetInt(WeeklyRewardsController::EVENT_CURRENT_CYCLE, -1), 3) << Log();
    EXPECT_EQ(Stored().GetInt(WeeklyRewardsController::CONCEEDED_SEALS_KEY, -1), 0);
    EXPECT_EQ(Stored().GetInt(WeeklyRewardsController::CURRENT_CHEST_CLAIMED, -1), 0);
    const std::string analytics = DataFile("analytics.jsonl");
    EXPECT_NE(analytics.find("WeeklyChallenge_Event_Reset"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("seals":"4")"), std::string::npos) << "the reset reports the seals it cleared";
}

// Opening a page leaves the game in front here: no focus change comes back,
// and the visit still earns the day's seal once the player is on the panel.
TEST_F(LiveOpsScript, ASocialVisitEarnsTheDaysSealWithoutTheWindowLosingFocus) {
    SetUpPlayer(Remote(kInstagramMission));
    ASSERT_EQ(Play(std::string(kToWindow) + "tap OpenWeeklyMissionsPanel\nwait 1\ntap ButtonPressInstagram\nwait 3\nquit\n"), 0)
        << Log();
    EXPECT_EQ(Stored().GetInt(WeeklyRewardsController::CONCEEDED_SEALS_KEY, -1), 1) << Log();
    EXPECT_EQ(Stored().GetInt(WeeklyRewardsController::SEAL_CONCEEDED_KEY, -1), 1);
    EXPECT_NE(Log().find("opening an address in the browser"), std::string::npos);
}

TEST_F(LiveOpsScript, TheSocialButtonsOpenTheAddressesOfTheSettings) {
    SetUpPlayer(Remote(kInstagramMission), R"({"social": {"instagram": "file:///etc/passwd"}})");
    ASSERT_EQ(Play(std::string(kToWindow) + "tap OpenWeeklyMissionsPanel\nwait 1\ntap ButtonPressInstagram\nwait 2\nquit\n"), 0)
        << Log();
    EXPECT_NE(Log().find("the address in social.instagram is not a web or store address"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("opening an address in the browser"), std::string::npos);
}

} // namespace
