#include "engine/PlayerPrefs.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Entry {
    PrefKind kind = PrefKind::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
};

const char* KindName(PrefKind kind) {
    switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
    }
    return "?";
}

// Errors that mean the file itself cannot be read as a store (as opposed to a
// lock held by someone else or a full disk, which pass).
bool IsUnreadable(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT || primary == SQLITE_MISMATCH;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }
    void Reset() {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    int Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

struct KeyValueStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    // The file was read into memory (or created); until then Save tries to open it first.
    bool loaded = false;
    // The file exists but is not a readable store: it is moved aside at the next Save.
    bool unreadable = false;
    std::map<std::string, Entry> entries;
    // Rows on disk that could not be read; left as they are until the key is written.
    std::set<std::string> broken;
    std::set<std::string> pending;   // keys whose row must be written (present) or deleted (absent)
    bool deleteAllPending = false;
    // Rows found on disk only once the store opened late: the values the game
    // holds for them were never read from the store, so they are never written.
    std::set<std::string> shielded;
    // Key ranges (exclusive) of a damaged file that could not be read: a key in
    // one may have had a row there.
    std::vector<std::pair<std::string, std::string>> lostRanges;
    int saveCount = 0;
    std::string lastSaveError;
    Statement upsert, remove, removeAll, begin, commit, rollback;

    ~Impl() { CloseDb(); }

    void CloseDb() {
        upsert.Reset();
        remove.Reset();
        removeAll.Reset();
        begin.Reset();
        commit.Reset();
        rollback.Reset();
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    std::string DbError() const {
        if (!db) return "no database";
        std::string message = sqlite3_errmsg(db);
        // "disk I/O error" alone does not tell a full disk from a read-only file.
        if (int code = sqlite3_system_errno(db); code != 0) message += std::string(" (") + std::strerror(code) + ")";
        return message;
    }

    int ReadRows(std::map<std::string, Entry>& into, std::set<std::string>& unreadRows, std::string& error) {
        return ScanRows("SELECT key, kind, value FROM prefs", into, unreadRows, error, nullptr);
    }

    // Runs a scan of the table into `into`; `lastKey` (when given) follows the last row read.
    int ScanRows(const char* sql, std::map<std::string, Entry>& into, std::set<std::string>& unreadRows,
                 std::string& error, std::optional<std::string>* lastKey) {
        int rc;
        Statement select;
        rc = select.Prepare(db, sql);
        if (rc != SQLITE_OK) {
            error = DbError();
            return rc;
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* st = select.get();
            if (sqlite3_column_type(st, 0) == SQLITE_NULL) continue;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            if (lastKey) *lastKey = key;
            const unsigned char* kindText = sqlite3_column_text(st, 1);
            std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
            int valueType = sqlite3_column_type(st, 2);
            Entry e;
            if (kind == "int" && valueType == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                // Held at the range's nearest end: read as absent, a wave or a
                // balance would start the player anew.
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    Log::Error("Stored preference \"" + key + "\" is out of the int range; held at its end");
                    v = std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
                }
                e.kind = PrefKind::Int;
                e.i = static_cast<int32_t>(v);
            } else if (kind == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
                e.kind = PrefKind::Float;
                e.f = static_cast<float>(sqlite3_column_double(st, 2));
            } else if (kind == "float" && valueType == SQLITE_NULL) {
                // SQLite keeps a NaN REAL as NULL.
                e.kind = PrefKind::Float;
                e.f = std::numeric_limits<float>::quiet_NaN();
            } else if (kind == "string" && valueType != SQLITE_NULL) {
                e.kind = PrefKind::String;
                const unsigned char* text = sqlite3_column_text(st, 2);
                e.s.assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            } else {
                Log::Error("Stored preference \"" + key + "\" has kind '" + kind +
                           "' with a value of another type; read as absent, the row is kept");
                unreadRows.insert(key);
                continue;
            }
            into[key] = std::move(e);
        }
        if (rc != SQLITE_DONE) {
            error = DbError();
            return rc;
        }
        return SQLITE_OK;
    }

    // Opens the file and reads every row into `into`. Returns the SQLite code of
    // the first failure (SQLITE_OK on success); the connection stays open on success.
    int OpenAndRead(std::map<std::string, Entry>& into, std::set<std::string>& unreadRows, std::string& error) {
        CloseDb();
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            error = DbError();
            CloseDb();
            return rc;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 250);

        // Read first, change nothing until the file has proved readable.
        bool hasTable = false;
        {
            Statement probe;
            rc = probe.Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(probe.get());
                hasTable = rc == SQLITE_ROW;
                if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
            }
            if (rc != SQLITE_OK) {
                error = DbError();
                CloseDb();
                return rc;
            }
        }
        if (hasTable) {
            rc = ReadRows(into, unreadRows, error);
            if (rc != SQLITE_OK) {
                CloseDb();
                return rc;
            }
        }

        // Write-ahead log with full sync: a committed Save survives a crash or a
        // power cut and an interrupted one never reaches the data; one sync per
        // Save keeps it cheap. Closing the store folds the log back into the file.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value) WITHOUT ROWID;";
        char* message = nullptr;
        rc = sqlite3_exec(db, setup, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            error = message ? message : DbError();
            sqlite3_free(message);
            CloseDb();
            return rc;
        }
        return SQLITE_OK;
    }

    // A damaged file: reads it from both ends, each scan up to the damage, so
    // every row before and after the unreadable pages comes back. True when the
    // table could be read at all; `entries` then holds what was saved, every row
    // pending for the fresh file the next Save writes once this one is moved aside.
    bool Salvage(const std::string& why) {
        CloseDb();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            CloseDb();
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        std::map<std::string, Entry> read;
        std::set<std::string> unreadRows;
        std::optional<std::string> forwardEnd, backwardEnd;
        std::string error;
        const int forward =
            ScanRows("SELECT key, kind, value FROM prefs ORDER BY key ASC", read, unreadRows, error, &forwardEnd);
        int backward = SQLITE_OK;
        if (forward != SQLITE_OK)
            backward = ScanRows("SELECT key, kind, value FROM prefs ORDER BY key DESC", read, unreadRows, error, &backwardEnd);
        CloseDb();
        if (read.empty() && unreadRows.empty()) return false;
        std::string lost;
        if (forward != SQLITE_OK && backward != SQLITE_OK) {
            // What lies between the two ends is lost: those keys are not known, only their range.
            const std::string from = forwardEnd.value_or(""), to = backwardEnd.value_or("");
            lostRanges.emplace_back(from, to);
            lost = ", the rows after " + (from.empty() ? std::string("the first key") : "\"" + from + "\"") +
                   " and before " + (to.empty() ? std::string("the last key") : "\"" + to + "\"") +
                   " could not be read and are lost";
        }
        entries = std::move(read);
        broken = std::move(unreadRows);
        for (const auto& [key, e] : entries) pending.insert(key);
        loaded = true;
        unreadable = true;
        Log::Error("Preferences store " + path + " is damaged (" + why + "); " + std::to_string(entries.size()) +
                   " rows salvaged" + lost + "; the file is moved aside at the next save");
        for (const std::string& key : broken) Log::Error("Stored preference \"" + key + "\" could not be salvaged");
        return true;
    }

    bool InLostRange(const std::string& key) const {
        for (const auto& [from, to] : lostRanges)
            if ((from.empty() || key > from) && (to.empty() || key < to)) return true;
        return false;
    }

    // First open at construction: fills `entries` or leaves the store empty.
    void Load() {
        std::error_code ec;
        bool existed = fs::exists(path, ec);
        std::string error;
        std::map<std::string, Entry> read;
        std::set<std::string> unreadRows;
        int rc = OpenAndRead(read, unreadRows, error);
        if (rc == SQLITE_OK) {
            entries = std::move(read);
            broken = std::move(unreadRows);
            loaded = true;
            if (!existed) Log::Info("Preferences store created at " + path);
            return;
        }
        if (IsUnreadable(rc)) {
            if (Salvage(error)) return;
            unreadable = true;
            Log::Error("Preferences store " + path + " is unreadable (" + error +
                       "); starting empty, the file is kept until the next save moves it aside");
        } else {
            Log::Error("Preferences store " + path + " could not be opened (" + error + "); starting empty, will retry at save");
        }
    }

    // Moves the unreadable file (and any journal beside it) to <path>.corrupt-N.
    bool MoveAside(std::string& error) {
        std::error_code ec;
        for (int n = 1; n < 10000; ++n) {
            std::string target = path + ".corrupt-" + std::to_string(n);
            if (fs::exists(target, ec) || fs::exists(target + "-journal", ec) || fs::exists(target + "-wal", ec)) continue;
            if (fs::exists(path, ec)) {
                fs::rename(path, target, ec);
                if (ec) {
                    error = "cannot move " + path + " aside: " + ec.message();
                    return false;
                }
            }
            for (const char* suffix : {"-journal", "-wal", "-shm"}) {
                std::string side = path + suffix;
                if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
            }
            Log::Warning("Unreadable preferences store moved to " + target);
            return true;
        }
        error = "no free name to move " + path + " aside";
        return false;
    }

    // Makes sure the connection is open and the file's rows are in memory before writing.
    bool EnsureWritable(std::string& error) {
        if (loaded && db) return PrepareWrites(error);
        if (unreadable) {
            CloseDb();
            if (!MoveAside(error)) return false;
            unreadable = false;
        }
        std::map<std::string, Entry> read;
        std::set<std::string> unreadRows;
        int rc = OpenAndRead(read, unreadRows, error);
        if (rc != SQLITE_OK) {
            if (IsUnreadable(rc)) unreadable = true;
            return false;
        }
        if (!loaded) {
            // The first open failed for a passing reason, so everything the game
            // did since started from values never read from the store: the rows
            // on disk come back as they are and are not written over this session;
            // keys the file does not hold are written.
            deleteAllPending = false;
            for (auto& [key, e] : read) {
                entries[key] = std::move(e);
                broken.erase(key);
                pending.erase(key);
                shielded.insert(key);
            }
            for (const std::string& key : unreadRows) {
                entries.erase(key);
                broken.insert(key);
                pending.erase(key);
                shielded.insert(key);
            }
            if (!shielded.empty())
                Log::Warning("Preferences store " + path + " opened late: its " + std::to_string(shielded.size()) +
                             " rows are kept as they are and not written over this session");
            loaded = true;
        }
        return PrepareWrites(error);
    }

    bool PrepareWrites(std::string& error) {
        if (upsert.get()) return true;
        struct {
            Statement* st;
            const char* sql;
        } list[] = {
            {&upsert, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&removeAll, "DELETE FROM prefs"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (auto& item : list) {
            if (item.st->Prepare(db, item.sql) != SQLITE_OK) {
                error = DbError();
                upsert.Reset();
                return false;
            }
        }
        return true;
    }

    bool Step(const Statement& st, std::string& error) {
        int rc = sqlite3_step(st.get());
        sqlite3_reset(st.get());
        sqlite3_clear_bindings(st.get());
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        error = DbError();
        return false;
    }

    bool WritePending(std::string& error) {
        if (!Step(begin, error)) return false;
        bool ok = true;
        if (deleteAllPending) ok = Step(removeAll, error);
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
            const std::string& key = *it;
            if (shielded.count(key)) continue;
            auto found = entries.find(key);
            if (found == entries.end()) {
                if (deleteAllPending) continue;   // already gone
                sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                ok = Step(remove, error);
                continue;
            }
            const Entry& e = found->second;
            sqlite3_stmt* st = upsert.get();
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, KindName(e.kind), -1, SQLITE_STATIC);
            switch (e.kind) {
            case PrefKind::Int: sqlite3_bind_int64(st, 3, e.i); break;
            case PrefKind::Float: sqlite3_bind_double(st, 3, static_cast<double>(e.f)); break;
            case PrefKind::String:
                sqlite3_bind_text(st, 3, e.s.data(), static_cast<int>(e.s.size()), SQLITE_TRANSIENT);
                break;
            }
            ok = Step(upsert, error);
        }
        if (ok && Step(commit, error)) return true;
        std::string ignored;
        if (!sqlite3_get_autocommit(db)) Step(rollback, ignored);
        return false;
    }

    const Entry* Find(const std::string& key) const {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second;
    }

    const Entry* FindKind(const std::string& key, PrefKind wanted) const {
        const Entry* e = Find(key);
        if (e && e->kind != wanted) {
            Log::Error(std::string("Preference \"") + key + "\" holds " + KindName(e->kind) + ", read as " + KindName(wanted));
            return nullptr;
        }
        return e;
    }

    void Set(const std::string& key, Entry e) {
        entries[key] = std::move(e);
        broken.erase(key);
        pending.insert(key);
    }
};

