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
#include "engine/sdl/PngFile.h"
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

TEST_F(ChallengeScript, PausingAndResumingLoosesNoArrowAndATapInTheFieldStillShoots) {
    // Every arrow the archer looses is made from its template: count them.
    static int arrows = 0;
    arrows = 0;
    engine::Resources::RegisterTemplate("Challenge/ChallengeArrow", [](engine::Transform* parent) {
        ++arrows;
        return engine::GameObject::Create("ChallengeArrow", parent);
    });
    const app::RunResult paused = Run("wait 2\ntap OpenPauseMenu\nframes 5\ntap CloseWindow\nwait 2\nquit\n");
    ASSERT_EQ(paused.exitCode, 0) << paused.message;
    EXPECT_EQ(arrows, 0) << "the pause or the resume tap reached the archer";
    const app::RunResult shot = Run("wait 2\ntap OpenPauseMenu\nframes 5\ntap CloseWindow\nwait 2\ntapat 640 330\nwait 1\nquit\n");
    ASSERT_EQ(shot.exitCode, 0) << shot.message;
    EXPECT_EQ(arrows, 1);
}

// Red, green and blue of a screenshot's pixel.
struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const engine::PngImage& png, int x, int y) {
    const uint32_t p = png.At(x, y);
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

TEST_F(ChallengeScript, TheDefeatCanvasDarkensTheSceneAndNeverTurnsWhite) {
    // Screenshots every quarter second across the defeat and its return.
    std::string script = "wait 30\n";
    for (int i = 0; i < 40; ++i) script += "wait 0.25\nscreenshot " + dir.File("lose" + std::to_string(i) + ".png") + "\n";
    const app::RunResult r = Run(script + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    int darkened = 0;
    for (int i = 0; i < 40; ++i) {
        auto png = engine::ReadPng(dir.File("lose" + std::to_string(i) + ".png"));
        ASSERT_TRUE(png);
        const Rgb sky = PixelAt(*png, 300, 300);   // open sky, away from every figure and widget
        EXPECT_FALSE(sky.r > 200 && sky.g > 200 && sky.b > 200) << "shot " << i << " is white";
        if (sky.b < 120 && sky.r >= sky.b - 20) ++darkened;   // the dark red backdrop over the blue sky
    }
    EXPECT_GT(darkened, 0) << "the defeat canvas never showed";
}

TEST_F(ChallengeScript, ThePowerBarSitsInItsPlaceWithItsHighlightOnTheFillsEdge) {
    const std::string shot = dir.File("draw.png");
    const app::RunResult r = Run("wait 3\ndrag 640 330 640 330 0.6\nscreenshot " + shot + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    auto png = engine::ReadPng(shot);
    ASSERT_TRUE(png);
    // The bar's middle row, 40 px plus half its height above the bottom edge (the canvas scales 1280 x 720).
    const int barRow = 720 - 40 * 720 / 1080 - 18 * 720 / 1080;
    int yellow = 0, white = 0, lowRowPanel = 0;
    for (int x = 440; x < 840; ++x) {
        const Rgb p = PixelAt(*png, x, barRow);
        if (p.r > 220 && p.g > 160 && p.b < 80) ++yellow;
        if (p.r > 235 && p.g > 235 && p.b > 235) ++white;
        const Rgb low = PixelAt(*png, x, 716);
        if (low.b < 100) ++lowRowPanel;   // the bar's dark panel where the sky should be
    }
    EXPECT_GT(yellow, 100) << "the fill is not on the bar's row";
    EXPECT_GT(white, 2) << "no highlight on the fill's edge";
    EXPECT_EQ(lowRowPanel, 0) << "the bar lies on the bottom edge";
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

// A wave paid with a rewarded video that turns out to have no record: the ad
// play comes back, no ticket is made, and starting the game with fewer tickets
// than the maximum does not count as a ticket spent.
TEST_F(ArenaFromHome, AnUnplayableWavePaidWithAVideoGivesBackTheAdPlayAndNoTicket) {
    const std::string data = dir.File("data");
    std::string remote = dir.Read("data/remote.json");
    const std::string waves = "\"eventStartWave\": 1, \"eventEndWave\": 4";
    ASSERT_NE(remote.find(waves), std::string::npos);
    remote.replace(remote.find(waves), waves.size(), "\"eventStartWave\": 70, \"eventEndWave\": 73");   // no records
    std::ofstream(data + "/remote.json") << remote;
    std::ofstream(data + "/settings.json") << R"({"remoteConfig": {"file": "remote.json"}, "serverTime": {"offline": true},
        "ads": {"configuration": {"AndroidRewardedVideoAdUnitId": "rv", "AndroidInterstitialAdUnitId": "in"}}})";
    {
        engine::KeyValueStore store(data + "/prefs.sqlite3");
        store.SetInt("colliseumTickets", 0);
        store.SetFloat("ColliseumTimer", 3000);   // no refill during the run
        store.Save();
    }
    engine::LogCapture log;
    const app::RunResult r = RunHeadless(dir, R"(wait 25
tap ButtonPressColliseum
wait 1
tap ButtonPlayAd_VestaTrial
wait 8
tap ButtonStoryNext
tap ButtonStoryPlay
wait 3
quit
)", app::StartScene(), 4);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_TRUE(log.Contains("no playable wave record"));
    EXPECT_EQ(Stored("Colliseum_PlayerViewedAds"), 0);
    EXPECT_EQ(Stored("colliseumTickets"), 0);
}

} // namespace
