// The whole game played as a player plays it: scripts under tests/app/play that
// only tap and wait on what the screen shows, run through the real executable
// from a brand-new data folder, one after the other over that folder; then a
// second device that starts with nothing but the cloud save; and players
// seeded far on (ten colonies take hours of play) for the arena, the bank and
// a hero bought. And the same scripts on the same seed, played twice, give the
// same bytes.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/PlayerPrefs.h"
#include "tests/app/SeededPlayers.h"
#include "tests/support/GameRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRepo = fs::path(ORVANTHE_TEST_DATA_DIR).parent_path().parent_path();
// What the local server answers as its clock.
constexpr double kServerNow = 1700003600.0;
constexpr int kBankSeedGems = 150;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct ScriptRun {
    std::string script;
    int exitCode = -1;
    std::string output;
};

// One play-through in a run's folder: data/ is the player's folder, device/ a
// second device that only has the cloud folder, shots/ every screenshot the
// scripts take. `server` answers the clock and stands for the internet.
class PlayThrough {
public:
    explicit PlayThrough(test::LocalServer& server) : root_(run_.Root()) {
        run_.UseServer(server).Args({"--seed", "5"});
        // The server's remote values are the game's own built-in ones.
        for (const char* folder : kFolders)
            WriteFile(root_ / folder / "remote.json", ReadFile(kRepo / "content/data/Data/RemoteConfigDefaults.json"));
        fs::create_directories(root_ / "shots");
    }

    ScriptRun Play(const std::string& script, const std::string& folder) {
        std::string text = ReadFile(kRepo / "tests/app/play" / script);
        for (size_t at; (at = text.find("SHOTS/")) != std::string::npos;)
            text.replace(at, 6, (root_ / "shots").string() + "/");
        // The daily gifts and the bank need the server clock: only their folders ask for it.
        run_.Folder(folder).Settings(folder == "daily" || folder == "bank"
                                         ? R"({"remoteConfig": {"file": "remote.json"}})"
                                         : R"({"remoteConfig": {"file": "remote.json"}, "serverTime": {"offline": true}})");
        const test::GameRun::Outcome out = run_.Play(text);
        ScriptRun run{script, out.exited ? out.exitCode : -1, out.log};
        runs_.push_back(run);
        return run;
    }

    // The whole game: the first start, the home screen's windows, fifteen more
    // waves, a new device that only has the cloud save; then a player far on
    // (wave 30, two heroes, arena tickets) in the heroes window and the arena;
    // then one with ten colonies who collects the bank and buys a hero.
    void PlayAll() {
        for (const char* script : {"01-first-start.script", "02-home.script", "03-waves.script"})
            if (Play(script, "data").exitCode != 0) return;
        fs::copy(root_ / "data/cloud", root_ / "device/cloud", fs::copy_options::recursive);
        // The same player on a day the server clock tells: the daily gifts and the missions.
        fs::copy_file(root_ / "data/prefs.sqlite3", root_ / "daily/prefs.sqlite3");
        if (Play("06-daily.script", "daily").exitCode != 0) return;
        if (Play("04-new-device.script", "device").exitCode != 0) return;
        SeedFarOn(root_ / "late/prefs.sqlite3");
        if (Play("05-heroes-arena.script", "late").exitCode != 0) return;
        SeedBankAndHero(root_ / "bank");
        Play("07-bank-hero.script", "bank");
    }

    // Ten colonies whose bank was last stamped an hour before the server's now,
    // one hero and gems for a second one.
    static void SeedBankAndHero(const fs::path& dataDir) {
        test::SeedReturningBankPlayer(dataDir.string(), kServerNow);
        engine::KeyValueStore store((dataDir / "prefs.sqlite3").string());
        store.SetString("lastSavedVersion", "1.0.0");
        store.SetInt("newsSeen_1_0", 1);   // this version's news seen
        store.SetInt("firstTimeSignIn", 0);
        store.SetInt("playerVictories", 0);
        store.SetInt("playerGems", kBankSeedGems);
        store.SetInt("heroLevel_0", 3);
        store.SetInt("heroSelected_0", 1);
        store.Save();
    }

