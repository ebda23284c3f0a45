#pragma once
// A returning player (tutorial done, wave 10, 5000 gold) whose game has a
// server clock (a local time server at `kServerNow`), the network and a remote
// configuration read from the data folder, driven through the real executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "engine/PlayerPrefs.h"
#include "tests/services/StartupTestSupport.h"
#include "tests/support/GameExecutable.h"
#include "tests/support/TempDir.h"

namespace apptest {

class OnlinePlayerScript : public ::testing::Test {
protected:
    static constexpr double kServerNow = 1700003600.0;

    // `remote` is the remote configuration's text; `settings` more members of the settings object.
    void SetUpPlayer(const std::string& remote, const std::string& settings = "") {
        if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
        data = dir.File("data");
        std::filesystem::remove_all(data);   // a fresh player for each call
        std::filesystem::create_directories(data);
        engine::KeyValueStore seed(data + "/prefs.sqlite3");
        test::MarkTutorialDone(seed);
        seed.SetInt("tarvelEnginePrivacyAccept", 1);
        seed.SetInt("playerWave", 10);
        seed.SetFloat("playerMoney", 5000.0f);
        seed.SetString("lastSavedVersion", "1.0.0");
        ASSERT_TRUE(seed.Save());
        const std::string port = server.Url().substr(17, server.Url().find('/', 17) - 17);
        dir.Write("data/settings.json", R"({"serverTime": {"url": ")" + server.Url() +
                                            R"("}, "remoteConfig": {"file": "remote.json"}, "network": {"probeHost": "127.0.0.1", "probePort": )" +
                                            port + "}" + (settings.empty() ? "" : ", " + settings) + "}");
        dir.Write("data/remote.json", remote);
    }

    // Changes the stored state between sessions.
    template <class F>
    void Seed(F change) {
        engine::KeyValueStore seed(data + "/prefs.sqlite3");
        change(seed);
        ASSERT_TRUE(seed.Save());
    }

    int Play(const std::string& script) {
        const std::string file = dir.Write("s.txt", script);
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + dir.Path() +
                                " " + test::GameExecutable() + " --headless --seed 4 --data-dir " + data + " --script " + file + " >" +
                                dir.File("out.txt") + " 2>&1 </dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    engine::KeyValueStore Stored() { return engine::KeyValueStore(data + "/prefs.sqlite3"); }
    std::string Log() { return dir.Read("out.txt"); }

    test::TempDir dir{"orvanthe-online"};
    startup_test::TimeServer server{startup_test::TimestampBody(kServerNow)};
    std::string data;
};

} // namespace apptest
