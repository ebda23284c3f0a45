// The orvanthe executable killed with SIGKILL in the middle of a scripted
// session, thirty times over on one data folder (eight under the sanitizers): after every kill the store
// opens, SQLite finds it whole, the stored wave is not below what was stored
// before the kill, and the next start plays on from there.
//
// Then twenty kills (five under the sanitizers) across a returning player's
// economy: the bank's payout, a gem pack bought through the purchase stand-in
// (its acknowledgement held back a few frames) and a card pack opened. After
// each kill, and after the start that follows it, nothing is negative, no
// transaction is granted twice or finished without its grant, the gems are
// what the grants, the victory track and the packs account for, and the bank
// paid for exactly the time its stamp moved on.
//
// And twenty more (five under the sanitizers) across the live events: a daily
// mission claimed, the day's chest opened from the gifts, and an arena ticket
// spent on a wave held fire on. After each kill and the start that follows it,
// the mission's gold is there exactly when its claim is, the chest is pending
// and unpaid or paid once with its gift (and the gift's day) marked, and a wave
// under way has its ticket spent on disk.
//
// And twenty more (five under the sanitizers) across an arena wave won by aimed
// drags, which completes a one-wave event and pays its skin, and the return home
// with the skin shown. After each kill and the start that follows it: the store
// whole, no currency changed, the win on disk at most once and the skin exactly
// with it, the ticket spent once from the wave's start on.
//
// And the day's chest killed while it falls, before its reward screen: granted
// once by the next start and never again.
//
// A kill lands at a chosen frame: the script holds the game at that frame (see
// GameRun::HoldLine) and the test kills it there. The
// session drives what the main scene offers at the time of the run (found by a
// probe of the screen), so it keeps working while the display fills in.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "challenge/ChallengeTutorialController.h"
#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "liveops/CalendarManager.h"
#include "liveops/MissionModel.h"
#include "liveops/MissionsManager.h"
#include "progression/ClaimChestBehaviour.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/app/ArenaWinningScript.h"
#include "tests/app/SeededPlayers.h"
#include "tests/support/GameRun.h"

namespace {

// Under the sanitizers a frame costs several times as much: fewer kills keep
// the run inside the test time-out there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 8;
#else
constexpr int kKills = 30;
#endif
constexpr uint64_t kSeed = 1717;

// Frames the start is given: the consent window shows at about 2 s, and the
// loader's managers finish on worker threads, so the loader gets ample time.
constexpr int kBeforeConsent = 240;
constexpr int kLoader = 2400;
// One wave cycle: started, defended with a cohort now and then, then time to end.
constexpr int kSpawnEvery = 90;
constexpr int kSpawnRounds = 10;
constexpr int kWaveTail = 900;
constexpr int kWaveCycles = 3;

struct Point {
    int x = 0, y = 0;
};
using Screen = std::map<std::string, Point>;

struct ScreenProbe {
    std::string scene;
    Screen tappable;
};

// The "on screen:" part of a failed script's report.
ScreenProbe ParseScreen(const std::string& output) {
    ScreenProbe probe;
    std::smatch m;
    static const std::regex sceneLine(R"(scene '([^']*)')");
    if (std::regex_search(output, m, sceneLine)) probe.scene = m[1];
    static const std::regex tapLine(R"(tappable (\S+) \((-?\d+), (-?\d+)\))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), tapLine); it != std::sregex_iterator(); ++it)
        probe.tappable.emplace((*it)[1], Point{std::stoi((*it)[2]), std::stoi((*it)[3])});
    return probe;
}

// A script as lines with the frames each takes, so a pause can go in at a frame.
class Plan {
public:
    void Frames(int n) {
        if (n > 0) lines_.push_back({"frames " + std::to_string(n), n});
    }
    void TapAt(Point p) { lines_.push_back({"tapat " + std::to_string(p.x) + " " + std::to_string(p.y), 2}); }
    void TapIf(const Screen& screen, const std::string& name) {
        if (auto it = screen.find(name); it != screen.end()) TapAt(it->second);
    }
    void Tap(const std::string& name) { lines_.push_back({"tap " + name, 2}); }
    void Raw(const std::string& line) { lines_.push_back({line, 0}); }
    void Lasting(const std::string& line, int frames) { lines_.push_back({line, frames}); }

    int TotalFrames() const {
        int n = 0;
        for (const auto& l : lines_) n += l.frames;
        return n;
    }

    // The script text, with `pauseLine` before the first frame after `frame` frames.
    std::string Text(std::optional<int> frame = std::nullopt, const std::string& pauseLine = "") const {
        std::ostringstream out;
        int at = 0;
        bool paused = !frame;
        for (const auto& l : lines_) {
            if (!paused && l.frames > 0 && at + l.frames > *frame) {
                if (l.line.rfind("frames ", 0) == 0) {
                    const int before = *frame - at;
                    if (before > 0) out << "frames " << before << "\n";
                    out << pauseLine << "\n";
                    out << "frames " << l.frames - before << "\n";
                    paused = true;
                    at += l.frames;
                    continue;
                }
                out << pauseLine << "\n";   // a tap is not split
                paused = true;
            }
            out << l.line << "\n";
            at += l.frames;
        }
        if (!paused) out << pauseLine << "\n";
        return out.str();
    }

private:
    struct Line {
        std::string line;
        int frames;
    };
    std::vector<Line> lines_;
};

struct StoreCheck {
    bool opened = false;
    std::string integrity;
    std::optional<int> wave;
    std::optional<int> accepted;
};

// The file as an outside tool reads it; read-only, so a live game is not disturbed.
StoreCheck ReadStore(const std::string& file) {
    StoreCheck c;
    if (!std::filesystem::exists(file)) return c;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return c;
    }
    c.opened = true;
    sqlite3_busy_timeout(db, 2000);
    auto one = [&](const char* sql, auto&& take) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) take(st);
        sqlite3_finalize(st);
    };
    one("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
        c.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    });
    one("SELECT value FROM prefs WHERE key = 'playerWave' AND kind = 'int'",
        [&](sqlite3_stmt* st) { c.wave = sqlite3_column_int(st, 0); });
    one("SELECT value FROM prefs WHERE key = 'tarvelEnginePrivacyAccept' AND kind = 'int'",
        [&](sqlite3_stmt* st) { c.accepted = sqlite3_column_int(st, 0); });
    sqlite3_close(db);
    return c;
}

