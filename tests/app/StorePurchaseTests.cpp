// Real-money and gem purchases through the orvanthe executable: a gem pack and
// a card pack bought from the home screen's store, and a kill between the
// grant's save and the store's finish that still grants exactly once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/TempDir.h"
#include "tests/support/GameExecutable.h"

extern char** environ;

namespace {

// From the start to the home screen of a returning, offline player.
constexpr const char* kToHome = "frames 900\ntap ButtonClose\nframes 10\n";

class StorePurchase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first";
        data = dir.File("data");
        std::filesystem::create_directories(data);
        engine::KeyValueStore seed(data + "/prefs.sqlite3");
        test::MarkTutorialDone(seed);
        seed.SetInt("tarvelEnginePrivacyAccept", 1);
        seed.SetInt("playerWave", 5);
        seed.Save();
        dir.Write("data/settings.json", R"({"network": {"offline": true}})");
    }

    // Starts the game headless on the data folder; the child's pid.
    pid_t Start(const std::string& script, const std::string& log) {
        const std::string file = dir.Write("script-" + std::to_string(++runs) + ".txt", script);
        std::vector<std::string> args = {test::GameExecutable(), "--headless", "--seed", "7", "--data-dir", data, "--script", file};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&io, 1, 2);
        posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid = -1;
        posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&io);
        return pid;
    }
    int Run(const std::string& script) {
        int status = 0;
        waitpid(Start(script, dir.File("run.txt")), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Gems() { return engine::KeyValueStore(data + "/prefs.sqlite3").GetInt("playerGems", -1); }
    std::string Transactions() { return dir.Read("data/purchases/transactions.json"); }

    test::TempDir dir{"orvanthe-store"};
    std::string data;
    int runs = 0;
};

TEST_F(StorePurchase, AGemPackAndACardPackBoughtFromTheHomeScreen) {
    const std::string script = std::string(kToHome) +
                               "tap ButtonPressStore_0\nframes 5\n"
                               "tap ButtonBuyIAP_0\nframes 5\n"   // 40 gems, through the stand-in
                               "tap ButtonPanel_1\nframes 5\n"
                               "tap ButtonOk_0\nframes 30\n"      // the basic card pack, 12 gems
                               "tap StopAnimationInit\nframes 75\n"
                               "tap Close\nframes 5\nquit\n";
    ASSERT_EQ(Run(script), 0) << dir.Read("run.txt");
    engine::KeyValueStore store(data + "/prefs.sqlite3");
    EXPECT_EQ(store.GetInt("playerGems", -1), ConfigPrefsController::iapReward[0] - 12);
    EXPECT_EQ(store.GetInt("playerCards", -1), 3);
    EXPECT_EQ(store.GetInt("vipUser", -1), 1);
    EXPECT_NE(Transactions().find("\"finished\": true"), std::string::npos) << Transactions();
    const std::string analytics = dir.Read("data/analytics.jsonl");
    EXPECT_NE(analytics.find("\"iapID\":\"orvanthe.gems.pack0\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"hardSpendSource\""), std::string::npos) << "the card pack's gems went out as spent";
}

TEST_F(StorePurchase, KilledBetweenTheGrantsSaveAndTheFinishItGrantsOnceAfterTheRestart) {
    // The store's acknowledgement is held back, so the kill lands after the save and before the finish.
    dir.Write("data/settings.json", R"({"network": {"offline": true}, "purchases": {"finishDelayFrames": 100000}})");
    const std::string fifo = dir.File("hold.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);
    const std::string script = std::string(kToHome) + "tap ButtonPressStore_0\nframes 5\ntap ButtonBuyIAP_3\nframes 10\n" +
                               "screenshot " + fifo + "\nquit\n";
    const pid_t pid = Start(script, dir.File("killed.txt"));
    bool killed = false;
    for (int waited = 0; waited < 6000 && !killed; ++waited) {
        pollfd p{reader, POLLIN, 0};
        if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(reader);
    ASSERT_TRUE(killed && WIFSIGNALED(status)) << dir.Read("killed.txt");

    const int granted = ConfigPrefsController::iapReward[3];
    EXPECT_EQ(Gems(), granted) << "the grant reached the disk";
    EXPECT_NE(Transactions().find("\"finished\": false"), std::string::npos) << "and the store never heard it finished";

    // The next start: the store hands the transaction back; it is finished, not granted again.
    dir.Write("data/settings.json", R"({"network": {"offline": true}})");
    ASSERT_EQ(Run(std::string(kToHome) + "frames 30\nquit\n"), 0) << dir.Read("run.txt");
    EXPECT_EQ(Gems(), granted);
    EXPECT_EQ(Transactions().find("\"finished\": false"), std::string::npos) << Transactions();
}

} // namespace