KeyValueStore::KeyValueStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    if (path.empty()) {
        impl_->loaded = true;
        return;
    }
    impl_->Load();
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::IsOpen() const { return impl_->path.empty() || (impl_->loaded && impl_->db); }
const std::string& KeyValueStore::Path() const { return impl_->path; }

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const Entry* e = impl_->FindKind(key, PrefKind::Int);
    return e ? e->i : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    const Entry* e = impl_->FindKind(key, PrefKind::Float);
    return e ? e->f : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const Entry* e = impl_->FindKind(key, PrefKind::String);
    return e ? e->s : defaultValue;
}

std::optional<int32_t> KeyValueStore::TryGetInt(const std::string& key) const {
    const Entry* e = impl_->FindKind(key, PrefKind::Int);
    return e ? std::optional<int32_t>(e->i) : std::nullopt;
}

std::optional<float> KeyValueStore::TryGetFloat(const std::string& key) const {
    const Entry* e = impl_->FindKind(key, PrefKind::Float);
    return e ? std::optional<float>(e->f) : std::nullopt;
}

std::optional<std::string> KeyValueStore::TryGetString(const std::string& key) const {
    const Entry* e = impl_->FindKind(key, PrefKind::String);
    return e ? std::optional<std::string>(e->s) : std::nullopt;
}