    static void SeedFarOn(const fs::path& file) {
        fs::create_directories(file.parent_path());
        engine::KeyValueStore store(file.string());
        test::SeedArenaPlayer(store);
        store.Save();
    }

    static constexpr const char* kFolders[] = {"data", "device", "late", "daily", "bank"};

    const std::vector<ScriptRun>& Runs() const { return runs_; }
    fs::path Root() const { return root_; }

private:
    test::GameRun run_{"orvanthe-play"};
    fs::path root_;
    std::vector<ScriptRun> runs_;
};

// Every stored value, "key kind value" a line in key order.
std::string StoredValues(const fs::path& store) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int c = 0; c < 3; ++c) {
                    const unsigned char* v = sqlite3_column_text(stmt, c);
                    out += v ? reinterpret_cast<const char*>(v) : "";
                    out += c == 2 ? "\n" : " ";
                }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

std::map<std::string, std::string> Values(const fs::path& store) {
    std::map<std::string, std::string> values;
    std::istringstream lines(StoredValues(store));
    for (std::string line; std::getline(lines, line);) {
        const auto a = line.find(' '), b = line.find(' ', a + 1);
        values[line.substr(0, a)] = line.substr(b + 1);
    }
    return values;
}

class PlayThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutablePath();
        ASSERT_NE(server.Port(), 0);
        server.SetClock(kServerNow);
    }

    static void ExpectAllPlayed(const PlayThrough& play) {
        ASSERT_EQ(play.Runs().size(), 7u);
        for (const ScriptRun& run : play.Runs()) EXPECT_EQ(run.exitCode, 0) << run.script << "\n" << run.output;
    }

    // One server for every run, so that two play-throughs meet the same addresses.
    test::LocalServer server;
};

TEST_F(PlayThroughTest, TheWholeGameIsPlayedByTapsFromABrandNewFolder) {
    PlayThrough play(server);
    play.PlayAll();
    ExpectAllPlayed(play);
    for (const ScriptRun& run : play.Runs()) {
        const size_t noArt = run.output.find("no art for the sprite");
        EXPECT_EQ(noArt, std::string::npos) << run.script << ": " << run.output.substr(std::min(noArt, run.output.size()), 80);
        EXPECT_EQ(run.output.find("no internet"), std::string::npos) << run.script;
    }

    auto values = Values(play.Root() / "data/prefs.sqlite3");
    // The tutorial's waves, the first colony, then eight of fifteen more waves won with the wall and
    // the archers bought up between them (the army of wave 10 breaks through now and then).
    EXPECT_EQ(values["playerWave"], "13");
    EXPECT_EQ(values["tutorialStep_0"], "1");
    EXPECT_EQ(values["citiesConquered_1"], "1");
    EXPECT_EQ(values["archersLvl"], "3");
    // The gem pack bought through the purchase stand-in (40), less a basic card pack (12) whose three
    // cards are kept, and the gems the waves paid since.
    EXPECT_EQ(values["playerGems"], "33");
    EXPECT_EQ(values["playerCards"], "3");
    // The pause window's switches went back to where they were; English again after Spanish.
    EXPECT_EQ(values["isSfx"], "1");
    EXPECT_EQ(values["isMusic"], "1");
    EXPECT_EQ(values["selectedLanguage"], "en");
    const std::string analytics = ReadFile(play.Root() / "data/analytics.jsonl");
    EXPECT_NE(analytics.find("gdprAccepted"), std::string::npos);

    // The second device starts from the cloud save alone (the autosave kept it up to date) and lands
    // where the player left.
    auto device = Values(play.Root() / "device/prefs.sqlite3");
    EXPECT_EQ(device["playerWave"], "13");
    EXPECT_EQ(device["playerGems"], "33");
    EXPECT_EQ(device["playerCards"], "3");

    // The first daily gift (five experience potions) claimed on the server's day.
    auto daily = Values(play.Root() / "daily/prefs.sqlite3");
    EXPECT_EQ(daily["playerXpPotions"], std::to_string(std::stoi(values["playerXpPotions"].empty() ? "0" : values["playerXpPotions"]) + 5));
    EXPECT_NE(daily["PlayerCalendar"].find("\"_rewardClaimed\":true"), std::string::npos);

    // Far on: the starter offer bought through the purchase stand-in (150 gems, 1625 gold), a skin picked
    // in the heroes window, an arena wave started for a ticket and played in
    // the archery scene, given up from its pause window.
    auto late = Values(play.Root() / "late/prefs.sqlite3");
    EXPECT_EQ(late["playerGems"], "150");
    EXPECT_EQ(late["playerMoney"], "1725.0");
    EXPECT_EQ(late["Vesta_SelectedSkin"], "Vesta_Awaken");
    EXPECT_EQ(late["colliseumTickets"], "1");
    EXPECT_NE(ReadFile(play.Root() / "late/analytics.jsonl").find("Coliseum_VestaTrial_Started"), std::string::npos);

    // Ten colonies' bank collected by a tap: an hour at 5 gold a minute, paid once (the second tap,
    // with nothing gathered, opens the bank's window) and stamped at the server's time. Then the
    // Gladiator bought in the store for 120 gems and put in the second battle slot.
    auto bank = Values(play.Root() / "bank/prefs.sqlite3");
    EXPECT_EQ(bank["playerMoney"], "1300.0");
    EXPECT_EQ(bank["bankCheckPendingReward"], "0.0");
    EXPECT_GT(std::stod(bank["bankCheckTimeStamp"]), kServerNow);
    EXPECT_EQ(bank["heroLevel_1"], "1");
    EXPECT_EQ(bank["heroSelected_0"], "1");
    EXPECT_EQ(bank["heroSelected_1"], "2");
    EXPECT_EQ(bank["playerGems"], std::to_string(kBankSeedGems - 120));
    const std::string bankLog = ReadFile(play.Root() / "bank/analytics.jsonl");
    auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = bankLog.find(what); at != std::string::npos; at = bankLog.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"softEarnSource\":\"Bank\""), 1);
    EXPECT_EQ(count("\"hardSpendSource\":\"Hero_1\""), 1);

    // Every screen the scripts shoot has its picture in the docs (docs/screenshots/play-through.sh).
    for (const auto& shot : fs::directory_iterator(play.Root() / "shots"))
        EXPECT_TRUE(fs::exists(kRepo / "docs/screenshots/play" / shot.path().filename())) << shot.path().filename();
}

