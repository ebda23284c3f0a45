// The store's screens as a seeded player meets them in the real executable:
// the gems promotion's button and pop-up on the home screen, and the card pack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "state/ConfigPrefsController.h"
#include "tests/services/StartupTestSupport.h"
#include "tests/support/GameExecutable.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kServerNow = 1700003600.0;

class StoreScreens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
        data = dir.File("data");
        std::filesystem::create_directories(data);
    }

    // A returning player at `wave`; the shipped remote values with `replaced` put in.
    void Seed(int wave, int gems, const std::map<std::string, std::string>& replaced) {
        engine::KeyValueStore seed(data + "/prefs.sqlite3");
        test::MarkTutorialDone(seed);
        seed.SetInt("tarvelEnginePrivacyAccept", 1);
        seed.SetInt("playerWave", wave);
        seed.SetInt("playerGems", gems);
        seed.SetFloat("playerMoney", 5000.0f);
        seed.SetString("lastSavedVersion", "1.0.0");
        seed.SetInt("newsSeen_1_0", 1);   // this version's news seen
        ASSERT_TRUE(seed.Save());
        const auto parsed = engine::Json::Parse(ReadDefaults());
        std::string remote = "{";
        for (const auto& m : parsed.value.Members()) {
            const auto it = replaced.find(m.key);
            if (remote.size() > 1) remote += ",\n";
            remote += "\"" + m.key + "\": " + (it != replaced.end() ? it->second : m.value.Dump());
        }
        dir.Write("data/remote.json", remote + "}");
        const std::string port = server.Url().substr(17, server.Url().find('/', 17) - 17);
        dir.Write("data/settings.json", R"({"serverTime": {"url": ")" + server.Url() +
                                            R"("}, "remoteConfig": {"file": "remote.json"}, "network": {"probeHost": "127.0.0.1", "probePort": )" +
                                            port + "}}");
    }

    int Play(const std::string& script) {
        const std::string file = dir.Write("s.txt", script);
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + dir.Path() +
                                " " + test::GameExecutable() + " --headless --seed 4 --data-dir " + data + " --script " + file +
                                " >" + dir.File("out.txt") + " 2>&1 </dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string ReadDefaults() {
        std::ifstream in(engine::DataFiles::ContentDir() + "/Data/RemoteConfigDefaults.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int Gems() { return engine::KeyValueStore(data + "/prefs.sqlite3").GetInt("playerGems", -1); }

    test::TempDir dir{"orvanthe-store-screens"};
    startup_test::TimeServer server{startup_test::TimestampBody(kServerNow)};
    std::string data;
};

TEST_F(StoreScreens, WithAGemsPromotionTheHomeScreenStaysPlayable) {
    Seed(30, 100, {{"gemsPromotion", R"({"id": "Default", "initialDate": 1700000000, "endDate": 1700300000,
                                        "gemsAmount": [80, 410, 840, 1720, 4400, 9000]})"}});
    // The pop-up answers the back key; the day's gifts close with their own button;
    // the promotion's button leads to the promotion's gem packs; then the map.
    ASSERT_EQ(Play("wait 25\nkey back\nframes 5\ntap ButtonPressClose\nframes 5\n"
                   "tap PromoButtonOpenStore\nframes 5\ntap ButtonBuyIAP_0\nframes 5\ntap ButtonClose\nframes 5\n"
                   "tap ButtonPressMap\nwait 4\ntap ButtonPressStore_2\nframes 5\nquit\n"),
              0)
        << dir.Read("out.txt");
    EXPECT_EQ(Gems(), 100 + 80) << "the promotion's amount for the first pack";

    // The next start shows no pop-up again: past the day's gifts the home screen answers.
    ASSERT_EQ(Play("wait 25\ntap ButtonPressClose\nframes 5\ntap ButtonPressMap\nwait 4\ntap ButtonPressStore_2\nframes 5\nquit\n"), 0) << dir.Read("out.txt");
}

TEST_F(StoreScreens, ThePromotionPopUpClosesWithItsCloseButton) {
    Seed(30, 100, {{"gemsPromotion", R"({"id": "Default", "initialDate": 1700000000, "endDate": 1700300000,
                                        "gemsAmount": [80, 410, 840, 1720, 4400, 9000]})"}});
    ASSERT_EQ(Play("wait 25\ntap PromoPopUpClose\nframes 5\ntap ButtonPressClose\nframes 5\n"
                   "tap ButtonPressMap\nwait 4\ntap ButtonPressStore_2\nframes 5\nquit\n"),
              0)
        << dir.Read("out.txt");
}

} // namespace