std::optional<PrefKind> KeyValueStore::KindOf(const std::string& key) const {
    const Entry* e = impl_->Find(key);
    return e ? std::optional<PrefKind>(e->kind) : std::nullopt;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    Entry e;
    e.kind = PrefKind::Int;
    e.i = value;
    impl_->Set(key, std::move(e));
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    Entry e;
    e.kind = PrefKind::Float;
    e.f = value;
    impl_->Set(key, std::move(e));
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Entry e;
    e.kind = PrefKind::String;
    e.s = value;
    impl_->Set(key, std::move(e));
}

bool KeyValueStore::HasKey(const std::string& key) const { return impl_->Find(key) != nullptr; }

bool KeyValueStore::HasRow(const std::string& key) const {
    if (HasKey(key) || impl_->broken.count(key) > 0) return true;
    // A key in a damaged range may have had a row: it is no key never saved.
    return !impl_->pending.count(key) && impl_->InLostRange(key);
}

std::vector<std::string> KeyValueStore::BrokenKeys() const { return {impl_->broken.begin(), impl_->broken.end()}; }

void KeyValueStore::DeleteKey(const std::string& key) {
    impl_->entries.erase(key);
    impl_->broken.erase(key);
    impl_->pending.insert(key);
}

void KeyValueStore::DeleteAll() {
    impl_->entries.clear();
    impl_->broken.clear();
    impl_->pending.clear();
    impl_->deleteAllPending = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl_->entries.size());
    for (const auto& [key, e] : impl_->entries) keys.push_back(key);
    return keys;
}

