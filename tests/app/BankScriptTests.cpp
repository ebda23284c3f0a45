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
#include "tests/support/TempDir.h"

namespace {

constexpr double kServerNow = 1700003600.0;

std::string Executable() {
    auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "orvanthe").string();
}

// Tutorial done, ten colonies at the top level (enough income that an hour is a
// small share of a full bank, so the tap pays at once), a level-0 bank stamped
// an hour before the server's time at 50 gold a minute.
void SeedReturningBankPlayer(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine::KeyValueStore seed(dataDir + "/prefs.sqlite3");
    for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i) seed.SetInt("tutorialStep_" + std::to_string(i), 1);
    seed.SetInt("tarvelEnginePrivacyAccept", 1);
    seed.SetInt("playerWave", 30);
    seed.SetFloat("playerMoney", 1000.0f);
    for (int i = 1; i <= 10; ++i) {
        seed.SetInt("citiesConquered_" + std::to_string(i), 1);
        seed.SetInt("citiesLevel_" + std::to_string(i), 4);
    }
    seed.SetInt("bankLvl", 0);
    seed.SetInt("bankCheckLevel", 0);
    seed.SetFloat("bankCheckColoniesIncome", 50.0f);
    seed.SetString("bankCheckTimeStamp", engine::Numbers::Double(kServerNow - 3600.0));
    seed.SetInt("tutorialBank", 1);
    seed.SetInt("playerVictories", 10);   // a full home track whose reward the last session did not pay
    seed.SetInt("playerGems", 2);
    ASSERT_TRUE(seed.Save());
}

TEST(BankScript, AReturningPlayerCollectsAnHourOfBankGoldAndAFullTracksGems) {
    if (!std::filesystem::exists(Executable())) GTEST_SKIP() << "build the orvanthe target first";
    test::TempDir dir{"orvanthe-bank"};
    startup_test::TimeServer server(startup_test::TimestampBody(kServerNow));
    const std::string data = dir.File("data");
    SeedReturningBankPlayer(data);
    const std::string port = server.Url().substr(17, server.Url().find('/', 17) - 17);
    dir.Write("data/settings.json", R"({"serverTime": {"url": ")" + server.Url() +
                                        R"("}, "network": {"probeHost": "127.0.0.1", "probePort": )" + port + "}}");
    const std::string script = dir.Write("s.txt", "frames 600\ntap ButtonPressUpgradeBank\nframes 30\nquit\n");
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + dir.Path() +
                            " " + Executable() + " --headless --seed 4 --data-dir " + data + " --script " + script +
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
