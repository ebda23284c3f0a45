// The archery scene played by the game's own front end and script runner: from
// the home screen through the arena window and Vesta's event, a wave won by drags
// aimed at the marching enemies and a wave lost by holding fire; and the scene
// opened on its own on a stored wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "challenge/ChallengeArcherBehaviour.h"
#include "challenge/ChallengeArenaHooks.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeGameManager.h"
#include "challenge/ChallengeTutorialController.h"
#include "content/ChallengeScene.h"
#include "content/Content.h"
#include "engine/DataFiles.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "framework/TarvelInjector.h"
#include "platform/Reachability.h"
#include "framework/SceneParameters.h"
#include "liveops/ColliseumEventsManager.h"
#include "progression/HeroesSkinsManager.h"
#include "app/StartScene.h"
#include <fstream>
#include "tests/app/ArenaWinningScript.h"
#include "tests/support/TempDir.h"

namespace {

// Wave 1 won, then the end of the run.
std::string WinningScript() { return test::ArenaWaveOneWinningLines() + "quit\n"; }

// The game run headless on the scratch folder's "data", from `scene`, playing `script`.
app::RunResult RunHeadless(const test::TempDir& dir, const std::string& script, const std::string& scene,
                           uint64_t seed) {
    app::Options o;
    o.dataDir = dir.File("data");
    o.seed = seed;
    o.headless = true;
    o.script = dir.Write("script.txt", script);
    app::HeadlessFrontEnd fe(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    return app::RunGame(o, fe, scene);
}

class ChallengeScript : public ::testing::Test {
protected:
    void SetUp() override {
        ChallengeArenaHooks::Reset();
        TarvelInjector::ResetForTests();
        content::RegisterAll();
        std::filesystem::create_directories(dir.File("data"));
        engine::KeyValueStore store(dir.File("data") + "/prefs.sqlite3");
        store.SetString(ChallengeConfigurableSpawner::kWaveToPlayKey, "Challenge/WaveConfig/ChallengeWaveConfig_1");
        store.SetInt(ChallengeTutorialController::CHALLENGE_TUTORIAL_DONE, 1);
        store.Save();
    }
    void TearDown() override {
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
        ChallengeArenaHooks::Reset();
    }
    app::RunResult Run(const std::string& script) {
        return RunHeadless(dir, script, ChallengeGameManager::kSceneName, 3);
    }
    test::TempDir dir;
};

TEST_F(ChallengeScript, AWaveWonByAimedDrags) {
    engine::LogCapture log;
    const app::RunResult r = Run(WinningScript());
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_TRUE(log.Contains("wave won with 3 lives left")) << WinningScript();
    // Opened with no event in play, the win records nothing.
    EXPECT_TRUE(log.Contains("a victory with no event in play changes nothing"));
    engine::KeyValueStore store(dir.File("data") + "/prefs.sqlite3");
    EXPECT_FALSE(store.HasKey("_winsAmount"));
}

TEST_F(ChallengeScript, AWaveLostByHoldingFire) {
    engine::LogCapture log;
    const app::RunResult r = Run("wait 45\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_TRUE(log.Contains("wave lost, 2 of 3 enemies gone"));
    EXPECT_FALSE(log.Contains("wave won"));
}

} // namespace

namespace {

// From the home screen: a player past wave 20 with Vesta recruited and one ticket opens
// the arena, plays the first wave of Vesta's event (story, then the scene) and comes back.
class ArenaFromHome : public ::testing::Test {
protected:
    void SetUp() override {
        ChallengeArenaHooks::Reset();
        TarvelInjector::ResetForTests();
        // The process-wide pieces a run before this one may have made.
        ColliseumEventsManager::ResetForTests();
        SceneParameters::ResetForTests();
        HeroesSkinsManager::ResetForTests();
        ColliseumEventsManager::OnEventWaveFinished.RemoveAllCallbacks();
        content::RegisterAll();
        platform::Reachability::ScriptReply(20);
        const std::string data = dir.File("data");
        std::filesystem::create_directories(data);
        // Remote values (the arena opens only on remote configuration): the shipped defaults.
        std::filesystem::copy_file(engine::DataFiles::ContentDir() + "/Data/RemoteConfigDefaults.json", data + "/remote.json");
        std::ofstream(data + "/settings.json") << R"({"remoteConfig": {"file": "remote.json"}, "serverTime": {"offline": true}})";
        engine::KeyValueStore store(data + "/prefs.sqlite3");
        store.SetInt("tarvelEnginePrivacyAccept", 1);
        store.SetFloat("playerMoney", 500);
        store.SetInt("playerWave", 21);
        store.SetInt("heroLevel_0", 1);
        store.SetInt("heroLevel_5", 1);   // Vesta
        for (int i = 0; i < 40; ++i) store.SetInt("tutorialStep_" + std::to_string(i), 1);
        store.SetInt(ChallengeTutorialController::CHALLENGE_TUTORIAL_DONE, 1);
        store.Save();
    }
    void TearDown() override {
        platform::Reachability::Reset();
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
        ChallengeArenaHooks::Reset();
    }
    // The challenge's lines, then back home the arena window is open again (its close is tapped).
    app::RunResult Run(std::string challenge) {
        challenge.replace(challenge.rfind("quit"), 4, "wait 3\ntap ButtonCloseColliseum\nquit");
        return RunHeadless(dir, std::string(kToTheArena) + challenge, app::StartScene(), 4);
    }
    int Stored(const std::string& key) {
        engine::KeyValueStore store(dir.File("data") + "/prefs.sqlite3");
        return store.GetInt(key, -1);
    }
    static constexpr const char* kToTheArena = R"(wait 25
tap ButtonPressColliseum
wait 1
tap ButtonPlayTicket_VestaTrial
wait 1
tap ButtonStoryNext
tap ButtonStoryPlay
)";
    test::TempDir dir;
};

TEST_F(ArenaFromHome, AWaveWonRaisesTheEventsWinsByOne) {
    engine::LogCapture log;
    const app::RunResult r = Run(WinningScript());
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_TRUE(log.Contains("wave won with 3 lives left"));
    EXPECT_EQ(Stored("VestaTrial_winsAmount"), 1);
    EXPECT_EQ(Stored("colliseumTickets"), 2);   // the renewal filled 3; one paid the wave
}

TEST_F(ArenaFromHome, AWaveLostGainsNothingAndTheTicketStaysSpent) {
    engine::LogCapture log;
    const app::RunResult r = Run("wait 45\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_TRUE(log.Contains("wave lost"));
    EXPECT_LE(Stored("VestaTrial_winsAmount"), 0);
    EXPECT_EQ(Stored("colliseumTickets"), 2);
}

} // namespace
