/*
 * Checks that saved preferences live in an SQLite file with their kinds intact, and that changes
 * stay in memory until a save. Tests usually write through one KeyValueStore, let it go out of
 * scope, then open a second on the same path, so what the second sees must have come from disk.
 * ReadRaw and Exec go round the store with their own SQLite connections, to inspect rows or to
 * plant files the store would not write itself. LogCapture objects count the errors logged along
 * the way. The last test drives the game-wide PlayerPrefs functions, which share one current store
 * and therefore depend on the order of Open and Close.
 */
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefKind;

namespace {

// googletest builds a new fixture object for each test, so dir is new each time and tests do not
// meet each other's prefs.sqlite3.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    std::string StorePath() const { return dir.File("prefs.sqlite3"); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }

    test::TempDir dir;
};

// Reads the file as an outside tool would: (kind, typeof(value), value as text) for a key.
struct RawRow {
    // type is the storage class SQLite reports, while text is the value after conversion, so an
    // integer 0 gives "integer" and "0".
    std::string kind, type, text;
};
// Empty when the file won't open, the query won't prepare or the key has no row; the three cases
// look the same to the caller. Opening read-only means a missing file is not created by looking at
// it.
std::optional<RawRow> ReadRaw(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<RawRow> row;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // typeof runs inside the query, before sqlite3_column_text converts the value, so it still
        // tells how the value was stored.
        if (sqlite3_prepare_v2(db, "SELECT kind, typeof(value), value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                auto col = [&](int i) {
                    // SQL NULL comes back as a null pointer, which std::string must not be built
                    // from. The text is copied because SQLite's buffer does not outlive the
                    // statement.
                    const unsigned char* t = sqlite3_column_text(st, i);
                    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("NULL");
                };
                row = RawRow{col(0), col(1), col(2)};
            }
        }
        // Must come before the close: sqlite3_close refuses while a statement is still open. After
        // a failed prepare st is null, and finalizing null does nothing.
        sqlite3_finalize(st);
    }
    // Also reached when the open failed, since SQLite normally hands back a handle then too, and
    // it has to be released.
    sqlite3_close(db);
    return row;
}

// Creates the file if it is missing. It returns void because the ASSERT macros need that; a
// failure leaves Exec but does not by itself stop the calling test.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Compares bytes because == says -0.0f equals 0.0f, which would hide a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST_F(PlayerPrefsTest, SavedValuesSurviveAReopenWithTheirKinds) {
    // Quotes, an SQL fragment and multi-byte UTF-8. It serves as a value and as a key, so text
    // pasted unescaped into SQL would break in either place.
    const std::string tricky = "it's \"quoted\"'); DROP TABLE prefs; -- \xC3\xA9\xE2\x82\xAC";
    {
        KeyValueStore store(StorePath());
        ASSERT_TRUE(store.IsOpen());
        // Written as a subtraction because 2147483648 does not fit in an int, so the minimum
        // cannot be one negated int literal.
        store.SetInt("playerMoney", -2147483647 - 1);
        store.SetFloat("volume", 0.1f);
        store.SetString("name", tricky);
        store.SetString(tricky, "key with quotes");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasPendingChanges());
    }
    KeyValueStore store(StorePath());
    EXPECT_EQ(store.GetInt("playerMoney"), INT32_MIN);
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetString("name"), tricky);
    EXPECT_EQ(store.GetString(tricky), "key with quotes");
    // A saved empty string must come back as a present value, not as the nullopt of an absent key.
    EXPECT_EQ(store.TryGetString("empty"), std::optional<std::string>(""));
    EXPECT_EQ(store.KindOf("volume"), PrefKind::Float);
    // Keys come back sorted, not in the order they were set: playerMoney went in first and is
    // fourth here.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"empty", tricky, "name", "playerMoney", "volume"}));

    // The file is the documented table, readable by outside tools.
    auto money = ReadRaw(StorePath(), "playerMoney");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->kind, "int");
    EXPECT_EQ(money->type, "integer");
    auto volume = ReadRaw(StorePath(), "volume");
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->kind, "float");
    EXPECT_EQ(volume->type, "real");
    auto name = ReadRaw(StorePath(), "name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->kind, "string");
    EXPECT_EQ(name->text, tricky);
}