// A returning player: until the tutorial is done every start begins the save anew.
void SeedReturningPlayer(const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::KeyValueStore seed(dataDir + "/prefs.sqlite3");
    test::MarkTutorialStepsDone(seed);
    seed.Save();
}

class DurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutablePath();
        engine::Log::SetEcho(false);
        run.Args({"--seed", std::to_string(kSeed)});
        UseFolder("data");
    }

    void UseFolder(const std::string& name) {
        run.Folder(name);
        data = run.DataDir();
        store = data + "/prefs.sqlite3";
    }

    // Runs a script to its end, its output kept in `log`; the exit code (-1 when killed by a signal).
    int RunToEnd(const std::string& scriptText, const std::string& log) {
        const test::GameRun::Outcome out = run.Play(scriptText);
        std::ofstream(log) << out.log;
        return out.exited ? out.exitCode : -1;
    }

    // What is on screen at the end of a script (the probe line fails on purpose).
    ScreenProbe Probe(const Plan& plan) {
        SeedReturningPlayer(data);
        const std::string log = dir.File("probe.txt");
        RunToEnd(plan.Text() + "tap __screen_probe__\n", log);
        return ParseScreen(dir.Read("probe.txt"));
    }

    struct Kill {
        bool reached = false;   // the game was held at the frame and killed there
        int exitCode = 0;       // when it ended on its own first
    };

    // Runs the plan and kills the game at `frame`.
    Kill RunAndKill(const Plan& plan, int frame, const std::string& log) {
        const test::GameRun::Outcome out = run.PlayAndKillAtHold(plan.Text(frame, run.HoldLine()), SIGKILL);
        std::ofstream(log) << out.log;
        return {out.held && out.signal == SIGKILL, out.exited ? out.exitCode : -1};
    }

    // The session every start runs: consent, loader, then wave cycles with
    // cohorts sent, upgrades bought and a pause window opened (which saves).
    Plan Session(const Screen& consent, const Screen& home, const Screen& battle, bool connectionDialog) {
        Plan plan;
        plan.Frames(kBeforeConsent);
        // A start after the consent was stored shows the loader here: the tap lands on nothing.
        plan.TapAt(consent.count("ButtonAccept") ? consent.at("ButtonAccept") : Point{807, 513});
        plan.Frames(kLoader);
        if (connectionDialog) plan.TapAt(home.count("ButtonClose") ? home.at("ButtonClose") : Point{640, 400});
        plan.Frames(30);
        for (int cycle = 0; cycle < kWaveCycles; ++cycle) {
            plan.TapIf(home, "ButtonPressNextWave");
            for (int i = 0; i < kSpawnRounds; ++i) {
                plan.Frames(kSpawnEvery);
                plan.TapIf(battle, "ButtonPressSpawnDefenceMeelee");
                plan.TapIf(battle, "ButtonPressSpawnDefenceArrow");
                plan.TapIf(battle, "ButtonPressSpawnDefenceSpear");
            }
            plan.Frames(kWaveTail);
            // Purchases with the gold won.
            for (int i = 0; i < 4; ++i) plan.TapIf(home, "ButtonPressUpgrade_" + std::to_string(i));
            plan.Frames(15);
        }
        return plan;
    }

    test::GameRun run{"orvanthe-durability"};
    const test::TempDir& dir = run.Dir();
    std::string data, store;
};

TEST_F(DurabilityTest, KilledAtSeededFramesTheStoreStaysWholeAndTheWaveNeverGoesBack) {
    // Find what the screens offer in this build, on a scratch folder.
    UseFolder("probe-data");
    Plan toConsent;
    toConsent.Frames(kBeforeConsent);
    const ScreenProbe consent = Probe(toConsent);
    Plan toHome = toConsent;
    toHome.TapAt(consent.tappable.count("ButtonAccept") ? consent.tappable.at("ButtonAccept") : Point{807, 513});
    toHome.Frames(kLoader);
    ScreenProbe home = Probe(toHome);
    // Offline, the home screen opens under a "connection required" notice.
    const bool connectionDialog = home.tappable.count("ButtonClose") > 0;
    if (connectionDialog) {
        const Point close = home.tappable.at("ButtonClose");
        toHome.TapAt(close);
        toHome.Frames(30);
        home = Probe(toHome);
        home.tappable["ButtonClose"] = close;
    }
    ASSERT_EQ(home.scene, "MainScene") << dir.Read("probe.txt");
    ScreenProbe battle;
    if (home.tappable.count("ButtonPressNextWave")) {
        Plan toBattle = toHome;
        toBattle.TapAt(home.tappable.at("ButtonPressNextWave"));
        toBattle.Frames(kSpawnEvery);
        battle = Probe(toBattle);
    } else {
        std::cout << "[ note ] the main scene has no ButtonPressNextWave yet: the session runs the start and the "
                     "home screen only\n";
    }
    UseFolder("data");
    SeedReturningPlayer(data);

    const Plan plan = Session(consent.tappable, home.tappable, battle.tappable, connectionDialog);
    const int total = plan.TotalFrames();
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> frameOf(1, total - 1);

    int checkpoint = 0;   // the highest wave the store held before any kill so far
    int reached = 0;
    for (int k = 0; k < kKills; ++k) {
        const int frame = frameOf(rng);
        const std::string log = dir.File("run-" + std::to_string(k) + ".txt");
        const Kill kill = RunAndKill(plan, frame, log);
        SCOPED_TRACE("kill " + std::to_string(k) + " at frame " + std::to_string(frame));
        ASSERT_TRUE(kill.reached || kill.exitCode == 0) << "the run ended with " << kill.exitCode << ":\n"
                                                        << dir.Read("run-" + std::to_string(k) + ".txt");
        if (kill.reached) ++reached;

        // Read as an outside tool would, then opened by the game's own store.
        const StoreCheck after = ReadStore(store);
        if (!std::filesystem::exists(store)) continue;   // killed before the store was first written
        ASSERT_TRUE(after.opened);
        EXPECT_EQ(after.integrity, "ok");
        if (after.wave) {
            EXPECT_GE(*after.wave, checkpoint);
            checkpoint = std::max(checkpoint, *after.wave);
        } else {
            EXPECT_EQ(checkpoint, 0) << "playerWave was stored before and is gone";
        }
        engine::KeyValueStore reopened(store);
        EXPECT_TRUE(reopened.IsOpen());
        if (after.wave) {
            EXPECT_EQ(reopened.GetInt("playerWave", -1), *after.wave);
        }
    }
    EXPECT_GE(reached, kKills * 9 / 10) << "most kills land while the game is held at its frame";

    // The next start plays on: a whole session from the saved state, to the home screen.
    const std::string finalLog = dir.File("final.txt");
    RunToEnd(plan.Text() + "tap __screen_probe__\n", finalLog);
    const std::string output = dir.Read("final.txt");
    const ScreenProbe end = ParseScreen(output);
    EXPECT_EQ(end.scene, "MainScene") << output;
    const StoreCheck last = ReadStore(store);
    EXPECT_EQ(last.integrity, "ok");
    ASSERT_TRUE(last.wave || checkpoint == 0) << output;
    if (last.wave) {
        EXPECT_GE(*last.wave, checkpoint);
    }
    EXPECT_EQ(last.accepted.value_or(0), 1);
    std::cout << "[ note ] " << reached << " kills held at their frame; stored wave " << last.wave.value_or(0)
              << " at the end (highest before a kill " << checkpoint << ")\n";
}

