#pragma once
// The player-preferences model over DATA_DIR/prefs.sqlite3, table
// prefs(key TEXT PRIMARY KEY, kind TEXT, value) with kind 'int', 'float' or
// 'string'. Sets go to memory at once; Save writes every pending change in one
// transaction; a crash loses at most what was not yet saved.
//
// A file that cannot be read as a store is logged and left alone: the store
// starts empty in memory, and the first Save moves the file aside to
// prefs.sqlite3.corrupt-N before writing a fresh one. Rows of an unknown kind or
// with a value of the wrong type are logged and read as absent, but they are
// still there: HasRow and BrokenKeys tell them from a key never saved, and the
// row stays on disk until the key is set or deleted. An int row past the int
// range reads held at the range's nearest end.
//
// A file with damaged pages is salvaged instead: every row that still reads is
// loaded, the lost ones are logged (HasRow answers true for keys in the damaged
// range), and the first Save moves the file aside and writes the salvaged rows
// to a fresh one. A store that could not be opened at first (a passing disk
// error) reads the file when it opens at a later Save: its rows win over what
// was set meanwhile and are not written over for the rest of the session.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class PrefKind { Int, Float, String };

class KeyValueStore {
public:
    // Opens (creating if needed) the store at `path`. An empty path keeps it in memory only.
    explicit KeyValueStore(const std::string& path);
    // Does not save: what was not saved is lost, as in a crash.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // True when the file was read (or the store is memory only); false while an
    // unreadable or unopenable file keeps the store in memory until a Save succeeds.
    bool IsOpen() const;
    const std::string& Path() const;

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // Reads that report a failure: empty when the key is absent or holds another
    // kind (the wrong kind is also logged as an error).
    std::optional<int32_t> TryGetInt(const std::string& key) const;
    std::optional<float> TryGetFloat(const std::string& key) const;
    std::optional<std::string> TryGetString(const std::string& key) const;
    std::optional<PrefKind> KindOf(const std::string& key) const;

    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // True when the key holds a value this store can read.
    bool HasKey(const std::string& key) const;
    // True when the key holds a value or its row on disk could not be read.
    bool HasRow(const std::string& key) const;
    // Keys whose row on disk could not be read and that were not set or deleted since; sorted.
    std::vector<std::string> BrokenKeys() const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<std::string> Keys() const;   // sorted

    // Writes the pending changes in one transaction. False (and logged) on failure;
    // the pending changes are kept for the next try.
    bool Save();
    int SaveCount() const;          // how many Saves succeeded, with or without changes (tests)
    // Why the last Save failed; empty when it succeeded (or none was tried).
    const std::string& LastSaveError() const;
    bool HasPendingChanges() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The game-wide store, as the game's code calls it.
class PlayerPrefs {
public:
    // Opens DATA_DIR/prefs.sqlite3 (saving and closing any open store).
    static void Open(const std::string& dataDir);
    static void OpenInMemory();
    static bool Close();             // saves first; false when that save failed
    static KeyValueStore& Store();   // opens an in-memory store if none is open

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static bool HasRow(const std::string& key) { return Store().HasRow(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

} // namespace engine
