// The bank and the victory track as a returning player meets them in the real
// executable: the server clock says an hour has passed since the bank was last
// stamped, and a tap on the home screen's bank button collects the gold; the
// home track, full from the last session, pays its gems as it slides in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "engine/PlayerPrefs.h"
#include "state/PlayerSaveController.h"
#include "tests/services/StartupTestSupport.h"
#include "tests/app/ReturningBankPlayer.h"
#include "tests/support/TempDir.h"
#include "tests/support/GameExecutable.h"

namespace {

constexpr double kServerNow = 1700003600.0;

void SeedReturningBankPlayer(const std::string& dataDir) {
    ASSERT_TRUE(test::SeedReturningBankPlayer(dataDir, kServerNow));
}

TEST(BankScript, AReturningPlayerCollectsAnHourOfBankGoldAndAFullTracksGems) {
    if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
    test::TempDir dir{"orvanthe-bank"};
    startup_test::TimeServer server(startup_test::TimestampBody(kServerNow));
    const std::string data = dir.File("data");
    SeedReturningBankPlayer(data);
    const std::string port = server.Url().substr(17, server.Url().find('/', 17) - 17);
    dir.Write("data/settings.json", R"({"serverTime": {"url": ")" + server.Url() +
                                        R"("}, "network": {"probeHost": "127.0.0.1", "probePort": )" + port +
                                        R"(}, "remoteConfig": {"offline": true}})");
    const std::string script = dir.Write("s.txt", "frames 600\ntap ButtonPressUpgradeBank\nframes 30\nquit\n");
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + dir.Path() +
                            " " + test::GameExecutable() + " --headless --seed 4 --data-dir " + data + " --script " + script +
                            " >" + dir.File("out.txt") + " 2>&1 </dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.Read("out.txt");

    engine::KeyValueStore stored(data + "/prefs.sqlite3");
    // 60 minutes (and the few seconds the start took) x 50 gold x 0.10 at level 0.
    const float money = stored.GetFloat("playerMoney", 0.0f);
    EXPECT_GE(money, 1300.0f) << dir.Read("out.txt");
    EXPECT_LE(money, 1305.0f);
    EXPECT_EQ(stored.GetFloat("bankCheckPendingReward", -1.0f), 0.0f);
    EXPECT_GT(engine::Numbers::ParseDouble(stored.GetString("bankCheckTimeStamp", "")).value_or(0), kServerNow)
        << "the collect stamps the bank at the server's time";
    EXPECT_NE(dir.Read("data/analytics.jsonl").find(R"("softEarnSource":"Bank")"), std::string::npos);
    // The home screen's victory track slid in full and paid its gems once.
    EXPECT_EQ(stored.GetInt("playerGems", 0), 7);
    EXPECT_EQ(stored.GetInt("playerVictories", -1), 0);
}

} // namespace
