// The game as orvanthe composes it, with the platform stand-ins as shipped: a
// returning player's session and a fresh start played by the executable, read
// back from the files the stand-ins write; and every hook the lower folders
// declare, with the subsystem that fills it, checked once the main scene runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "app/StartScene.h"
#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIWindowCloud.h"
#include "battle/hooks/ArenaHooks.h"
#include "battle/hooks/BankHooks.h"
#include "battle/hooks/CardsHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "battle/hooks/OfferHooks.h"
#include "battle/hooks/StoreHooks.h"
#include "challenge/ChallengeArenaHooks.h"
#include "challenge/ChallengeEnemyBehaviour.h"
#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "framework/ManagersRetryController.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelEventHandler.h"
#include "framework/WorldScreenSource.h"
#include "platform/GameServices.h"
#include "liveops/PromotionController.h"
#include "platform/Settings.h"
#include "progression/StoreCardDraw.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/PrivacyManager.h"
#include "state/CloudSave.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigLoadData.h"
#include "state/RemoteConfigManager.h"
#include "tests/support/GameRun.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TempDir.h"

namespace {

// The deployment a player's device has: a network, the remote configuration,
// ad unit ids and a signed-in game-services account with its leaderboard and
// achievement ids. The remote configuration asks for an interstitial after
// every wave (the ads counter's flag at 1).
std::string DeviceSettings(int probePort) {
    std::string achievements;
    for (int i = 0; i < 19; ++i) achievements += (i ? ",\"a" : "\"a") + std::to_string(i) + "\"";
    return R"({ "network": { "probeHost": "127.0.0.1", "probePort": )" + std::to_string(probePort) + R"( },
  "remoteConfig": { "file": "remote.json" },
  "ads": { "configuration": { "AndroidRewardedVideoAdUnitId": "video", "AndroidInterstitialAdUnitId": "interstitial",
                              "AndroidRewardedInterstitialAdUnitId": "rewarded-interstitial",
                              "AndroidBannerAdUnitId": "banner" } },
  "gameServices": { "signedIn": true, "leaderboardIds": ["board_waves"], "achievementIds": [)" +
           achievements + "] } }";
}
constexpr const char* kRemoteConfig = R"({ "ads_wave_flag": "1" })";

// One line of a stand-in's JSON-lines file.
struct Record {
    std::string type, name;
    std::map<std::string, std::string> params;
    double value = 0;
};

std::vector<Record> ReadLines(const std::string& path) {
    std::vector<Record> records;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto parsed = engine::Json::Parse(line);
        if (!parsed) continue;
        Record r;
        r.type = parsed.value.Get("type").AsString().value_or("");
        r.name = parsed.value.Get(r.type == "score" || r.type == "achievement" ? "id" : "name").AsString().value_or("");
        r.value = parsed.value.Get("value").AsDouble().value_or(0);
        for (const auto& m : parsed.value.Get("params").Members()) r.params[m.key] = m.value.AsString().value_or("");
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<Record> Events(const std::vector<Record>& all) {
    std::vector<Record> events;
    for (const auto& r : all)
        if (r.type == "event") events.push_back(r);
    return events;
}

// Positions of the events of that name, in log order.
std::vector<size_t> Find(const std::vector<Record>& events, const std::string& name) {
    std::vector<size_t> at;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == name) at.push_back(i);
    return at;
}

// A player who finished the first-run tutorial, accepted the privacy terms and
// stands at wave 10 with 5000 gold.
void StoreReturningPlayer(engine::KeyValueStore& store) {
    test::SeedReturningPlayer(store, 10);
    store.SetFloat("playerMoney", 5000.0f);
    store.SetString("lastSavedVersion", "1.0.0");
}

// The network the connectivity check's ping reaches is a loopback server.
class ComposedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutablePath();
        ASSERT_GT(network.Port(), 0);
        run.Args({"--seed", "3"}).Settings(DeviceSettings(network.Port()));
        run.Dir().Write("data/remote.json", kRemoteConfig);
    }