// --- the economy: bank payouts, purchases, card packs, the victory track -------------

constexpr double kServerNow = 1700003600.0;

constexpr int kSeedGems = 2;
constexpr int kTrackGems = 5;          // the seeded full home track pays this once
constexpr int kCardPackGems = 12;      // the basic card pack: three cards
constexpr float kSeedMoney = 1000.0f;

void SeedEconomyPlayer(const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    test::SeedReturningBankPlayer(dataDir, kServerNow);
}

struct Economy {
    std::string integrity;
    int gems = 0, cards = 0, victories = 0;
    float money = 0, bankPending = 0;
    double bankStamp = 0;
    std::vector<std::string> granted;    // transactions the game granted
    std::vector<std::string> finished;   // transactions the store was told are finished
    std::vector<std::string> pending;
};

Economy ReadEconomy(const std::string& dataDir) {
    Economy e;
    e.integrity = ReadStore(dataDir + "/prefs.sqlite3").integrity;
    engine::KeyValueStore store(dataDir + "/prefs.sqlite3");
    e.gems = store.GetInt("playerGems", 0);
    e.cards = store.GetInt("playerCards", 0);
    e.victories = store.GetInt("playerVictories", 0);
    e.money = store.GetFloat("playerMoney", 0.0f);
    e.bankPending = store.GetFloat("bankCheckPendingReward", 0.0f);
    e.bankStamp = engine::Numbers::ParseDouble(store.GetString("bankCheckTimeStamp", "")).value_or(0);
    const std::string ids = store.GetString("iapGrantedTransactions", "");
    static const std::regex id(R"re("(T\d+(?:-[0-9a-f]+)?)")re");
    for (auto it = std::sregex_iterator(ids.begin(), ids.end(), id); it != std::sregex_iterator(); ++it)
        e.granted.push_back((*it)[1]);
    std::ifstream in(dataDir + "/purchases/transactions.json");
    const std::string tx((std::istreambuf_iterator<char>(in)), {});
    static const std::regex entry(R"re("finished": (true|false)[\s\S]*?\n\s*"transactionId": "([^"]+)")re");
    for (auto it = std::sregex_iterator(tx.begin(), tx.end(), entry); it != std::sregex_iterator(); ++it)
        ((*it)[1] == "true" ? e.finished : e.pending).push_back((*it)[2]);
    return e;
}

// What must hold on disk after any kill: nothing negative, every transaction
// the store was told is finished was granted, none granted twice, and the gems
// are exactly what the grants, the track and the card packs account for.
void ExpectEconomyWhole(const Economy& e) {
    EXPECT_EQ(e.integrity, "ok");
    EXPECT_GE(e.gems, 0);
    EXPECT_GE(e.money, 0.0f);
    std::vector<std::string> sorted = e.granted;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a transaction granted twice";
    for (const std::string& tx : e.finished)
        EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), tx)) << tx << " finished and never granted";
    EXPECT_EQ(e.cards % 3, 0) << "a card pack opened in part";
    const int expected = kSeedGems + (e.victories == 0 ? kTrackGems : 0) +
                         ConfigPrefsController::iapReward[0] * static_cast<int>(e.granted.size()) -
                         kCardPackGems * (e.cards / 3);
    EXPECT_EQ(e.gems, expected) << e.granted.size() << " grants, " << e.cards << " cards, victories " << e.victories;
}

// The bank's gold and its stamp are saved together: between two reads the gold
// (held and paid) grows by the share of the colonies' income over the time the
// stamp moved on (about 5 gold a minute here), and stays put while the stamp does.
void ExpectBankPaidForItsStamp(const Economy& before, const Economy& after) {
    const double minutes = (after.bankStamp - before.bankStamp) / 60.0;
    const double paid = (after.money + after.bankPending) - (before.money + before.bankPending);
    // The share is 10% of the colonies' income, which the game works out again
    // once started; a payout is in whole gold.
    EXPECT_GE(paid, minutes * 4.9 - 1.0) << "the bank paid " << paid << " for " << minutes << " minutes";
    EXPECT_LE(paid, minutes * 6.0 + 1.0) << "the bank paid " << paid << " for " << minutes << " minutes";
}

