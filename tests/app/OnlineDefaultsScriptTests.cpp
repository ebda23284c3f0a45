// A returning player on the stand-ins' defaults (no probe, no time server, no
// remote source: only the clock pinned to a Tuesday noon) run by the real
// executable: the start has internet, the calendar opens with the server clock
// and a gift is claimed, this version's news shows once, the arena lists the
// week's event from the shipped server-side file and a wave starts for a ticket.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/PlayerPrefs.h"
#include "tests/support/GameExecutable.h"
#include "tests/support/TempDir.h"

namespace {

// 2026-12-29 12:00 UTC: week turn 2974, the second of the three arena events
// (Arcani's) and no weekend promotion.
constexpr const char* kSettings = R"({"serverTime": {"localEpoch": 1798545600}})";

constexpr const char* kScript = R"(
wait 8
tap OnNextNews
frames 5
tap OnClose
frames 10
tap ClaimReward_0
frames 30
tap ButtonPressClose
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

class OnlineDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
        std::filesystem::create_directories(dir.File("data"));
        engine::KeyValueStore seed(dir.File("data/prefs.sqlite3"));
        test::MarkTutorialDone(seed);
        seed.SetInt("tarvelEnginePrivacyAccept", 1);
        seed.SetString("lastSavedVersion", "0.9.0");   // the player has just updated
        seed.SetInt("firstTimeSignIn", 0);
        seed.SetInt("playerWave", 30);
        seed.SetFloat("playerMoney", 5000);
        seed.SetInt("heroLevel_0", 3);
        seed.SetInt("heroLevel_2", 5);   // Arcani
        seed.SetInt("heroSelected_0", 1);
        seed.SetInt("heroSelected_1", 3);
        seed.SetInt("colliseumTickets", 2);
        seed.SetFloat("ColliseumTimer", 3000);
        seed.Save();
        dir.Write("data/settings.json", kSettings);
    }

    int Run(const std::string& script, const std::string& log) {
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + dir.Path() +
                                " " + test::GameExecutable() + " --headless --seed 6 --data-dir " + dir.File("data") +
                                " --script " + dir.Write("s.txt", script) + " >" + dir.File(log) + " 2>&1 </dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir dir{"orvanthe-online"};
};

TEST_F(OnlineDefaults, AReturningPlayerGetsTheCalendarTheNewsOnceAndTheWeeksArenaEvent) {
    ASSERT_EQ(Run(kScript, "first.txt"), 0) << dir.Read("first.txt");
    const std::string log = dir.Read("first.txt");
    EXPECT_EQ(log.find("no internet"), std::string::npos) << log;
    EXPECT_EQ(log.find("no remote configuration source"), std::string::npos) << log;

    engine::KeyValueStore stored(dir.File("data/prefs.sqlite3"));
    EXPECT_NE(stored.GetString("PlayerCalendar").find("\"_rewardClaimed\":true"), std::string::npos);
    EXPECT_EQ(stored.GetInt("colliseumTickets"), 1);
    EXPECT_EQ(stored.GetInt("newsSeen_1_0"), 1);
    EXPECT_NE(dir.Read("data/analytics.jsonl").find("Coliseum_ArcaniOrigins_Started"), std::string::npos);

    // The next start: the news was seen, so its pop-up does not come again.
    EXPECT_NE(Run("wait 8\ntap OnNextNews\nquit\n", "second.txt"), 0);
    EXPECT_NE(dir.Read("second.txt").find("no active object called 'OnNextNews'"), std::string::npos)
        << dir.Read("second.txt");
}

} // namespace