bool KeyValueStore::Save() {
    Impl& s = *impl_;
    if (s.path.empty()) {
        s.pending.clear();
        s.deleteAllPending = false;
        ++s.saveCount;
        return true;
    }
    if (s.pending.empty() && !s.deleteAllPending && s.loaded && s.db) {
        ++s.saveCount;
        return true;
    }
    std::string error;
    if (!s.EnsureWritable(error) || !s.WritePending(error)) {
        Log::Error("Preferences save to " + s.path + " failed (" + error + "); changes kept for the next save");
        s.lastSaveError = error.empty() ? "unknown error" : error;
        return false;
    }
    s.pending.clear();
    s.deleteAllPending = false;
    s.lastSaveError.clear();
    ++s.saveCount;
    return true;
}

int KeyValueStore::SaveCount() const { return impl_->saveCount; }
const std::string& KeyValueStore::LastSaveError() const { return impl_->lastSaveError; }
bool KeyValueStore::HasPendingChanges() const { return impl_->deleteAllPending || !impl_->pending.empty(); }

// --- PlayerPrefs ---------------------------------------------------------------

namespace {
std::unique_ptr<KeyValueStore>& GlobalStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
} // namespace

void PlayerPrefs::Open(const std::string& dataDir) {
    Close();
    std::error_code ec;
    if (!dataDir.empty()) fs::create_directories(dataDir, ec);
    if (ec) Log::Error("Data folder " + dataDir + " could not be created: " + ec.message());
    GlobalStore() = std::make_unique<KeyValueStore>((fs::path(dataDir) / "prefs.sqlite3").string());
}

void PlayerPrefs::OpenInMemory() {
    Close();
    GlobalStore() = std::make_unique<KeyValueStore>(std::string());
}

bool PlayerPrefs::Close() {
    auto& store = GlobalStore();
    if (!store) return true;
    const bool saved = store->Save();
    store.reset();
    return saved;
}

KeyValueStore& PlayerPrefs::Store() {
    auto& store = GlobalStore();
    if (!store) store = std::make_unique<KeyValueStore>(std::string());
    return *store;
}

} // namespace engine