TEST_F(DurabilityTest, KilledAcrossBankPurchaseAndCardPackNoRewardIsLostOrDoubled) {
    // The store's acknowledgement takes a few frames, so kills land between a grant and its finish.
    run.WithServer(kServerNow).Settings(R"({"purchases": {"finishDelayFrames": 20}})");

    Plan plan;
    plan.Frames(600);
    plan.Tap("ButtonPressUpgradeBank");
    plan.Frames(30);
    plan.Tap("ButtonPressStore_0");
    plan.Frames(5);
    plan.Tap("ButtonBuyIAP_0");
    plan.Frames(40);
    plan.Tap("ButtonPanel_1");
    plan.Frames(5);
    plan.Tap("ButtonOk_0");
    plan.Frames(30);
    plan.Tap("StopAnimationInit");
    plan.Frames(75);
    plan.Tap("Close");
    plan.Frames(5);
    const int total = plan.TotalFrames();
    // Most kills land where the rewards are handed out, a few during the start.
    std::mt19937 rng(kSeed + 1);
    std::uniform_int_distribution<int> anyFrame(1, total - 1), rewardFrame(590, total - 1);
    constexpr int kEconomyKills = kKills * 2 / 3;

    int reached = 0, grants = 0, packs = 0, recovered = 0;
    for (int k = 0; k < kEconomyKills; ++k) {
        // Each kill on the same returning player; the start after it must mend what the kill cut short.
        SeedEconomyPlayer(data);
        const Economy seeded = ReadEconomy(data);
        const int frame = k % 4 == 0 ? anyFrame(rng) : rewardFrame(rng);
        const std::string log = "economy-" + std::to_string(k) + ".txt";
        const Kill kill = RunAndKill(plan, frame, dir.File(log));
        SCOPED_TRACE("economy kill " + std::to_string(k) + " at frame " + std::to_string(frame));
        ASSERT_TRUE(kill.reached || kill.exitCode == 0) << "the run ended with " << kill.exitCode << ":\n"
                                                        << dir.Read(log);
        reached += kill.reached;
        const Economy killed = ReadEconomy(data);
        ExpectEconomyWhole(killed);
        ExpectBankPaidForItsStamp(seeded, killed);

        RunToEnd("frames 600\ntap __screen_probe__\n", dir.File("economy-next.txt"));
        const std::string output = dir.Read("economy-next.txt");
        EXPECT_EQ(ParseScreen(output).scene, "MainScene") << output;
        const Economy next = ReadEconomy(data);
        ExpectEconomyWhole(next);
        ExpectBankPaidForItsStamp(killed, next);
        EXPECT_GE(next.granted.size(), killed.granted.size()) << "a grant was lost";
        EXPECT_TRUE(next.pending.empty()) << "the next start finishes every transaction";
        recovered += killed.pending.size();
        grants += static_cast<int>(next.granted.size());
        packs += next.cards / 3;
    }
    EXPECT_GE(reached, kEconomyKills * 9 / 10);
    EXPECT_GT(grants, 0) << "some kills land after a purchase";
    std::cout << "[ note ] economy: " << reached << " of " << kEconomyKills << " kills held at their frame; "
              << grants << " purchases granted, " << recovered << " finished only after the restart, " << packs
              << " card packs opened\n";
}

// --- a power cut at every sync point -----------------------------------------------------

#ifdef POWERCUT_SHIM

// Every row of the store, as text: what a commit left, whatever the file layout.
std::string StoreRows(const std::string& folder) {
    const std::string scratch = folder + "-rows";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    for (const char* suffix : {"", "-wal"})
        if (std::filesystem::exists(folder + "/prefs.sqlite3" + suffix))
            std::filesystem::copy_file(folder + "/prefs.sqlite3" + suffix, scratch + "/prefs.sqlite3" + suffix);
    std::string rows;
    sqlite3* db = nullptr;
    if (sqlite3_open((scratch + "/prefs.sqlite3").c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, quote(value) FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < 3; ++c) rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))) + (c < 2 ? " " : "\n");
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    std::filesystem::remove_all(scratch);
    return rows;
}

// The economy run (the bank collected, a gem pack bought, a card pack opened,
// the home track's reward claimed) with the power cut at each sync point in
// turn: the data folder is then what a disk that keeps only synced writes
// holds. Every image must have its store at its last synced commit and the
// economy whole, and the start after it must mend the rest: 0 rewards lost or
// doubled. The sync points are split over four cases by their number.
class PowerCutTest : public DurabilityTest, public ::testing::WithParamInterface<int> {
protected:
    // Runs the plan under the shim; the shim's number of sync calls when it ran to its end.
    int RunCut(const Plan& plan, int cutAt, const std::string& log) {
        setenv("LD_PRELOAD", POWERCUT_SHIM, 1);
        setenv("POWERCUT_ROOT", data.c_str(), 1);
        setenv("POWERCUT_AT", std::to_string(cutAt).c_str(), 1);
        setenv("POWERCUT_IMAGE", image.c_str(), 1);
        setenv("POWERCUT_SYNCED", synced.c_str(), 1);
        setenv("POWERCUT_COUNT", count.c_str(), 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        const int code = RunToEnd(plan.Text(), log);
        for (const char* name : {"LD_PRELOAD", "POWERCUT_ROOT", "POWERCUT_AT", "POWERCUT_IMAGE", "POWERCUT_SYNCED",
                                 "POWERCUT_COUNT", "ASAN_OPTIONS"})
            unsetenv(name);
        return code;
    }
    int SyncsSeen() { return std::atoi(dir.Read("syncs.txt").c_str()); }

    std::string image = dir.File("image"), synced = dir.File("synced"), count = dir.File("syncs.txt");
};

TEST_P(PowerCutTest, CutAtEverySyncPointNoRewardIsLostOrDoubled) {
    run.WithServer(kServerNow).Settings(R"({"purchases": {"finishDelayFrames": 20}})");
    Plan plan;
    plan.Frames(600);
    plan.Tap("ButtonPressUpgradeBank");
    plan.Frames(30);
    plan.Tap("ButtonPressStore_0");
    plan.Frames(5);
    plan.Tap("ButtonBuyIAP_0");
    plan.Frames(40);
    plan.Tap("ButtonPanel_1");
    plan.Frames(5);
    plan.Tap("ButtonOk_0");
    plan.Frames(30);
    plan.Tap("StopAnimationInit");
    plan.Frames(75);
    plan.Tap("Close");
    plan.Frames(5);

    // The whole run once, to count its sync points.
    SeedEconomyPlayer(data);
    ASSERT_EQ(RunCut(plan, 0, dir.File("uncut.txt")), 0) << dir.Read("uncut.txt");
    const int points = SyncsSeen();
    ASSERT_GT(points, 10) << "the run syncs its purchases, its store and its stand-ins' files";
    const Economy uncut = ReadEconomy(data);
    ASSERT_FALSE(uncut.granted.empty()) << "the run buys";

    int cuts = 0;
    for (int at = 1 + GetParam(); at <= points; at += 4) {
        SCOPED_TRACE("power cut at sync point " + std::to_string(at) + " of " + std::to_string(points));
        SeedEconomyPlayer(data);
        std::filesystem::remove_all(image);
        std::filesystem::remove_all(synced);
        const Economy seeded = ReadEconomy(data);
        const std::string seedRows = StoreRows(data);
        const int code = RunCut(plan, at, dir.File("cut.txt"));
        ASSERT_EQ(code, -1) << "the power went at the cut:\n" << dir.Read("cut.txt");
        ASSERT_TRUE(std::filesystem::exists(image)) << dir.Read("cut.txt");
        ++cuts;
        // What the disk held when the power went.
        if (std::filesystem::exists(synced))
            EXPECT_EQ(StoreRows(image), StoreRows(synced)) << "the store is its last synced commit";
        else
            EXPECT_EQ(StoreRows(image), seedRows) << "no commit synced yet: the seeded store";
        const Economy cut = ReadEconomy(image);
        ExpectEconomyWhole(cut);
        ExpectBankPaidForItsStamp(seeded, cut);

        // The next start on exactly that folder.
        std::filesystem::remove_all(data);
        std::filesystem::rename(image, data);
        RunToEnd("frames 600\ntap __screen_probe__\n", dir.File("after-cut.txt"));
        const std::string output = dir.Read("after-cut.txt");
        EXPECT_EQ(ParseScreen(output).scene, "MainScene") << output;
        const Economy next = ReadEconomy(data);
        ExpectEconomyWhole(next);
        ExpectBankPaidForItsStamp(cut, next);
        EXPECT_GE(next.granted.size(), cut.granted.size()) << "a grant was lost";
        EXPECT_TRUE(next.pending.empty()) << "the next start finishes every transaction";
    }
    EXPECT_GT(cuts, 0);
    std::cout << "[ note ] power cut: " << cuts << " cuts at sync points " << 1 + GetParam() << ", " << 5 + GetParam()
              << ", ... of " << points << "\n";
}

INSTANTIATE_TEST_SUITE_P(EverySyncPoint, PowerCutTest, ::testing::Values(0, 1, 2, 3));

#endif

} // namespace

