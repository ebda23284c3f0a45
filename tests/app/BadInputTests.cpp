// What a player's machine can hand the game at start: a broken or foreign
// store, a data folder it cannot write, a settings file it cannot use, a
// content file gone missing. Each row runs the executable and expects either a
// clear message and exit 2, or a start that reaches the main scene with
// defaults - and in every case the saved bytes are still somewhere on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "framework/StartupManagerCatalog.h"
#include "platform/ReceiptSignature.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/TempDir.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// Consent, the loader, then a line that fails on purpose so the report shows the screen.
constexpr const char* kToMainScene = "frames 240\ntap ButtonAccept\nframes 2400\ntap __screen_probe__\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `text` as a JSON string.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void Sql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string IntegrityOf(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// A store as an earlier session left it: the tutorial done (before that a
// start begins the save anew), progress, and enough other rows to spread
// over several pages.
void WriteSavedStore(const std::string& file) {
    engine::KeyValueStore store(file);
    test::MarkTutorialStepsDone(store);
    store.SetInt("playerWave", 7);
    store.SetFloat("playerMoney", 1234.5f);
    for (int i = 0; i < 400; ++i) store.SetString("filler_" + std::to_string(i), std::string(40, 'a' + i % 26));
    ASSERT_TRUE(store.Save());
}

using Outcome = test::GameRun::Outcome;

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutablePath();
        engine::Log::SetEcho(false);
        run.Args({"--seed", "5"});
        data = dir.File("data");
        store = data + "/prefs.sqlite3";
    }

    // The game on `dataDir` with a file-size limit (0: none; writes past it fail
    // as on a full disk).
    Outcome Run(const std::string& dataDir, const std::string& script = kToMainScene, long long fileSizeLimit = 0) {
        const Outcome o = run.Folder(dataDir).FileSizeLimit(fileSizeLimit).Play(script);
        run.FileSizeLimit(0);
        return o;
    }

    static bool ReachedMainScene(const Outcome& o) { return Contains(o.log, "scene 'MainScene'"); }

    // The game on the data folder with exactly `args` after the usual ones.
    Outcome Launch(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--headless", "--seed", "5", "--data-dir", data};
        all.insert(all.end(), args.begin(), args.end());
        return run.Launch(all);
    }

    // The game on a copy of the content folder with one file taken out, or with
    // `text` in its place, and the data folder "content-data".
    Outcome RunWithoutContentFile(const std::string& missing, const std::optional<std::string>& text = std::nullopt) {
        const std::string content = dir.File("content");
        fs::remove_all(content);
        fs::copy(engine::DataFiles::ContentDir(), content, fs::copy_options::recursive);
        fs::remove(content + "/" + missing);
        if (text) WriteAll(content + "/" + missing, *text);
        return run.Launch({"--headless", "--seed", "5", "--data-dir", dir.File("content-data"), "--content-dir", content,
                           "--script", dir.Write("content-script.txt", kToMainScene)});
    }

    // Runs `before`, holds the game (it blocks in the frame) while `held` runs,
    // lets it go on, runs `released`, then `after` to its end.
    Outcome RunHeld(const std::string& dataDir, const std::string& before, const std::string& after,
                    const std::function<void(pid_t)>& held, const std::function<void(pid_t)>& released = {}) {
        bool reached = false;
        const pid_t pid = run.Folder(dataDir).StartHeld(before + run.HoldLine() + "\n" + after, &reached);
        if (!reached) {
            const Outcome o = run.Finish(pid);
            ADD_FAILURE() << "the game ended before it was held:\n" << o.log;
            return o;
        }
        held(pid);
        run.Release();
        if (released) released(pid);
        return run.Finish(pid);
    }

    // After a start on a broken store: the game played on a fresh store and kept the old bytes aside.
    void ExpectFreshStoreAndOldBytesKept(const Outcome& o, const std::string& oldBytes) {
        EXPECT_TRUE(ReachedMainScene(o)) << o.log;
        EXPECT_TRUE(Contains(o.log, "prefs.sqlite3")) << "the message names the file:\n" << o.log;
        ASSERT_TRUE(fs::exists(store + ".corrupt-1")) << o.log;
        EXPECT_EQ(ReadAll(store + ".corrupt-1"), oldBytes);
        EXPECT_EQ(IntegrityOf(store), "ok");
        engine::KeyValueStore fresh(store);
        EXPECT_TRUE(fresh.IsOpen());
        EXPECT_EQ(fresh.GetInt("tarvelEnginePrivacyAccept", 0), 1) << "this session's consent was saved";
    }

    test::GameRun run{"orvanthe-badinput"};
    const test::TempDir& dir = run.Dir();
    std::string data, store;
};

// --- the store ------------------------------------------------------------------