    int Play(const std::string& script) {
        last = run.Play(script);
        return last.exited ? last.exitCode : -1;
    }
    std::string Output() { return last.log; }

    test::LocalServer network;
    test::GameRun run{"orvanthe-composed"};
    const std::string data = run.DataDir();
    test::GameRun::Outcome last;
};

// The logo, the loader and the start-up managers, then the home screen.
constexpr const char* kReachHome = "wait 25\n";

// Wave 10 with no soldiers sent: the gate falls (after the one recovery video
// the wave offers). Then the wall and the archers are raised and wave 10 is
// played again sending swordsmen; then a look at the map and back home.
std::string ReturningPlayerSession() {
    std::string s = kReachHome;
    s += "tap ButtonPressNextWave\nwait 2\n# the wave's army hint\ntap ButtonPressCloseWindow\nwait 200\n";
    for (int i = 0; i < 6; ++i) s += "tap ButtonPressUpgrade_0\ntap ButtonPressUpgrade_1\n";
    s += "tap ButtonPressNextWave\n";
    for (int i = 0; i < 8; ++i) s += "tap ButtonPressSpawnDefenceMeelee\nwait 5\n";
    s += "wait 120\ntap ButtonPressMap\nwait 5\ntap ButtonMainMenu\nwait 10\nquit\n";
    return s;
}

TEST_F(ComposedGameTest, AReturningPlayersLostAndWonWaveAndAMapVisitReachAnalyticsAdsAndGameServices) {
    run.Seed(StoreReturningPlayer);
    ASSERT_EQ(Play(ReturningPlayerSession()), 0) << Output();
    const auto events = Events(ReadLines(data + "/analytics.jsonl"));

    // The game start goes out once a run, at the first main-scene start, with the player's figures.
    const auto started = Find(events, "gameStarted");
    ASSERT_EQ(started.size(), 1u) << "the return from the map is no new start\n" << Output();
    EXPECT_EQ(events[started[0]].params,
              (std::map<std::string, std::string>{{"playerSoft", "5000"}, {"playerHard", "0"}, {"currentWave", "10"},
                                                  {"conqueredCities", "1"}, {"bankLevel", "-1"}}));

    const auto waveStarts = Find(events, "waveStarted");
    const auto failed = Find(events, "waveFailed");
    const auto completed = Find(events, "waveCompleted");
    ASSERT_EQ(waveStarts.size(), 2u) << Output();
    ASSERT_EQ(failed.size(), 1u) << Output();
    ASSERT_EQ(completed.size(), 1u) << Output();
    for (size_t at : waveStarts) EXPECT_EQ(events[at].params.at("currentWave"), "10");
    EXPECT_EQ(events[failed[0]].params.at("currentWave"), "10");
    EXPECT_EQ(events[completed[0]].params.at("lastWave"), "10");
    EXPECT_LT(waveStarts[0], failed[0]);
    EXPECT_LT(failed[0], waveStarts[1]);
    EXPECT_LT(waveStarts[1], completed[0]);
    // Wave 10 is one of the counted waves.
    ASSERT_EQ(Find(events, "waves10").size(), 1u);
    EXPECT_LT(waveStarts[1], Find(events, "waves10")[0]);

    // The gold each wave brought, counted after each result.
    const auto earned = Find(events, "earnSoft");
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_EQ(events[earned[0]].params.at("softEarnSource"), "Waves");
    EXPECT_EQ(events[earned[1]].params.at("currentWave"), "11") << "after a win, the next wave's number";

    // The ads rule asks for an interstitial after each wave here; the ad network fills it.
    const auto requested = Find(events, "AdsInterstitialRequestSource");
    const auto shown = Find(events, "AdsInterstitialImpressionSource");
    ASSERT_EQ(requested.size(), 2u) << Output();
    ASSERT_EQ(shown.size(), 2u) << Output();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(events[requested[i]].params.at("Source"), "Waves");
        EXPECT_LT(waveStarts[i], requested[i]);
        EXPECT_LT(requested[i], shown[i]);
    }

    // The falling gate was offered its recovery video once, and the player watched it.
    for (const char* name : {"AdsRewardedInterstitialOfferedSource", "AdsRewardedInterstitialRequestedSource",
                             "AdsRewardedInterstitialImpressionSource", "AdsRewardedInterstitialRewardedSource"}) {
        const auto at = Find(events, name);
        ASSERT_EQ(at.size(), 1u) << name;
        EXPECT_LT(waveStarts[0], at[0]) << name;
        EXPECT_LT(at[0], failed[0]) << name;
    }

    // Each wave's result submits the wave reached to the leaderboard.
    std::vector<double> scores;
    for (const auto& r : ReadLines(data + "/" + platform::GameServices::kReportsFileName))
        if (r.type == "score" && r.name == "board_waves") scores.push_back(r.value);
    EXPECT_EQ(scores, (std::vector<double>{10, 11}));
}