// --- the live events: a mission claimed, a chest claimed, an arena ticket spent ----------

namespace {

constexpr int kLiveSeedMoney = 500;
constexpr int kLiveSeedGems = 3;

constexpr const char* kRemoteFile = R"({"remoteConfig": {"file": "remote.json"}})";

// The shipped remote values with a finished kill-enemies mission possible and a
// bronze chest as the day's gift.
std::string LiveRemote() {
    return test::ShippedRemoteWith({{"dailyMissions", R"({"missions": [
    {"missionId": "KILL_ENEMIES_1", "missionModifier": 1, "missionRewardModifier": 100, "missionWeight": 10, "isRecurrent": true},
    {"missionId": "USE_POWER_1", "missionModifier": 3, "missionRewardModifier": 60, "missionWeight": 5},
    {"missionId": "DEPLOY_UNITS_1", "missionModifier": 40, "missionRewardModifier": 70, "missionWeight": 5}]})"},
                       {"calendar", R"({"calendarRewards": [{"typeOfReward": 5, "amountOfReward": 1}, {"typeOfReward": 1, "amountOfReward": 2}, {"typeOfReward": 0, "amountOfReward": 10}, {"typeOfReward": 2, "amountOfReward": 1}, {"typeOfReward": 0, "amountOfReward": 15}, {"typeOfReward": 1, "amountOfReward": 4}, {"typeOfReward": 0, "amountOfReward": 25}, {"typeOfReward": 5, "amountOfReward": 1}, {"typeOfReward": 6, "amountOfReward": 1}, {"typeOfReward": 7, "amountOfReward": 1}, {"typeOfReward": 8, "amountOfReward": 1}], "currentIndex": 0})"}});
}

// The remote values a run over `dataDir` reads (the settings name the file).
void WriteRemote(const std::string& dataDir, const std::string& remote) { std::ofstream(dataDir + "/remote.json") << remote; }

// From the home screen into the archery scene: the arena window, Vesta's event for a ticket, its story.
void ToTheArenaWave(Plan& plan) {
    plan.Tap("ButtonPressColliseum");
    plan.Frames(30);
    plan.Tap("ButtonPlayTicket_VestaTrial");
    plan.Frames(30);
    plan.Tap("ButtonStoryNext");
    plan.Tap("ButtonStoryPlay");
}

// A fresh folder whose player is past the arena's wave with Vesta recruited,
// `money` gold and `gems` gems; `more` adds to the seed before it is saved.
template <class Fn>
void SeedVestaPlayer(const std::string& dataDir, int money, int gems, Fn&& more) {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::KeyValueStore seed(dataDir + "/prefs.sqlite3");
    test::SeedReturningPlayer(seed, 21);
    seed.SetString("lastSavedVersion", "1.0.0");
    seed.SetFloat("playerMoney", static_cast<float>(money));
    seed.SetInt("playerGems", gems);
    seed.SetInt("heroLevel_0", 1);
    seed.SetInt("heroLevel_5", 1);
    seed.SetInt(ChallengeTutorialController::CHALLENGE_TUTORIAL_DONE, 1);
    more(seed);
    seed.Save();
}

// Past the arena's wave with Vesta recruited, the kill mission of the day done
// and not claimed, and the day's gift waiting.
void SeedLivePlayer(const std::string& dataDir) {
    SeedVestaPlayer(dataDir, kLiveSeedMoney, kLiveSeedGems, [](engine::KeyValueStore& seed) {
        MissionsSaveData missions;
        missions.CurrentMissions = {{"KILL_ENEMIES_1", 1000, true, false}, {"USE_POWER_1", 0, false, false},
                                    {"DEPLOY_UNITS_1", 0, false, false}};
        seed.SetString(MissionsSaveManager::PLAYERSAVEKEY, engine::Json::ToJson(missions));
        seed.SetFloat(MissionsManager::kTimerKey, 80000.0f);   // the mission day has hours to run
    });
}

struct LiveState {
    std::string integrity;
    float money = 0;
    int gems = 0, potions = 0, cards = 0;
    std::optional<int> tickets;
    int wins = 0;
    bool missionClaimed = false, giftClaimed = false;
    int giftDay = 0;   // the month's day count, one on from the seed with each gift claimed
    std::vector<ChestClaim> pending;
};