TEST_F(BadInputTest, BrokenOrForeignStoreFilesAreKeptAsideAndTheGameStartsFresh) {
    struct Row {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Row> rows = {
        {"a text file", [](const std::string& f) { WriteAll(f, "these are my notes, not a database\n"); }},
        {"an image", [](const std::string& f) { WriteAll(f, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, '\x11')); }},
        {"a store cut to half its length", [](const std::string& f) {
             WriteSavedStore(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"a store cut inside its header", [](const std::string& f) {
             WriteSavedStore(f);
             fs::resize_file(f, 60);
         }},
        {"a store with its pages overwritten", [](const std::string& f) {
             WriteSavedStore(f);
             std::string bytes = ReadAll(f);
             for (size_t i = 4096 + 16; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
             WriteAll(f, bytes);
         }},
        {"another program's prefs table", [](const std::string& f) {
             Sql(f, "CREATE TABLE prefs(id INTEGER PRIMARY KEY, setting TEXT); INSERT INTO prefs(setting) VALUES('dark');");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(data);
        fs::create_directories(data);
        row.make(store);
        const std::string before = ReadAll(store);
        const Outcome o = Run(data);
        ExpectFreshStoreAndOldBytesKept(o, before);
    }
}

TEST_F(BadInputTest, AnEmptyStoreFileIsAFreshStore) {
    fs::create_directories(data);
    WriteAll(store, "");
    const Outcome o = Run(data);
    EXPECT_TRUE(ReachedMainScene(o)) << o.log;
    EXPECT_EQ(IntegrityOf(store), "ok");
    EXPECT_EQ(engine::KeyValueStore(store).GetInt("tarvelEnginePrivacyAccept", 0), 1);
}

TEST_F(BadInputTest, AnotherProgramsDatabaseKeepsItsTablesAndGainsTheStore) {
    fs::create_directories(data);
    Sql(store, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('keep me');");
    const Outcome o = Run(data);
    EXPECT_TRUE(ReachedMainScene(o)) << o.log;
    EXPECT_EQ(IntegrityOf(store), "ok");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT body FROM notes", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "keep me");
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(engine::KeyValueStore(store).GetInt("tarvelEnginePrivacyAccept", 0), 1);
}

// Rows an outside tool wrote with the wrong kind or type: reported by key and
// read as absent; the good rows next to them load.
TEST_F(BadInputTest, StoredValuesOfTheWrongTypeAreReportedAndTheRestLoads) {
    fs::create_directories(data);
    WriteSavedStore(store);
    Sql(store, "INSERT OR REPLACE INTO prefs VALUES('tarvelEnginePrivacyAccept', 'int', 'yes');"
               "INSERT OR REPLACE INTO prefs VALUES('selectedLanguage', 'colour', 'en');"
               "INSERT OR REPLACE INTO prefs VALUES('playerLevel', 'int', 99999999999);");
    const Outcome o = Run(data);
    EXPECT_TRUE(ReachedMainScene(o)) << o.log;
    for (const char* key : {"tarvelEnginePrivacyAccept", "selectedLanguage", "playerLevel"})
        EXPECT_TRUE(Contains(o.log, std::string("\"") + key + "\"")) << key << " is named:\n" << o.log;
    engine::KeyValueStore after(store);
    EXPECT_EQ(after.GetInt("playerWave", 0), 7) << "the good rows were kept";
    EXPECT_FLOAT_EQ(after.GetFloat("playerMoney", 0.0f), 1234.5f);
    EXPECT_EQ(after.GetString("filler_3"), std::string(40, 'd'));
}

// An unreadable gold row is no missing one: the save model must not take the
// player for a new one and put the wave back to 1. The row is repaired to the
// default gold and nothing else changes.
TEST_F(BadInputTest, AnUnreadableGoldRowKeepsTheWave) {
    fs::create_directories(data);
    WriteSavedStore(store);
    Sql(store, "INSERT OR REPLACE INTO prefs VALUES('playerMoney', 'float', x'00ff');");
    const Outcome o = Run(data);
    EXPECT_TRUE(ReachedMainScene(o)) << o.log;
    EXPECT_TRUE(Contains(o.log, "\"playerMoney\"")) << o.log;
    engine::KeyValueStore after(store);
    EXPECT_EQ(after.GetInt("playerWave", 0), 7);
    EXPECT_TRUE(after.BrokenKeys().empty());
    EXPECT_EQ(after.KindOf("playerMoney"), engine::PrefKind::Float);
    EXPECT_EQ(after.GetFloat("playerMoney", -1.0f), 0.0f);
    EXPECT_EQ(after.GetString("filler_3"), std::string(40, 'd'));
}

// The last tutorial step decides whether a start begins the save anew: a row
// there that cannot be read, or that holds the step as text, keeps the save.
TEST_F(BadInputTest, AnUnreadableLastTutorialRowKeepsTheSave) {
    const std::string last = "tutorialStep_" + std::to_string(PlayerSaveController::kTutorialSteps - 1);
    for (const char* value : {"x'01'", "'1'"}) {
        SCOPED_TRACE(value);
        fs::remove_all(data);
        fs::create_directories(data);
        WriteSavedStore(store);
        Sql(store, "INSERT OR REPLACE INTO prefs VALUES('" + last + "', 'int', " + value + ");");
        const Outcome o = Run(data);
        EXPECT_TRUE(ReachedMainScene(o)) << o.log;
        engine::KeyValueStore after(store);
        EXPECT_EQ(after.GetInt("playerWave", 0), 7);
        EXPECT_FLOAT_EQ(after.GetFloat("playerMoney", 0.0f), 1234.5f);
    }
}

// One damaged page among the filler rows: the rows on the other pages are the
// player's save, the damaged file still goes aside, and the loss is named.
TEST_F(BadInputTest, ADamagedPageLosesOnlyTheRowsOnIt) {
    fs::create_directories(data);
    WriteSavedStore(store);
    std::string bytes = ReadAll(store);
    // A leaf page of the table (its header starts with 0x0A) holding filler rows.
    constexpr size_t kPage = 4096;
    size_t page = 0;
    for (size_t at = kPage; at + kPage <= bytes.size() && !page; at += kPage)
        if (bytes[at] == 0x0A && bytes.substr(at, kPage).find("filler_2") != std::string::npos) page = at;
    ASSERT_NE(page, 0u);
    for (size_t i = page; i < page + 300; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteAll(store, bytes);

    const Outcome o = Run(data);
    EXPECT_TRUE(ReachedMainScene(o)) << o.log;
    EXPECT_TRUE(Contains(o.log, "rows salvaged")) << o.log;
    EXPECT_TRUE(Contains(o.log, "could not be read and are lost")) << o.log;
    ASSERT_TRUE(fs::exists(store + ".corrupt-1")) << o.log;
    EXPECT_EQ(ReadAll(store + ".corrupt-1"), bytes);
    EXPECT_EQ(IntegrityOf(store), "ok");
    engine::KeyValueStore after(store);
    EXPECT_EQ(after.GetInt("playerWave", 0), 7) << o.log;
    EXPECT_FLOAT_EQ(after.GetFloat("playerMoney", 0.0f), 1234.5f);
    for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i)
        EXPECT_EQ(after.GetInt("tutorialStep_" + std::to_string(i), 0), 1) << i;
    int fillers = 0;
    for (int i = 0; i < 400; ++i) fillers += after.HasKey("filler_" + std::to_string(i));
    EXPECT_GE(fillers, 300) << "only the rows of one page are lost";
    EXPECT_LT(fillers, 400);
    EXPECT_EQ(after.GetInt("tarvelEnginePrivacyAccept", 0), 1);
}

// A store another process holds locked at start cannot be opened; it opens at
// a later save. What the game set meanwhile came from defaults, not from the
// store: the rows on disk stay as they are, keys the file lacks are written.
TEST_F(BadInputTest, AStoreThatOpensLateKeepsItsRows) {
    fs::create_directories(data);
    WriteSavedStore(store);
    {
        engine::KeyValueStore seed(store);
        seed.SetFloat("playTime", 2374.0f);
        ASSERT_TRUE(seed.Save());
    }
    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &lock), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lock, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value "
                                 "WHERE key = 'playerWave';", nullptr, nullptr, nullptr), SQLITE_OK);
    // It quits: the quit stores the play time of the session.
    const Outcome o = RunHeld(data, "", "frames 240\ntap ButtonAccept\nframes 2400\nquit\n", [&](pid_t) {
        sqlite3_exec(lock, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(lock);
        lock = nullptr;
    });
    if (lock) sqlite3_close(lock);
    EXPECT_EQ(o.exitCode, 0) << o.log;
    EXPECT_TRUE(Contains(o.log, "could not be opened")) << "the start met the lock:\n" << o.log;
    engine::KeyValueStore after(store);
    EXPECT_FLOAT_EQ(after.GetFloat("playTime", 0.0f), 2374.0f) << o.log;
    EXPECT_EQ(after.GetInt("playerWave", 0), 7);
    EXPECT_FLOAT_EQ(after.GetFloat("playerMoney", 0.0f), 1234.5f);
    EXPECT_EQ(after.GetString("filler_3"), std::string(40, 'd'));
    EXPECT_EQ(after.GetInt("tarvelEnginePrivacyAccept", 0), 1) << "a key the file lacked is written";
}

// --- the data folder ---------------------------------------------------------------

TEST_F(BadInputTest, ADataFolderThatCannotBeUsedIsRefusedWithItsReason) {
    struct Row {
        const char* what;
        std::string folder;
        const char* says;
    };
    const std::string file = dir.Write("not-a-folder", "x");
    std::vector<Row> rows = {
        {"a regular file where the folder should be", file, "cannot use the data folder"},
        {"a folder inside a regular file", file + "/data", "cannot use the data folder"},
        // A folder nobody can create files in, root included.
        {"a folder of the process table", "/proc/self", "cannot write to the data folder"},
        {"a link to itself", dir.File("loop"), "Too many levels of symbolic links"},
        {"a name longer than the system allows", dir.File(std::string(300, 'n')), "File name too long"},
    };
    fs::create_symlink("loop", dir.File("loop"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome o = Run(row.folder);
        EXPECT_EQ(o.exitCode, 2) << o.log;
        EXPECT_TRUE(Contains(o.log, row.says)) << o.log;
        EXPECT_TRUE(Contains(o.log, row.folder)) << o.log;
    }
    EXPECT_EQ(ReadAll(file), "x");
}

TEST_F(BadInputTest, AReadOnlyDataFolderIsRefusedAndItsSaveLeftAsItIs) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which writes through folder permissions; the process-table row of "
                        "ADataFolderThatCannotBeUsedIsRefusedWithItsReason covers an unwritable folder";
    fs::create_directories(data);
    WriteSavedStore(store);
    const std::string before = ReadAll(store);
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);
    const Outcome o = Run(data);
    chmod(data.c_str(), 0755);
    EXPECT_EQ(o.exitCode, 2) << o.log;
    EXPECT_TRUE(Contains(o.log, "cannot write to the data folder")) << o.log;
    EXPECT_EQ(ReadAll(store), before);
}

// --- a full disk --------------------------------------------------------------------

// Below the size of the store's shared-memory file nothing the store writes fits:
// every save of the run fails. The player is told once, with the reason, the
// quit fails with exit 3, and the save on disk is left as it was.
TEST_F(BadInputTest, SavesThatFailOnAFullDiskAreToldOnceAndFailTheQuit) {
    constexpr long long kLimit = 16 * 1024;
    struct Row {
        const char* what;
        std::string end;   // the last lines of the script
        int exitCode;
    };
    const std::vector<Row> rows = {
        {"the run quits", "quit\n", app::kExitSaveFailed},
        {"a probe shows the screen", "tap __screen_probe__\n", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(data);
        fs::create_directories(data);
        WriteSavedStore(store);
        const std::string before = ReadAll(store);
        const Outcome o = Run(data, "frames 240\ntap ButtonAccept\nframes 2400\n" + row.end, kLimit);
        EXPECT_EQ(o.exitCode, row.exitCode) << o.log;
        EXPECT_TRUE(Contains(o.log, "the game could not be saved to '" + data + "': disk I/O error (File too large)"))
            << o.log;
        size_t told = 0;
        for (size_t at = 0; (at = o.log.find("the player is told", at)) != std::string::npos; ++at) ++told;
        EXPECT_EQ(told, 1u) << o.log;
        if (row.exitCode == 1) {
            EXPECT_TRUE(Contains(o.log, "\"Your progress cannot be saved: disk I/O error (File too large)."))
                << "the dialog is on screen:\n" << o.log;
        }
        EXPECT_EQ(ReadAll(store), before);
    }
}

// A record that does not fit goes out not at all; a log an earlier run left
// ending inside a line gets its newline before the next record.
TEST_F(BadInputTest, AnalyticsLinesStayWholeOnAFullDisk) {
    const std::string log = data + "/analytics.jsonl";
    const std::string good = R"({"type":"userProperty","name":"filler","value":"x"})";
    constexpr long long kLimit = 256 * 1024;
    struct Row {
        const char* what;
        std::function<void()> make;
        long long limit;
    };
    const std::vector<Row> rows = {
        {"a log torn by an earlier run", [&] { WriteAll(log, good + "\n" + R"({"type":"event","na)"); }, 0},
        {"a log a few bytes below the limit", [&] {
             std::string text;
             while (text.size() + good.size() + 1 < kLimit - 40) text += good + "\n";
             WriteAll(log, text);
         }, kLimit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(data);
        fs::create_directories(data);
        row.make();
        const std::string torn = R"({"type":"event","na)";
        const Outcome first = Run(data, kToMainScene, row.limit);
        EXPECT_TRUE(ReachedMainScene(first)) << first.log;
        // The next start, on a disk with room again.
        const Outcome second = Run(data);
        EXPECT_TRUE(ReachedMainScene(second)) << second.log;
        std::istringstream lines(ReadAll(log));
        int parsed = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line == torn) continue;   // the earlier run's torn line stays as it was
            EXPECT_TRUE(engine::Json::Parse(line)) << "not JSON: " << line;
            ++parsed;
        }
        EXPECT_GT(parsed, 10);
        const std::string all = ReadAll(log);
        EXPECT_EQ(all.back(), '\n');
    }
}

// --- scripts, screenshots and signals ----------------------------------------------

TEST_F(BadInputTest, AScriptThatIsNoSmallRegularFileIsRefused) {
    const std::string big = dir.Write("big.txt", std::string(5 * 1024 * 1024, '#'));
    struct Row {
        const char* what;
        std::string path;
        const char* says;
    };
    const std::vector<Row> rows = {
        {"a device without end", "/dev/zero", "not a regular file"},
        {"a folder", dir.Path(), "not a regular file"},
        {"a file of several megabytes", big, "larger than 4 MB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome o = Launch({"--frames", "3", "--script", row.path});
        EXPECT_EQ(o.exitCode, 2) << o.log;
        EXPECT_TRUE(Contains(o.log, "cannot read the script '" + row.path + "': " + row.says)) << o.log;
    }
}

TEST_F(BadInputTest, AScreenshotIntoAMissingFolderFailsAndCreatesNothing) {
    const std::string missing = dir.File("nowhere");
    struct Row {
        const char* what;
        std::vector<std::string> args;
    };
    const std::vector<Row> rows = {
        {"the flag", {"--frames", "3", "--screenshot", missing + "/a/shot.png"}},
        {"the script line", {"--script", dir.Write("shot.txt", "frames 3\nscreenshot " + missing + "/b/shot.png\n")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome o = Launch(row.args);
        EXPECT_EQ(o.exitCode, 1) << o.log;
        EXPECT_TRUE(Contains(o.log, "does not exist")) << o.log;
        EXPECT_FALSE(fs::exists(missing));
    }
}

// SIGTERM (a shutdown, a service manager) ends the run as SIGINT does: with the
// quit's save. A fresh player's play time is stored only by that save.
TEST_F(BadInputTest, SigtermQuitsAndSaves) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(data);
        const Outcome o = RunHeld(data, "frames 240\ntap ButtonAccept\nframes 600\n", "frames 100000000\n",
                                  [](pid_t) {}, [signal](pid_t pid) { kill(pid, signal); });
        EXPECT_EQ(o.exitCode, 0) << o.log;
        EXPECT_EQ(IntegrityOf(store), "ok");
        engine::KeyValueStore after(store);
        EXPECT_GT(after.GetFloat("playTime", 0.0f), 0.0f) << o.log;
        EXPECT_EQ(after.GetInt("tarvelEnginePrivacyAccept", 0), 1);
    }
}

// --- settings ----------------------------------------------------------------------

TEST_F(BadInputTest, AnUnusableSettingsFileGivesTheDefaults) {
    struct Row {
        const char* what;
        const char* text;
        bool reported;   // a message names the file
    };
    const std::vector<Row> rows = {
        {"an array", "[1, 2, 3]", true},
        {"cut short", "{\"remoteConfig\": {\"file\": ", true},
        {"not text", "\x01\x02\xff\xfe", true},
        {"values of the wrong types",
         R"({"remoteConfig": {"file": 5, "url": ["x"], "timeoutSeconds": "soon"},
             "ads": {"network": {"fillRate": "all", "loadDelaySeconds": null, "seed": {}}},
             "device": "phone", "network": {"probeHost": 12, "probePort": "https"},
             "consent": {"canRequestAds": "yes", "privacyOptionsRequired": 1},
             "notifications": {"permission": false}, "gameServices": {"signedIn": "no"}})",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(data);
        dir.Write("data/settings.json", row.text);
        const Outcome o = Run(data);
        EXPECT_TRUE(ReachedMainScene(o)) << o.log;
        if (row.reported) {
            EXPECT_TRUE(Contains(o.log, "settings.json")) << o.log;
        }
        EXPECT_EQ(engine::KeyValueStore(store).GetInt("tarvelEnginePrivacyAccept", 0), 1) << o.log;
        EXPECT_EQ(dir.Read("data/settings.json"), row.text) << "the file is the player's: left as it is";
    }
}

// --- remote payloads ---------------------------------------------------------------

// The remote configuration as the service would hand it over, from a file in
// the data folder: the shipped defaults with one key taken out or replaced.
// Whatever the key holds, the start reaches the main scene on the saved
// progress; a value that does not read leaves the key at its local default.
TEST_F(BadInputTest, RemotePayloadsMissingTruncatedWrongTypedOrHostileLeaveTheSaveAndTheStart) {
    const std::string defaults = ReadAll(engine::DataFiles::ContentDir() + "/Data/RemoteConfigDefaults.json");
    engine::JsonParseResult parsed = engine::Json::ParseObject(defaults);
    ASSERT_TRUE(parsed) << parsed.error;
    std::map<std::string, std::string> shipped;   // key -> its JSON text
    std::map<std::string, std::string> shippedText;   // key -> what the service hands over
    for (const auto& m : parsed.value.Members()) {
        shipped[m.key] = m.value.Dump();
        shippedText[m.key] = m.value.ToText();
    }
    auto object = [](const std::string& text) { return text; };
    const std::string hostilePath = R"("../../../../etc/passwd")";
    struct Variant {
        const char* what;
        std::function<std::optional<std::string>(const std::string& shippedText)> value;   // empty: left out
    };
    const std::vector<Variant> variants = {
        {"missing", [](const std::string&) { return std::nullopt; }},
        {"truncated", [](const std::string& t) { return std::optional<std::string>(Quote(t.substr(0, t.size() / 2))); }},
        {"wrong-typed", [](const std::string&) { return std::optional<std::string>("[[1, 2], {\"a\": null}]"); }},
        {"a huge number", [](const std::string&) { return std::optional<std::string>("1e308"); }},
        {"not a number", [](const std::string&) { return std::optional<std::string>("\"NaN\""); }},
    };
    // Hostile objects: the shipped shape with paths, huge and negative numbers, NaN as text.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"masterChest", R"({"name": "../../x", "chestGrade": "master", "throws": 2147483647, "pointsPerThrow": 2147483647, "extraGems": -2147483648})"},
        {"offer_pack_1", R"({"name": )" + hostilePath + R"(, "enable": true, "iapName": "../../purchases/signing_key", "discount": 1e308, "items": [{"itemType": "GEMS", "subItemType": "NONE", "amount": 2147483647}]})"},
        {"gemsPromotion", R"({"id": )" + hostilePath + R"(, "initialDate": -1e308, "endDate": 1e308, "gemsAmount": [2147483647, -5]})"},
        {"ColliseumEvent_1", R"({"eventID": )" + hostilePath + R"(, "skinAwarded": "Vesta_Awaken", "eventPortrait": "/etc/passwd", "eventStartDate": 1e308, "eventEndDate": -1})"},
        {"store_potions", R"({"potionsList": [{"price": -1e308, "amount": 1e308}, {"price": "NaN", "amount": "NaN"}]})"},
        {"calendar", R"({"calendarRewards": [{"typeOfReward": 2147483647, "amountOfReward": -2147483648, "_rewardClaimed": "yes"}]})"},
        {"dailyMissions", R"({"missions": [{"missionId": )" + hostilePath + R"(, "missionModifier": 1e308, "missionRewardModifier": -1, "missionWeight": 0}]})"},
        {"ColliseumEvents_Amount", "2147483647"},
        {"offer_packs_amount", "100000000"},
    };
    const std::vector<std::string> keys = {"masterChest", "offer_pack_1", "gemsPromotion", "ColliseumEvent_1",
                                           "store_potions", "calendar", "dailyMissions", "ColliseumEvents_Amount",
                                           "offer_packs_amount"};
    // Each run replaces the keys in `replaced` (an empty value leaves the key out).
    auto runWith = [&](const std::map<std::string, std::optional<std::string>>& replaced, const std::string& what) {
        SCOPED_TRACE(what);
        for (const auto& [key, value] : replaced) ASSERT_TRUE(shipped.count(key)) << key << " left the defaults";
        fs::remove_all(data);
        fs::create_directories(data);
        WriteSavedStore(store);
        std::string text = "{";
        for (const auto& [k, v] : shipped) {
            const auto it = replaced.find(k);
            const std::optional<std::string> put = it != replaced.end() ? it->second : std::optional<std::string>(v);
            if (!put) continue;
            if (text.size() > 1) text += ",\n";
            text += Quote(k) + ": " + *put;
        }
        WriteAll(data + "/remote.json", text + "}");
        WriteAll(data + "/settings.json", R"({"remoteConfig": {"file": "remote.json"}})");
        const Outcome o = Run(data);
        EXPECT_TRUE(ReachedMainScene(o)) << o.log;
        EXPECT_TRUE(Contains(o.log, "Remote") || Contains(o.log, "remote")) << o.log;
        EXPECT_EQ(IntegrityOf(store), "ok");
        engine::KeyValueStore after(store);
        EXPECT_EQ(after.GetInt("playerWave", 0), 7) << o.log;
        EXPECT_FLOAT_EQ(after.GetFloat("playerMoney", 0.0f), 1234.5f);
        EXPECT_GE(after.GetInt("playerGems", 0), 0);
    };
    // A value of one type is the same for every key: one run has them all
    // wrong at once. A truncated or hostile value is the key's own: one run each.
    for (const Variant& v : variants) {
        std::map<std::string, std::optional<std::string>> all;
        for (const std::string& key : keys) all[key] = v.value(shippedText[key]);
        if (std::string(v.what) != "truncated") {
            runWith(all, std::string("every key ") + v.what);
            continue;
        }
        for (const auto& [key, value] : all) runWith({{key, value}}, key + " " + v.what);
    }
    for (const auto& [key, value] : hostile) runWith({{key, object(value)}}, key + " hostile");
}

// --- purchase completions ------------------------------------------------------------

// What the purchase stand-in hands back at start, as its transactions file holds
// it: each completion is granted once when its receipt is the store's own for
// that product, and otherwise grants nothing and stays pending.
TEST_F(BadInputTest, PurchaseCompletionsAreGrantedOnceOrNotAtAll) {
    const auto keys = platform::ReceiptSignature::MakeKeyPair();
    const auto other = platform::ReceiptSignature::MakeKeyPair();
    ASSERT_TRUE(keys && other);
    auto receipt = [](const std::string& product, const std::string& tx) {
        return R"({"productId":")" + product + R"(","transactionId":")" + tx + R"(","purchaseTime":1})";
    };
    auto entry = [](const std::string& product, const std::string& tx, const std::string& r, const std::string& sig,
                    bool finished) {
        return "{\"productId\": " + Quote(product) + ", \"transactionId\": " + Quote(tx) +
               ", \"receipt\": " + Quote(r) + ", \"signature\": " + Quote(sig) +
               ", \"finished\": " + (finished ? "true" : "false") + "}";
    };
    auto sign = [&](const std::string& r, const platform::SigningKeyPair& k) {
        return platform::ReceiptSignature::Sign(k.privatePem, r).value_or("");
    };
    auto file = [](const std::vector<std::string>& entries) {
        std::string list;
        for (const auto& e : entries) list += (list.empty() ? "" : ", ") + e;
        return "{\"nextId\": 9, \"transactions\": [" + list + "]}";
    };
    const std::string pack = "gems_pack_0";
    const std::string good = receipt(pack, "T1");
    const int gems = ConfigPrefsController::iapReward[0];
    struct Row {
        const char* what;
        std::string transactions;
        int gemsAfter;
        bool grantedBefore = false;   // the store already holds T1 as granted
        std::string settings = "{}";
    };
    const std::vector<Row> rows = {
        {"a pending purchase with the store's receipt", file({entry(pack, "T1", good, sign(good, *keys), false)}), gems},
        {"the same completion twice", file({entry(pack, "T1", good, sign(good, *keys), false),
                                            entry(pack, "T1", good, sign(good, *keys), false)}), gems},
        {"a finished one re-delivered after its grant", file({entry(pack, "T1", good, sign(good, *keys), true)}), 0, true,
         R"({"purchases": {"redeliverCompleted": true}})"},
        {"a pending one the game granted before the kill", file({entry(pack, "T1", good, sign(good, *keys), false)}), 0, true},
        {"unsigned", file({entry(pack, "T1", good, "", false)}), 0},
        {"a signature that is no base64", file({entry(pack, "T1", good, "%%%not base64%%%", false)}), 0},
        {"signed by another key", file({entry(pack, "T1", good, sign(good, *other), false)}), 0},
        {"another product's signed receipt", file({entry("gems_pack_5", "T1", good, sign(good, *keys), false)}), 0},
        {"another transaction's signed receipt", file({entry(pack, "T2", good, sign(good, *keys), false)}), 0},
        {"an unknown product", file({entry("gems_pack_99", "T1", receipt("gems_pack_99", "T1"),
                                           sign(receipt("gems_pack_99", "T1"), *keys), false)}), 0},
        {"hostile ids", file({entry("../../prefs", "../../../etc/passwd", receipt("../../prefs", "../../../etc/passwd"),
                                    sign(receipt("../../prefs", "../../../etc/passwd"), *keys), false)}), 0},
        {"wrong-typed fields", R"({"nextId": "many", "transactions": [{"productId": 5, "transactionId": ["T1"], "receipt": {}, "signature": 1e308, "finished": "yes"}, 7]})", 0},
        {"a huge next id", R"({"nextId": 1e308, "transactions": {"T1": 1}})", 0},
        {"truncated", file({entry(pack, "T1", good, sign(good, *keys), false)}).substr(0, 60), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(data);
        fs::create_directories(data);
        WriteSavedStore(store);
        if (row.grantedBefore) {
            engine::KeyValueStore seed(store);
            seed.SetString("iapGrantedTransactions", R"({"ids":["T1"]})");
            ASSERT_TRUE(seed.Save());
        }
        WriteAll(data + "/purchases/signing_key.pem", keys->privatePem);
        WriteAll(data + "/purchases/store_public.pem", keys->publicPem);
        WriteAll(data + "/purchases/transactions.json", row.transactions);
        WriteAll(data + "/settings.json", row.settings);
        const Outcome o = Run(data);
        EXPECT_TRUE(ReachedMainScene(o)) << o.log;
        EXPECT_EQ(IntegrityOf(store), "ok");
        engine::KeyValueStore after(store);
        EXPECT_EQ(after.GetInt("playerGems", 0), row.gemsAfter) << o.log;
        EXPECT_EQ(after.GetInt("playerWave", 0), 7);
        const std::string granted = after.GetString("iapGrantedTransactions", "");
        EXPECT_EQ(granted.find("T1") != std::string::npos, row.gemsAfter > 0 || row.grantedBefore) << granted;
        EXPECT_EQ(granted.find("T1"), granted.rfind("T1")) << "granted once: " << granted;
    }
}

// --- content -----------------------------------------------------------------------

TEST_F(BadInputTest, AMissingContentFileIsNamedAndTheGameStillStarts) {
    struct Row {
        const char* missing;
        bool named;   // a message names the file
    };
    const std::vector<Row> rows = {
        {"Scenarios/MainSceneLayout.json", true},  {"Data/RemoteConfigDefaults.json", true},
        {"Heroes/ConfigHeroesData.json", true},    {"Languages/LanguagesAndroid.json", true},
        // The texts fall back to their keys.
        {"Localization/English.json", true},
    };
    for (const auto& [missing, named] : rows) {
        SCOPED_TRACE(missing);
        ASSERT_TRUE(fs::exists(engine::DataFiles::ContentDir() + "/" + missing)) << "the row's file moved";
        fs::remove_all(dir.File("content-data"));
        const Outcome o = RunWithoutContentFile(missing);
        EXPECT_TRUE(ReachedMainScene(o)) << o.log;
        const std::string stem = fs::path(missing).replace_extension().string();
        if (named) {
            EXPECT_TRUE(Contains(o.log, stem)) << "the message names " << stem << ":\n" << o.log;
        }
        EXPECT_EQ(engine::KeyValueStore(dir.File("content-data/prefs.sqlite3")).GetInt("tarvelEnginePrivacyAccept", 0), 1);
    }
}

// The data records of the store, the news and the archery challenge, missing
// or not readable: the start reaches the main scene on the saved progress.
TEST_F(BadInputTest, NewDataRecordsMissingOrMalformedStillReachTheMainScene) {
    const std::vector<std::string> files = {"Data/IapProducts.json", "Data/NewsPopups.json",
                                            "Challenge/WaveConfig/ChallengeWaveConfig_1.json",
                                            "Challenge/TargetDummyData/Shield.json"};
    const std::vector<std::pair<const char*, std::optional<std::string>>> forms = {
        {"missing", std::nullopt},
        {"cut short", std::string("{\"products\": [{\"orderIndex\": 0, \"na")},
        {"wrong-typed", std::string(R"({"products": 5, "News": "x", "duration": "long", "positions": {"a": 1}, "maxHealth": [1]})")},
        {"hostile", std::string(R"({"products": [{"orderIndex": 2147483647, "name": "../../etc/passwd", "iapType": -1}], "News": [{"id": "../../x"}], "duration": 1e308, "dificulty": -1e308, "maxHealth": 1e308, "speed": -1e308})")},
    };
    for (const std::string& file : files) {
        ASSERT_TRUE(fs::exists(engine::DataFiles::ContentDir() + "/" + file)) << "the row's file moved: " << file;
        for (const auto& [what, text] : forms) {
            SCOPED_TRACE(file + " " + what);
            fs::remove_all(dir.File("content-data"));
            fs::create_directories(dir.File("content-data"));
            WriteSavedStore(dir.File("content-data/prefs.sqlite3"));
            const Outcome o = RunWithoutContentFile(file, text);
            EXPECT_TRUE(ReachedMainScene(o)) << o.log;
            engine::KeyValueStore after(dir.File("content-data/prefs.sqlite3"));
            EXPECT_EQ(after.GetInt("playerWave", 0), 7);
            EXPECT_EQ(after.GetInt("tarvelEnginePrivacyAccept", 0), 1);
        }
    }
}

TEST_F(BadInputTest, AContentFolderThatIsNoFolderIsRefused) {
    for (const std::string& folder : {dir.File("no-such-content"), dir.Write("content-file", "x")}) {
        SCOPED_TRACE(folder);
        const Outcome o = Launch({"--frames", "3", "--content-dir", folder});
        EXPECT_EQ(o.exitCode, 2) << o.log;
        EXPECT_TRUE(Contains(o.log, "cannot use the content folder '" + folder + "': not a folder")) << o.log;
    }
}

// Without the start-up order the loader would stay at 0% with nothing on
// screen to say why: the built-in order starts the managers instead.
TEST_F(BadInputTest, AMissingStartUpOrderStillReachesTheMainScene) {
    const Outcome o = RunWithoutContentFile("Data/StartupManagers.json");
    EXPECT_TRUE(ReachedMainScene(o)) << o.log;
    EXPECT_TRUE(Contains(o.log, "Data/StartupManagers")) << o.log;
    EXPECT_EQ(engine::KeyValueStore(dir.File("content-data/prefs.sqlite3")).GetInt("tarvelEnginePrivacyAccept", 0), 1);
}

// The built-in order is the shipped one, so a start without the file is the same start.
TEST(StartupOrder, TheBuiltInOrderIsTheShippedOne) {
    const std::string text = ReadAll(engine::DataFiles::ContentDir() + "/" + StartupManagerOrder::kPath + ".json");
    StartupManagerOrder shipped;
    ASSERT_TRUE(engine::Json::FromJson(text, shipped));
    const StartupManagerOrder builtIn = StartupManagerCatalog::DefaultOrder();
    EXPECT_EQ(builtIn.managerTimeout, shipped.managerTimeout);
    ASSERT_EQ(builtIn.managers.size(), shipped.managers.size());
    for (size_t i = 0; i < shipped.managers.size(); ++i) {
        SCOPED_TRACE(shipped.managers[i].name);
        EXPECT_EQ(builtIn.managers[i].name, shipped.managers[i].name);
        EXPECT_EQ(builtIn.managers[i].dependencies, shipped.managers[i].dependencies);
        EXPECT_EQ(builtIn.managers[i].waitsForPlayer, shipped.managers[i].waitsForPlayer);
    }
}

} // namespace