TEST_F(ComposedGameTest, AFreshStartLogsTheConsentRequestTheFirstLoadingAndTheAcceptanceInOrder) {
    ASSERT_EQ(Play("wait 20\ntap ButtonAccept\nwait 30\nquit\n"), 0) << Output();
    const auto events = Events(ReadLines(data + "/analytics.jsonl"));
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    ASSERT_GE(names.size(), 3u) << Output();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"gdprRequest", "firstLoadingComplete", "gdprAccepted"}));
    EXPECT_EQ(Find(events, "gameStarted").size(), 1u);
}

// --- every hook, and who fills it ---------------------------------------------------------

enum class Filler { Built, NotBuiltYet };

struct HookRow {
    const char* hook;
    const char* filledBy;
    Filler filler;
    std::function<bool()> filled;
    std::function<void()> clear;
};

template <class Slot>
HookRow SlotRow(const char* hook, const char* filledBy, Filler filler) {
    return {hook, filledBy, filler, [] { return Slot::Installed(); }, [] { Slot::Reset(); }};
}

#define FN_ROW(expr, filledBy, filler) \
    HookRow { #expr, filledBy, filler, [] { return static_cast<bool>(expr); }, [] { expr = nullptr; } }

std::vector<HookRow> HookTable() {
    using F = Filler;
    return {
        FN_ROW(TarvelEventHandler::gameStartedReporter, "analytics manager", F::Built),
        FN_ROW(TarvelEngine::CloudSaveGame, "login manager", F::Built),
        FN_ROW(WorldScreenSource::reader, "main-scene driver", F::Built),
        FN_ROW(PlayerSaveController::onLoadInitialComplete, "daily calendar and missions", F::Built),
        FN_ROW(ChallengeEnemyBehaviour::controllerNamed, "archery challenge's content", F::Built),
        FN_ROW(RemoteConfigLoadData::receivers().decodeChest, "chests", F::Built),
        FN_ROW(RemoteConfigLoadData::receivers().beginChests, "chests", F::Built),
        FN_ROW(RemoteConfigLoadData::receivers().loadGemsPromotion, "gems promotion", F::Built),
        FN_ROW(RemoteConfigLoadData::receivers().makeOfferPack, "offer packs", F::Built),
        FN_ROW(TutorialController::StartDailyMissions, "daily missions", F::Built),
        FN_ROW(UIWindowCloud::resetCalendarProgress, "daily calendar", F::Built),
        FN_ROW(UIWindowCloud::deleteColliseumEventsProgress, "arena", F::Built),
        // One row each.
        SlotRow<PlayerSaveAnalytics>("PlayerSaveAnalytics", "analytics", F::Built),
        SlotRow<PrivacyHooks>("PrivacyHooks", "analytics", F::Built),
        SlotRow<RemoteConfigHooks>("RemoteConfigHooks", "analytics and daily calendar", F::Built),
        SlotRow<CloudSaveHooks>("CloudSaveHooks", "hero skins, arena and archery", F::Built),
        SlotRow<CardsHooks>("CardsHooks", "cards", F::Built),
        SlotRow<BankHooks>("BankHooks", "bank", F::Built),
        SlotRow<OfferHooks>("OfferHooks", "offer packs and promotion", F::Built),
        SlotRow<HomeRewardHooks>("HomeRewardHooks", "home rewards", F::Built),
        SlotRow<HeroHooks>("HeroHooks", "heroes", F::Built),
        SlotRow<StoreHooks>("StoreHooks", "store", F::Built),
        SlotRow<ArenaHooks>("ArenaHooks", "arena", F::Built),
        SlotRow<ChallengeArenaHooks>("ChallengeArenaHooks", "arena", F::Built),
    };
}

// Seams a test fills to stand in for the game's own answer (the ads manager found among the objects, the save
// model's version check); the running game leaves them empty so that answer is the one it uses.
std::vector<HookRow> TestSeams() {
    using F = Filler;
    return {
        FN_ROW(ManagersRetryController::FindAdsManager, "none: the ads manager is found among the objects", F::Built),
        FN_ROW(StoreCardDraw::draw, "none: the card service draws", F::Built),
        FN_ROW(PromotionController::serverTime, "none: the server clock answers", F::Built),
    };
}
#undef FN_ROW

// The headless front end, looking at the hooks once the main scene has run a while.
class HookProbe : public app::HeadlessFrontEnd {
public:
    HookProbe() : HeadlessFrontEnd(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight) {}
    void EndFrame() override {
        if (seen || engine::SceneManager::GetActiveScene().name != "MainScene") return;
        if (++mainSceneFrames < 30) return;
        for (const auto& row : HookTable()) filled[row.hook] = row.filled();
        for (const auto& row : TestSeams()) filled[row.hook] = row.filled();
        homeDisplay = UpgradeWindowHooks::Display() != nullptr;
        colonyIncome = UpgradeWindowHooks::ColonyIncome() != nullptr;
        seen = true;
    }
    int mainSceneFrames = 0;
    bool seen = false;
    bool homeDisplay = false, colonyIncome = false;
    std::map<std::string, bool> filled;
};

TEST(HookTable, EveryHookWhoseSubsystemIsBuiltIsFilledOnceTheMainSceneRuns) {
    for (const auto& row : HookTable()) row.clear();   // nothing left over from other tests
    for (const auto& row : TestSeams()) row.clear();
    content::RegisterAll();
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("data"));
    {
        engine::KeyValueStore store(dir.File("data") + "/prefs.sqlite3");
        StoreReturningPlayer(store);
        store.Save();
    }
    app::Options o;
    o.dataDir = dir.File("data");
    o.seed = 3;
    o.headless = true;
    o.script = dir.Write("s.txt", "wait 25\nquit\n");
    HookProbe probe;
    const app::RunResult r = app::RunGame(o, probe, app::StartScene());
    engine::Resources::ClearTemplates();
    engine::SceneManager::ClearRegistry();
    ASSERT_EQ(r.exitCode, 0) << r.message;
    ASSERT_TRUE(probe.seen) << "the main scene never ran";

    for (const auto& row : HookTable()) {
        SCOPED_TRACE(std::string(row.hook) + " (filled by " + row.filledBy + ")");
        switch (row.filler) {
            case Filler::Built: EXPECT_TRUE(probe.filled[row.hook]) << "its subsystem is built: the game must fill it"; break;
            case Filler::NotBuiltYet: EXPECT_FALSE(probe.filled[row.hook]) << "filled: mark its row as built"; break;
        }
    }
    // The upgrade windows call these two directly, so the running scene must offer both.
    EXPECT_TRUE(probe.homeDisplay) << "the upgrade windows find no home display";
    EXPECT_TRUE(probe.colonyIncome) << "the upgrade windows find no colony income ticker";
    for (const auto& row : TestSeams()) {
        SCOPED_TRACE(row.hook);
        EXPECT_FALSE(probe.filled[row.hook]) << "a test seam: the game's own answer must be the one it uses";
    }
}

} // namespace