LiveState ReadLive(const std::string& dataDir) {
    LiveState s;
    s.integrity = ReadStore(dataDir + "/prefs.sqlite3").integrity;
    engine::KeyValueStore store(dataDir + "/prefs.sqlite3");
    s.money = store.GetFloat("playerMoney", 0.0f);
    s.gems = store.GetInt("playerGems", 0);
    s.potions = store.GetInt("playerXpPotions", 0);
    s.cards = store.GetInt("playerCards", 0);
    if (store.HasKey("colliseumTickets")) s.tickets = store.GetInt("colliseumTickets", 0);
    s.wins = store.GetInt("VestaTrial_winsAmount", 0);
    s.giftDay = store.GetInt("currentDayInMonthKey", 1);
    MissionsSaveData missions;
    if (engine::Json::FromJson(store.GetString(MissionsSaveManager::PLAYERSAVEKEY, ""), missions))
        for (const MissionProgress& m : missions.CurrentMissions)
            if (m.MissionID == "KILL_ENEMIES_1") s.missionClaimed = m.MissionClaimed;
    CalendarDataModel month;
    if (engine::Json::FromJson(store.GetString(CalendarSaveManager::CALENDARSAVEDKEY, ""), month) &&
        !month.calendarRewards.empty())
        s.giftClaimed = month.calendarRewards[0].IsClaimed();
    struct Pending {
        std::vector<ChestClaim> claims;
        static constexpr auto Fields() { return engine::Json::Fields(engine::Json::Field("claims", &Pending::claims)); }
    } pending;
    if (engine::Json::FromJson(store.GetString(ClaimChestBehaviour::kPendingKey, ""), pending)) s.pending = pending.claims;
    return s;
}

// What the chest hands out, as the store counts it.
struct ChestGrant {
    float gold = 0;
    int gems = 0, potions = 0, cards = 0;
    bool operator==(const ChestGrant&) const = default;
};
ChestGrant GrantOf(const ChestClaim& c) {
    return {static_cast<float>(c.gold), c.gems, c.potions, static_cast<int>(c.cards.size())};
}
std::ostream& operator<<(std::ostream& o, const ChestGrant& g) {
    return o << "{gold " << g.gold << ", gems " << g.gems << ", potions " << g.potions << ", cards " << g.cards << "}";
}

} // namespace

TEST_F(DurabilityTest, KilledAcrossMissionChestAndArenaNoRewardIsLostOrDoubled) {
    run.WithServer(kServerNow).Settings(kRemoteFile);
    const std::string remote = LiveRemote();
    auto seed = [&] {
        SeedLivePlayer(data);
        WriteRemote(data, remote);
    };

    // The rewards window opens by itself: the mission, then the day's chest, then the arena's wave lost.
    Plan plan;
    plan.Frames(750);
    plan.Tap("OpenWeeklyMissionsPanel");
    plan.Frames(30);
    plan.Tap("ClaimMission_0");
    plan.Frames(90);
    plan.Tap("OpenDailyGiftsPanel");
    plan.Frames(30);
    plan.Tap("ClaimReward_0");
    plan.Frames(90);
    plan.Tap("Close");
    plan.Frames(30);
    plan.Tap("ButtonPressClose");
    plan.Frames(30);
    ToTheArenaWave(plan);
    // From here the wave is played and its ticket spent, on disk too.
    const int wavePlayed = plan.TotalFrames() + 30;
    plan.Frames(45 * 30);
    plan.Frames(90);
    plan.Tap("ButtonCloseColliseum");
    plan.Frames(10);

    // Two runs to the end tell what the mission pays and what the chest rolls (the
    // same on every run of the seed); the chest is paid as its screen opens.
    Plan toMission;
    toMission.Frames(750);
    toMission.Tap("OpenWeeklyMissionsPanel");
    toMission.Frames(30);
    toMission.Tap("ClaimMission_0");
    toMission.Frames(30);
    seed();
    ASSERT_EQ(RunToEnd(toMission.Text() + "quit\n", dir.File("live-mission.txt")), 0) << dir.Read("live-mission.txt");
    const LiveState mission = ReadLive(data);
    ASSERT_TRUE(mission.missionClaimed && !mission.giftClaimed) << dir.Read("live-mission.txt");
    const float missionGold = mission.money - kLiveSeedMoney;
    ASSERT_GT(missionGold, 0.0f);
    seed();
    ASSERT_EQ(RunToEnd(plan.Text() + "quit\n", dir.File("live-full.txt")), 0) << dir.Read("live-full.txt");
    const LiveState full = ReadLive(data);
    ASSERT_TRUE(full.missionClaimed && full.giftClaimed && full.pending.empty()) << dir.Read("live-full.txt");
    ASSERT_TRUE(full.tickets.has_value());
    const ChestGrant chest{full.money - kLiveSeedMoney - missionGold, full.gems - kLiveSeedGems, full.potions, full.cards};
    ASSERT_NE(chest, ChestGrant{}) << "the chest pays something";
    const int fullTickets = *full.tickets;

    // What must hold after any kill: the mission's gold paid with its claim, the
    // chest either pending and not yet paid, or paid once with the gift marked.
    auto expectWhole = [&](const LiveState& s) {
        EXPECT_EQ(s.integrity, "ok");
        EXPECT_GE(s.money, 0.0f);
        EXPECT_GE(s.gems, 0);
        EXPECT_LE(s.pending.size(), 1u);
        EXPECT_EQ(s.giftDay, s.giftClaimed ? 2 : 1) << "the gift's claim and its day count saved apart";
        if (!s.pending.empty()) {
            EXPECT_EQ(GrantOf(s.pending[0]), chest) << "the pending chest is the one rolled";
        }
        const bool chestPaid = s.gems != kLiveSeedGems || s.potions != 0 || s.cards != 0 ||
                               s.money != kLiveSeedMoney + (s.missionClaimed ? missionGold : 0.0f);
        if (!s.giftClaimed) {
            EXPECT_TRUE(s.pending.empty() && !chestPaid) << "a chest without its gift claimed";
        } else if (!s.pending.empty()) {
            EXPECT_FALSE(chestPaid) << "a chest paid and still pending";
        } else {
            const ChestGrant paid{s.money - kLiveSeedMoney - (s.missionClaimed ? missionGold : 0.0f),
                                  s.gems - kLiveSeedGems, s.potions, s.cards};
            EXPECT_EQ(paid, chest) << "the gift claimed and its chest not paid exactly once";
        }
        if (s.tickets) {
            EXPECT_GE(*s.tickets, fullTickets);
            EXPECT_LE(s.wins, 0) << "a wave held fire on is never won";
        }
    };

    std::mt19937 rng(kSeed + 2);
    std::uniform_int_distribution<int> frameOf(600, plan.TotalFrames() - 1);
    constexpr int kLiveKills = kKills * 2 / 3;
    int reached = 0, pendingAtKill = 0, claimedAtKill = 0, ticketSpentAtKill = 0;
    for (int k = 0; k < kLiveKills; ++k) {
        seed();
        const int frame = frameOf(rng);
        const std::string log = "live-" + std::to_string(k) + ".txt";
        const Kill kill = RunAndKill(plan, frame, dir.File(log));
        SCOPED_TRACE("live kill " + std::to_string(k) + " at frame " + std::to_string(frame));
        ASSERT_TRUE(kill.reached || kill.exitCode == 0) << "the run ended with " << kill.exitCode << ":\n"
                                                        << dir.Read(log);
        reached += kill.reached;
        const LiveState killed = ReadLive(data);
        expectWhole(killed);
        pendingAtKill += !killed.pending.empty();
        claimedAtKill += killed.missionClaimed;
        ticketSpentAtKill += killed.tickets && *killed.tickets == fullTickets;
        if (frame >= wavePlayed) {
            EXPECT_EQ(killed.tickets, fullTickets) << "killed during the wave with its ticket unspent";
        }

        RunToEnd("frames 750\ntap __screen_probe__\n", dir.File("live-next.txt"));
        const std::string output = dir.Read("live-next.txt");
        EXPECT_EQ(ParseScreen(output).scene, "MainScene") << output;
        const LiveState next = ReadLive(data);
        expectWhole(next);
        EXPECT_TRUE(next.pending.empty()) << "the next start pays the pending chest";
        EXPECT_EQ(next.missionClaimed, killed.missionClaimed);
        EXPECT_EQ(next.giftClaimed, killed.giftClaimed);
        if (killed.tickets) {
            EXPECT_EQ(next.tickets, killed.tickets) << "a ticket spent stays spent";
        }
        EXPECT_EQ(next.wins, killed.wins);
    }
    EXPECT_GE(reached, kLiveKills * 9 / 10);
    std::cout << "[ note ] live events: " << reached << " of " << kLiveKills << " kills held at their frame; "
              << claimedAtKill << " after the mission's claim, " << pendingAtKill << " with the chest pending, "
              << ticketSpentAtKill << " after the ticket was spent\n";
}