TEST_F(PlayerPrefsTest, FloatsRoundTripBitForBit) {
    // Values where a detour through decimal text or a lossy conversion would show. 16777217 is
    // 2^24 + 1, which a float cannot hold, so the array already has 16777216 there.
    const float values[] = {0.1f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(), -0.0f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    {
        KeyValueStore store(StorePath());
        for (size_t i = 0; i < std::size(values); ++i) store.SetFloat("f" + std::to_string(i), values[i]);
        // Kept out of the array because SQLite turns a NaN bound as a double into NULL. Only being
        // NaN is required on return, not the same bits.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(StorePath());
    for (size_t i = 0; i < std::size(values); ++i) {
        auto v = store.TryGetFloat("f" + std::to_string(i));
        ASSERT_TRUE(v) << i;
        EXPECT_TRUE(SameBits(*v, values[i])) << i << ": " << *v;
    }
    auto nan = store.TryGetFloat("nan");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

// The first store goes out of scope with changes pending, and these must be dropped: kept reads
// 100 in memory but 1 after the reopen.
TEST_F(PlayerPrefsTest, UnsavedChangesAreNotOnDisk) {
    {
        KeyValueStore store(StorePath());
        store.SetInt("kept", 1);
        store.SetInt("deleted", 2);
        ASSERT_TRUE(store.Save());
        store.SetInt("kept", 100);
        store.SetInt("fresh", 3);
        store.DeleteKey("deleted");
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_FALSE(store.HasKey("deleted"));
        EXPECT_EQ(store.GetInt("kept"), 100);   // reads see memory at once
    }
    KeyValueStore store(StorePath());
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_EQ(store.GetInt("deleted"), 2);
    EXPECT_FALSE(store.HasKey("fresh"));
}

TEST_F(PlayerPrefsTest, KilledProcessLosesOnlyWhatWasNotSaved) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child ends by signal or _exit, never by returning, so it runs neither the fixture's
    // cleanup nor the rest of the test program.
    if (child == 0) {
        KeyValueStore store(StorePath());
        for (int i = 0; i < 200; ++i) store.SetInt("saved_" + std::to_string(i), i);
        store.SetString("name", "before");
        if (!store.Save()) _exit(3);
        store.SetString("name", "after");
        store.SetInt("unsaved", 1);
        store.DeleteKey("saved_0");
        // SIGKILL cannot be caught, so no destructor gets a chance to write or tidy up. The exit
        // codes 3 and 4 show a failed save or a signal that did not end the process.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    KeyValueStore store(StorePath());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.GetString("name"), "before");
    EXPECT_FALSE(store.HasKey("unsaved"));
    // 200 saved_ keys plus name. The unsaved key is missing and the deletion of saved_0 was lost
    // with the process.
    EXPECT_EQ(store.Keys().size(), 201u);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("saved_0", -1), 0);
    EXPECT_EQ(store.GetInt("saved_199"), 199);
}

TEST_F(PlayerPrefsTest, WrongKindReadsGiveNothingAndLogAnError) {
    KeyValueStore store(StorePath());
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");

    struct Case {
        const char* name;
        // Returns true when the read was refused. The lambdas hold store by reference and run only
        // in the loop below.
        std::function<bool()> readFails;
    };
    const Case cases[] = {
        {"TryGetFloat on int", [&] { return !store.TryGetFloat("i"); }},
        {"TryGetString on int", [&] { return !store.TryGetString("i"); }},
        {"TryGetInt on float", [&] { return !store.TryGetInt("f"); }},
        {"TryGetInt on string", [&] { return !store.TryGetInt("s"); }},
        {"GetInt on string gives default", [&] { return store.GetInt("s", -5) == -5; }},
        {"GetFloat on int gives default", [&] { return store.GetFloat("i", 9.5f) == 9.5f; }},
        {"GetString on float gives default", [&] { return store.GetString("f", "dflt") == "dflt"; }},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so each must log exactly one error of its own. Kinds are
        // not converted: the int 7 read as a float gives the default 9.5, not 7.
        LogCapture log;
        EXPECT_TRUE(c.readFails()) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
    }

    // An absent key is no error: defaults and empty reads, silently.
    LogCapture log;
    EXPECT_EQ(store.GetInt("missing", 4), 4);
    EXPECT_FALSE(store.TryGetString("missing"));
    EXPECT_EQ(store.TryGetInt("i"), 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, DeleteAllReachesDiskOnlyWithSave) {
    {
        KeyValueStore store(StorePath());
        store.SetInt("a", 1);
        store.SetString("b", "x");
        ASSERT_TRUE(store.Save());
        store.DeleteAll();
        EXPECT_TRUE(store.Keys().empty());
    }
    {
        KeyValueStore store(StorePath());
        EXPECT_EQ(store.Keys().size(), 2u);   // not saved: still there
        store.DeleteAll();
        // Save has to clear the old rows before writing this one; the other way round b would be
        // lost. The key also changes kind, from string to int.
        store.SetInt("b", 5);                 // set after DeleteAll survives it
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(StorePath());
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(store.KindOf("b"), PrefKind::Int);
    EXPECT_EQ(store.GetInt("b"), 5);
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsThePendingChanges) {
    {
        KeyValueStore store(StorePath());
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(StorePath());
    store.SetInt("a", 2);
    // The failed save must keep this clearing as well as the new value. If it were forgotten, the
    // row a = 1 already on disk would turn up beside c at the end.
    store.DeleteAll();
    store.SetInt("c", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection locks the file, so the store's write fails
    // until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "save"));
        EXPECT_TRUE(store.HasPendingChanges());
        // Counts successful saves of this store object only: the earlier store's save is not
        // included, and the retry below brings it to 1.
        EXPECT_EQ(store.SaveCount(), 0);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 1);
    KeyValueStore reopened(StorePath());
    EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"c"});
}

TEST_F(PlayerPrefsTest, UnreadableFileIsKeptUntilASaveMovesItAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // One file SQLite cannot read at all, and one valid database whose prefs table lacks the key,
    // kind and value columns.
    const Case cases[] = {
        {"not a database", [](const std::string& p) { std::ofstream(p) << "this is not an sqlite file, just some text that is long enough"; }},
        {"other schema", [](const std::string& p) { Exec(p, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00');"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseDir;
        std::string path = caseDir.File("prefs.sqlite3");
        c.make(path);
        // Takes the first backup name, so the save must pick the next number instead of
        // overwriting an older backup.
        caseDir.Write("prefs.sqlite3.corrupt-1", "an earlier one");
        std::string original = caseDir.Read("prefs.sqlite3");

        LogCapture log;
        KeyValueStore store(path);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "unreadable"));
        EXPECT_FALSE(store.IsOpen());
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("a", 1);
        EXPECT_TRUE(caseDir.Read("prefs.sqlite3") == original);   // nothing written before Save

        ASSERT_TRUE(store.Save());
        // Save moves the old file to corrupt-2 and starts a new one, which takes the store from
        // not open to open.
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(caseDir.Read("prefs.sqlite3.corrupt-1"), "an earlier one");
        EXPECT_TRUE(caseDir.Read("prefs.sqlite3.corrupt-2") == original);
        KeyValueStore reopened(path);
        EXPECT_EQ(reopened.GetInt("a"), 1);
    }
}

TEST_F(PlayerPrefsTest, RowsWrittenBadlyByOthersAreSkipped) {
    Exec(StorePath(),
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
         "INSERT INTO prefs VALUES('good', 'int', 5), ('badkind', 'bool', 1), ('badtype', 'int', 'five'),"
         "('huge', 'int', 9999999999), ('f', 'float', 2);");
    LogCapture log;
    KeyValueStore store(StorePath());
    EXPECT_TRUE(store.IsOpen());
    // huge is kept although 9999999999 is out of range, and f loads as 2.0 although its value was
    // stored as an integer.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"f", "good", "huge"}));
    EXPECT_EQ(store.GetFloat("f"), 2.0f);
    // Past the int range is held at its end, not lost: a wave or a balance stays.
    EXPECT_EQ(store.GetInt("huge"), INT32_MAX);
    // Five rows, three errors: this fits one each for badkind, badtype and the clamped huge, with
    // good and f silent.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    // Skipped is not absent: a caller can tell a broken row from a key never saved.
    EXPECT_EQ(store.BrokenKeys(), (std::vector<std::string>{"badkind", "badtype"}));
    EXPECT_FALSE(store.HasKey("badtype"));
    EXPECT_TRUE(store.HasRow("badtype"));
    EXPECT_TRUE(store.HasRow("good"));
    EXPECT_FALSE(store.HasRow("never"));

    // Writing a broken key repairs only its row; deleting one removes it; the
    // broken rows nobody wrote stay on disk as they were.
    store.SetInt("badtype", 0);
    store.DeleteKey("huge");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.BrokenKeys(), (std::vector<std::string>{"badkind"}));
    EXPECT_TRUE(store.HasKey("badtype"));
    EXPECT_EQ(ReadRaw(StorePath(), "badtype")->type, "integer");
    EXPECT_FALSE(ReadRaw(StorePath(), "huge"));
    auto untouched = ReadRaw(StorePath(), "badkind");
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->kind, "bool");
    KeyValueStore reopened(StorePath());
    EXPECT_EQ(reopened.BrokenKeys(), (std::vector<std::string>{"badkind"}));
    // The default of 7 would show up if the repaired row, which holds 0, had not been saved.
    EXPECT_EQ(reopened.GetInt("badtype", 7), 0);
    EXPECT_EQ(reopened.GetInt("good"), 5);
    reopened.DeleteAll();
    // DeleteAll forgets broken rows too, at once and before any save.
    EXPECT_FALSE(reopened.HasRow("badkind"));
}

TEST_F(PlayerPrefsTest, GameWideStoreSavesWhenClosed) {
    // Takes a directory, not a file: prefs.sqlite3 is created inside it, along with the missing
    // parent folders.
    engine::PlayerPrefs::Open(dir.File("nested/data"));
    engine::PlayerPrefs::SetInt("playerWave", 12);
    engine::PlayerPrefs::SetFloat("volume", 0.25f);
    // No Save was called, so the values read after the next Open got to disk through Close.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dir.File("nested/data"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("playerWave"), 12);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_TRUE(std::filesystem::exists(dir.File("nested/data/prefs.sqlite3")));
    // Replaces the file store that is still open, so playerWave is gone from view and SaveCount
    // starts afresh.
    engine::PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("playerWave"));
    engine::PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    EXPECT_EQ(engine::PlayerPrefs::Store().SaveCount(), 1);
    engine::PlayerPrefs::Close();
}
