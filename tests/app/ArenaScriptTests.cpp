// A played game (tutorial done, wave 30, two heroes) run headless by a script
// from the home screen: the heroes window with a skin pick, then the arena
// window and an arena wave started for a ticket, handed to the archery scene.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "app/StartScene.h"
#include "content/Content.h"
#include "engine/DataFiles.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "liveops/ColliseumEventsManager.h"
#include "platform/Reachability.h"
#include "platform/RemoteConfig.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kScript = R"(
wait 30
tap ButtonPressUpgradeHeroe_1
frames 3
tap HeroRow_Vesta
tap ButtonNextSkin
tap ButtonCloseHeroes
frames 3
tap ButtonPressColliseum
frames 3
tap ButtonPlayTicket_VestaTrial
tap ButtonStoryNext
tap ButtonStoryPlay
frames 5
quit
)";

// The game runs in a child process: a whole run leaves process-wide state
// (quit singletons, loaded texts) that later tests must not inherit.
class ArenaScript : public ::testing::Test {
protected:
    void SetUp() override { Seed(); }

    void Seed() {
        std::filesystem::create_directories(dir.File("data"));
        engine::KeyValueStore store(dir.File("data") + "/prefs.sqlite3");
        for (int i = 0; i < 28; ++i) store.SetInt("tutorialStep_" + std::to_string(i), 1);
        store.SetInt("tarvelEnginePrivacyAccept", 1);
        store.SetString("lastSavedVersion", "1.0.0");
        store.SetInt("newsSeen_1_0", 1);   // this version's news seen
        store.SetInt("firstTimeSignIn", 0);
        store.SetInt("playerWave", 30);
        store.SetFloat("playerMoney", 100);   // a store without gold is a new player
        store.SetInt("heroLevel_0", 3);
        store.SetInt("heroLevel_5", 23);   // Vesta
        store.SetInt("heroSelected_0", 1);
        store.SetInt("heroSelected_1", 6);
        store.SetInt("Vesta_Awaken_unlocked", 1);
        store.SetInt("colliseumTickets", 2);
        store.SetFloat("ColliseumTimer", 3000);   // the next refill is still far
        store.Save();
        std::ofstream(dir.File("data") + "/settings.json") << R"({"serverTime": {"offline": true}})";
    }

    // Runs the script; the archery scene's stand-in writes what it was handed
    // ("<event> <wave>") to handover.txt.
    int Run(const std::string& script) {
        const std::string scriptFile = dir.Write("arena.txt", script);
        const std::string handover = dir.File("handover.txt");
        const std::string log = dir.File("output.txt");
        pid_t pid = fork();
        if (pid == 0) {
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(out, 2);
            content::RegisterAll();
            // The archery scene is its own subsystem: a stand-in records what it is handed.
            engine::SceneManager::Register(ColliseumEventsManager::kChallengeScene, [handover] {
                std::ofstream file(handover, std::ios::app);
                ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
                const EventDefinition* e = arena ? arena->CurrentEventInPlay() : nullptr;
                file << (e ? e->eventID : "none") << " " << (arena ? arena->WaveToPlay().value_or(-1) : -1) << "\n";
            });
            platform::Reachability::ScriptReply(20);
            // The server answers with the game's own built-in values, sample arena events included.
            platform::RemoteConfig::SetSourceText(engine::DataFiles::ReadDataAsset("Data/RemoteConfigDefaults"));
            app::Options o;
            o.dataDir = dir.File("data");
            o.seed = 7;
            o.headless = true;
            o.script = scriptFile;
            app::HeadlessFrontEnd fe(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
            const app::RunResult r = app::RunGame(o, fe, app::StartScene());
            std::fprintf(stderr, "%s\n", r.message.c_str());
            std::fflush(nullptr);
            _exit(r.exitCode);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir dir;
};

TEST_F(ArenaScript, TheHeroesWindowAndTheArenaOpenFromHomeAndAWaveStarts) {
    ASSERT_EQ(Run(kScript), 0) << dir.Read("output.txt");
    EXPECT_EQ(dir.Read("handover.txt"), "VestaTrial 1\n");

    engine::KeyValueStore store(dir.File("data") + "/prefs.sqlite3");
    EXPECT_EQ(store.GetString("Vesta_SelectedSkin"), "Vesta_Awaken");
    EXPECT_EQ(store.GetInt("colliseumTickets"), 1);
    EXPECT_EQ(store.GetInt("ColliseumUnlocked"), 1);
    EXPECT_LT(store.GetFloat("ColliseumTimer"), 3000.0f);
    EXPECT_NE(dir.Read("data/analytics.jsonl").find("Coliseum_VestaTrial_Started"), std::string::npos);
}

} // namespace
