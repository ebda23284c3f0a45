// A returning player on the stand-ins' defaults (no probe, no time server, no
// remote source: only the clock pinned to a Tuesday noon) run by the real
// executable: the start has internet, the calendar opens with the server clock
// and a gift is claimed, this version's news shows once, the arena lists the
// week's event from the shipped server-side file and a wave starts for a ticket.
#include <gtest/gtest.h>

#include <string>

#include "engine/PlayerPrefs.h"
#include "tests/support/GameRun.h"

namespace {

// 2026-12-29 12:00 UTC: week turn 2974, the second of the three arena events
// (Arcani's) and no weekend promotion.
constexpr const char* kSettings = R"({"serverTime": {"localEpoch": 1798545600}})";

constexpr const char* kScript = R"(
wait 8
tap ClaimReward_0
frames 30
tap ButtonPressClose
frames 10
tap OnNextNews
frames 5
tap OnClose
frames 10
wait 3
tap ButtonPressColliseum
frames 10
tap ButtonPlayTicket_ArcaniOrigins
frames 5
tap ButtonStoryPlay
wait 3
quit
)";

TEST(OnlineDefaults, AReturningPlayerGetsTheCalendarTheNewsOnceAndTheWeeksArenaEvent) {
    if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first";
    test::GameRun run("orvanthe-online");
    run.ReturningPlayer(30)
        .Seed([](engine::KeyValueStore& seed) {
            seed.SetString("lastSavedVersion", "0.9.0");   // the player has just updated
            seed.DeleteKey("newsSeen_1_0");
            seed.SetInt("firstTimeSignIn", 0);
            seed.SetFloat("playerMoney", 5000);
            seed.SetInt("heroLevel_0", 3);
            seed.SetInt("heroLevel_2", 5);   // Arcani
            seed.SetInt("heroSelected_0", 1);
            seed.SetInt("heroSelected_1", 3);
            seed.SetInt("colliseumTickets", 2);
            seed.SetFloat("ColliseumTimer", 3000);
        })
        .Settings(kSettings)
        .Args({"--seed", "6"});
    const auto first = run.Play(kScript);
    ASSERT_TRUE(first.Succeeded()) << first.log;
    EXPECT_EQ(first.log.find("no internet"), std::string::npos) << first.log;
    EXPECT_EQ(first.log.find("no remote configuration source"), std::string::npos) << first.log;

    engine::KeyValueStore stored = run.Store();
    EXPECT_NE(stored.GetString("PlayerCalendar").find("\"_rewardClaimed\":true"), std::string::npos);
    EXPECT_EQ(stored.GetInt("colliseumTickets"), 1);
    EXPECT_EQ(stored.GetInt("newsSeen_1_0"), 1);
    EXPECT_NE(run.Read("data/analytics.jsonl").find("Coliseum_ArcaniOrigins_Started"), std::string::npos);

    // The next start: the news was seen, so its pop-up does not come again.
    const auto second = run.Play("wait 8\ntap OnNextNews\nquit\n");
    EXPECT_FALSE(second.Succeeded());
    EXPECT_NE(second.log.find("no active object called 'OnNextNews'"), std::string::npos) << second.log;
}

} // namespace