// The day's chest claimed and the game killed while the chest falls, before its
// reward screen: the next start grants the kept roll once, the one after never again.
TEST_F(DurabilityTest, AChestKilledBeforeItsScreenIsGrantedOnceAfterTheRestart) {
    run.WithServer(kServerNow).Settings(kRemoteFile);
    SeedLivePlayer(data);
    WriteRemote(data, LiveRemote());
    Plan plan;
    plan.Frames(750);
    plan.Tap("OpenDailyGiftsPanel");
    plan.Frames(30);
    plan.Tap("ClaimReward_0");
    plan.Frames(15);   // the chest is falling; its screen is more than a second away
    const Kill kill = RunAndKill(plan, plan.TotalFrames(), dir.File("chest-kill.txt"));
    ASSERT_TRUE(kill.reached) << dir.Read("chest-kill.txt");
    const LiveState killed = ReadLive(data);
    ASSERT_EQ(killed.pending.size(), 1u) << "the roll is kept before anything is shown";
    EXPECT_TRUE(killed.giftClaimed);
    EXPECT_EQ(killed.gems, kLiveSeedGems);
    EXPECT_EQ(killed.potions + killed.cards, 0);
    const ChestGrant chest = GrantOf(killed.pending[0]);

    for (const char* start : {"the next start", "the one after"}) {
        SCOPED_TRACE(start);
        ASSERT_EQ(RunToEnd("frames 750\nquit\n", dir.File("chest-next.txt")), 0) << dir.Read("chest-next.txt");
        const LiveState next = ReadLive(data);
        EXPECT_TRUE(next.pending.empty());
        EXPECT_EQ((ChestGrant{next.money - kLiveSeedMoney, next.gems - kLiveSeedGems, next.potions, next.cards}), chest);
    }
}

// --- the arena: a wave won, the event it completes and the skin it pays ----------------