TEST_F(PlayThroughTest, TheSameScriptsOnTheSameSeedGiveTheSameBytes) {
    PlayThrough first(server);
    PlayThrough second(server);
    first.PlayAll();
    second.PlayAll();
    ExpectAllPlayed(first);
    ExpectAllPlayed(second);

    // What the game prints, the folder it was given aside.
    for (size_t i = 0; i < first.Runs().size() && i < second.Runs().size(); ++i) {
        auto plain = [](std::string text, const fs::path& root) {
            for (size_t at; (at = text.find(root.string())) != std::string::npos;) text.replace(at, root.string().size(), "ROOT");
            return text;
        };
        EXPECT_EQ(plain(first.Runs()[i].output, first.Root()), plain(second.Runs()[i].output, second.Root()))
            << first.Runs()[i].script;
    }
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(first.Root() / "shots")) {
        ++shots;
        const fs::path other = second.Root() / "shots" / entry.path().filename();
        EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(other)) << entry.path().filename() << " differs";
    }
    EXPECT_GE(shots, 15);
    for (const char* folder : PlayThrough::kFolders) {
        // The store's transaction ids carry a part of their own that no seed decides: it
        // keeps them from repeating after the store's files are lost.
        auto sameIds = [](std::string text) {
            static const std::regex storeId(R"((T[0-9]+)-[0-9a-f]{16})");
            return std::regex_replace(text, storeId, "$1-ID");
        };
        EXPECT_EQ(sameIds(StoredValues(first.Root() / folder / "prefs.sqlite3")),
                  sameIds(StoredValues(second.Root() / folder / "prefs.sqlite3")))
            << folder;
        for (const char* file : {"analytics.jsonl", "crash-reports.log", "gameservices.jsonl"})
            EXPECT_EQ(ReadFile(first.Root() / folder / file), ReadFile(second.Root() / folder / file)) << folder << "/" << file;
    }
}

} // namespace