namespace {

constexpr int kArenaSeedTickets = 2;
constexpr int kArenaSeedMoney = 500;
constexpr int kArenaSeedGems = 3;
constexpr const char* kArenaSkinKey = "Vesta_Awaken_unlocked";

// The shipped remote values with Vesta's trial one wave long: the wave won completes it.
std::string OneWaveArenaRemote() {
    return test::ShippedRemoteWith({{"ColliseumEvent_1", R"({"eventID": "VestaTrial", "eventName": "Vesta's Trial", "skinAwarded": "Vesta_Awaken", "eventPortrait": "Card_VestaTrial", "heroName": "Vesta", "eventStartWave": 1, "eventEndWave": 2, "eventStartDate": 0, "eventEndDate": 0, "eventAvailable": true, "eventTitle": "EVENTS/vesta_trial_title", "story1": ["VestaTrial_Story1_1", "VestaTrial_Story1_2"], "story2": ["VestaTrial_Story2_1"]})"}});
}

// Past the arena's wave with Vesta recruited (no skin of hers yet), two tickets
// and the next refill far off.
void SeedArenaPlayer(const std::string& dataDir) {
    SeedVestaPlayer(dataDir, kArenaSeedMoney, kArenaSeedGems, [](engine::KeyValueStore& seed) {
        seed.SetInt("colliseumTickets", kArenaSeedTickets);
        seed.SetFloat("ColliseumTimer", 3000.0f);
    });
}

struct ArenaState {
    std::string integrity;
    float money = 0;
    int gems = 0, wins = 0;
    std::optional<int> tickets;
    bool skin = false;
};

ArenaState ReadArena(const std::string& dataDir) {
    ArenaState s;
    s.integrity = ReadStore(dataDir + "/prefs.sqlite3").integrity;
    engine::KeyValueStore store(dataDir + "/prefs.sqlite3");
    s.money = store.GetFloat("playerMoney", 0.0f);
    s.gems = store.GetInt("playerGems", 0);
    s.wins = store.GetInt("VestaTrial_winsAmount", 0);
    if (store.HasKey("colliseumTickets")) s.tickets = store.GetInt("colliseumTickets", 0);
    s.skin = store.GetInt(kArenaSkinKey, 0) == 1;
    return s;
}

} // namespace

TEST_F(DurabilityTest, KilledAcrossAnArenaWinAndItsSkinTheRewardIsPaidOnceOrNotAtAll) {
    // The server stands for the internet only: there is no server clock.
    run.WithServer(kServerNow).Settings(R"({"remoteConfig": {"file": "remote.json"}, "serverTime": {"offline": true}})");
    const std::string remote = OneWaveArenaRemote();
    auto seed = [&] {
        SeedArenaPlayer(data);
        WriteRemote(data, remote);
    };

    // The arena's wave for a ticket, won by aimed drags; back home the skin it
    // completed is shown over the arena window.
    Plan plan;
    plan.Frames(750);
    ToTheArenaWave(plan);
    const int wavePlayed = plan.TotalFrames() + 30;
    float now = 0;
    for (const test::ArenaShot& shot : test::ArenaWaveOneShots()) {
        plan.Frames(static_cast<int>(std::lround((shot.start - now) / test::kArenaFrame)));
        plan.Lasting(shot.line, static_cast<int>(std::lround(test::kArenaDraw / test::kArenaFrame)) + 2);
        now = shot.start + test::kArenaDraw;
    }
    const int waveWon = plan.TotalFrames();
    plan.Frames(150);
    plan.Tap("ButtonNewSkinClose");
    plan.Frames(30);
    plan.Tap("ButtonCloseColliseum");
    plan.Frames(10);

    // A run to the end: the wave is won, the event completed and its skin given.
    seed();
    ASSERT_EQ(RunToEnd(plan.Text() + "quit\n", dir.File("arena-full.txt")), 0) << dir.Read("arena-full.txt");
    ASSERT_NE(dir.Read("arena-full.txt").find("wave won with"), std::string::npos) << dir.Read("arena-full.txt");
    const ArenaState full = ReadArena(data);
    ASSERT_EQ(full.wins, 1);
    ASSERT_TRUE(full.skin);
    ASSERT_EQ(full.tickets, kArenaSeedTickets - 1);

    // What must hold after any kill: the store whole, nothing negative, no currency
    // from the arena, the win recorded at most once and the skin given exactly with it,
    // the ticket spent at most once.
    auto expectWhole = [&](const ArenaState& s) {
        EXPECT_EQ(s.integrity, "ok");
        EXPECT_GE(s.money, 0.0f);
        EXPECT_GE(s.gems, 0);
        EXPECT_EQ(s.money, static_cast<float>(kArenaSeedMoney));
        EXPECT_EQ(s.gems, kArenaSeedGems);
        EXPECT_GE(s.wins, 0);
        EXPECT_LE(s.wins, 1) << "the win recorded twice";
        EXPECT_EQ(s.skin, s.wins == 1) << "the event completed without its skin, or the skin without the win";
        ASSERT_TRUE(s.tickets.has_value());
        EXPECT_GE(*s.tickets, kArenaSeedTickets - 1) << "the ticket spent twice";
        EXPECT_LE(*s.tickets, kArenaSeedTickets);
        if (s.wins == 1) {
            EXPECT_EQ(*s.tickets, kArenaSeedTickets - 1) << "a won wave with its ticket given back";
        }
    };

    std::mt19937 rng(kSeed + 3);
    // A few kills before the wave, some during it, most about the win and the return with its reward.
    std::uniform_int_distribution<int> anyFrame(600, plan.TotalFrames() - 1), waveFrame(wavePlayed - 30, waveWon),
        winFrame(waveWon - 45, plan.TotalFrames() - 1);
    constexpr int kArenaKills = kKills * 2 / 3;
    int reached = 0, wonAtKill = 0, spentAtKill = 0, corrupt = 0, doubled = 0, lost = 0;
    for (int k = 0; k < kArenaKills; ++k) {
        seed();
        const int frame = k % 5 == 0 ? anyFrame(rng) : k % 5 == 1 ? waveFrame(rng) : winFrame(rng);
        const std::string log = "arena-" + std::to_string(k) + ".txt";
        const Kill kill = RunAndKill(plan, frame, dir.File(log));
        SCOPED_TRACE("arena kill " + std::to_string(k) + " at frame " + std::to_string(frame));
        ASSERT_TRUE(kill.reached || kill.exitCode == 0) << "the run ended with " << kill.exitCode << ":\n"
                                                        << dir.Read(log);
        reached += kill.reached;
        const ArenaState killed = ReadArena(data);
        expectWhole(killed);
        corrupt += killed.integrity != "ok";
        doubled += killed.wins > 1 || (killed.tickets && *killed.tickets < kArenaSeedTickets - 1);
        lost += killed.wins == 1 && !killed.skin;
        wonAtKill += killed.wins == 1;
        spentAtKill += killed.tickets == kArenaSeedTickets - 1;
        if (frame >= wavePlayed) {
            EXPECT_EQ(killed.tickets, kArenaSeedTickets - 1) << "killed during the wave with its ticket unspent";
        }
        if (frame >= waveWon + 60) {
            EXPECT_EQ(killed.wins, 1) << "killed well after the win with the win not on disk";
        }

        RunToEnd("frames 750\ntap __screen_probe__\n", dir.File("arena-next.txt"));
        const std::string output = dir.Read("arena-next.txt");
        EXPECT_EQ(ParseScreen(output).scene, "MainScene") << output;
        const ArenaState next = ReadArena(data);
        expectWhole(next);
        corrupt += next.integrity != "ok";
        EXPECT_EQ(next.wins, killed.wins);
        EXPECT_EQ(next.skin, killed.skin);
        EXPECT_EQ(next.tickets, killed.tickets) << "a ticket spent stays spent, and none is spent by a start";
    }
    EXPECT_GE(reached, kArenaKills * 9 / 10);
    EXPECT_GT(wonAtKill, 0) << "some kills land after the win";
    std::cout << "[ note ] arena: " << reached << " of " << kArenaKills << " kills held at their frame; " << spentAtKill
              << " after the ticket was spent, " << wonAtKill << " after the win and its skin; " << corrupt
              << " stores not whole, " << doubled << " rewards or tickets doubled, " << lost << " skins lost\n";
}
