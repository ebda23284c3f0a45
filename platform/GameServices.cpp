/*
 * Plays the game service against in-process state and, where a data folder is known, files in it.
 * Each request with a callback settles its result under one mutex, then queues the callback with
 * its own copy of that result, so callbacks run later and without the lock. A saved game goes
 * through open, then read or commit: opening yields metadata with isOpen set, which reading,
 * committing and deleting require. Scripted failures are spent by the next matching call. Helpers
 * that touch the shared state do not lock, so their callers must hold the mutex.
 */
#include "platform/GameServices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/DurableFile.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Numbers.h"
#include "platform/DataFolder.h"
#include "platform/GameServicesOverlay.h"
#include "platform/Settings.h"

namespace platform {
namespace {

// On disk the two parts become two files, and of the metadata only the description and played time
// are written; the filename is filled in again on load.
struct Slot {
    std::string bytes;
    SavedGameMetadata meta;
};

// Empty optionals mean "not scripted". A fail status is both the switch and the answer: the
// matching call takes it and clears it.
struct State {
    std::mutex mutex;
    bool initialized = false;
    std::optional<bool> authenticated;   // unset: the "gameServices.signedIn" setting
    std::optional<bool> signInSucceeds;
    int signInAttempts = 0;
    std::optional<bool> lastSilent;
    std::optional<SavedGameRequestStatus> failOpen, failRead, failCommit;
    bool failDelete = false;
    std::vector<GameServices::Report> achievements, scores;
    std::vector<std::string> screens;
    std::map<std::string, Slot> memory;   // the cloud when there is no data folder
};

// The mutex is not recursive, so a method that holds it must not call another public method that
// locks.
State& S() {
    static State state;
    return state;
}

// The job outlives the call that posts it, so callers capture by value or by move, never by
// reference to their locals.
void Later(std::function<void()> job) { engine::MainThreadQueue::Post(std::move(job)); }

// A slot name is a plain file name: nothing that climbs or splits the path.
bool ValidName(const std::string& name) {
    // The name is joined to the cloud folder and given a suffix, so it must stay one path
    // component. The test is broad: "save.1" passes, but "a..b" is refused although it would not
    // climb.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return name.find("..") == std::string::npos;
}

// Size limits handed to the file reads: 16,777,216 bytes for a slot and 65,536 for its metadata.
constexpr size_t kMaxSlotBytes = 16 * 1024 * 1024;
constexpr size_t kMaxMetaBytes = 64 * 1024;

// A slot file that does not read is moved aside before a commit can replace it.
void KeepDamaged(const std::filesystem::path& file, const std::string& why) {
    // An empty result means the move failed. That changes only the log text; the caller carries on
    // either way.
    const std::string aside = engine::DurableFile::KeepAside(file.string());
    engine::Log::Warning("game services: " + file.filename().string() + " does not read (" + why + "); " +
                         (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside));
}

std::filesystem::path CloudDir() {
    const std::string dir = DataFolder();
    // Tested before "cloud" is appended, since an empty path joined with "cloud" would be a
    // relative folder in the working directory. The empty return tells callers to use memory.
    if (dir.empty()) return {};
    return std::filesystem::path(dir) / "cloud";
}

// The .bin file alone decides whether a slot exists; the metadata file only adds details. Loading
// can also rename files, because a damaged one is moved aside on the way.
std::optional<Slot> LoadSlot(const std::string& name) {
    const auto dir = CloudDir();
    if (dir.empty()) {
        auto it = S().memory.find(name);
        if (it == S().memory.end()) return std::nullopt;
        return it->second;
    }
    engine::DurableFile::ReadResult bin = engine::DurableFile::Read((dir / (name + ".bin")).string(), kMaxSlotBytes);
    if (!bin.text) {
        // A missing file is the ordinary case of a new slot and stays quiet. One that exists but
        // cannot be read is set aside, and the slot then counts as absent.
        if (!bin.missing) KeepDamaged(dir / (name + ".bin"), bin.error);
        return std::nullopt;
    }
    Slot slot;
    slot.bytes = std::move(*bin.text);
    slot.meta.filename = name;
    // Trouble with the metadata costs only the description and played time, which stay "" and 0;
    // the bytes are still returned.
    engine::DurableFile::ReadResult meta = engine::DurableFile::Read((dir / (name + ".meta.json")).string(), kMaxMetaBytes);
    if (meta.text) {
        engine::JsonParseOptions options;
        options.source = "saved game metadata";
        auto parsed = engine::Json::ParseObject(*meta.text, options);
        if (parsed) {
            slot.meta.description = parsed.value.Get("description").AsString().value_or("");
            slot.meta.totalTimePlayedSeconds = parsed.value.Get("totalTimePlayedSeconds").AsDouble().value_or(0.0);
        } else {
            KeepDamaged(dir / (name + ".meta.json"), "is not a JSON object");
        }
    } else if (!meta.missing) {
        KeepDamaged(dir / (name + ".meta.json"), meta.error);
    }
    return slot;
}

// Returns false only for file trouble; storing in memory replaces the entry and succeeds.
bool StoreSlot(const std::string& name, const Slot& slot) {
    const auto dir = CloudDir();
    if (dir.empty()) {
        S().memory[name] = slot;
        return true;
    }
    // CreateFolders and Write both report success as an empty string and failure as its reason.
    if (std::string why = engine::DurableFile::CreateFolders(dir.string()); !why.empty()) {
        engine::Log::Warning("game services: the cloud folder cannot be made: " + why);
        return false;
    }
    // Each file is written whole and synced, so a cut mid-commit never leaves half a slot.
    engine::JsonWriter w;
    // These keys must match the ones LoadSlot asks for, or the values come back as defaults.
    w.String("description", slot.meta.description).Double("totalTimePlayedSeconds", slot.meta.totalTimePlayedSeconds);
    std::string why = engine::DurableFile::Write((dir / (name + ".bin")).string(), slot.bytes);
    // Tried only once the bytes are written, so the message holds the first failure.
    if (why.empty()) why = engine::DurableFile::Write((dir / (name + ".meta.json")).string(), w.Text());
    if (!why.empty()) engine::Log::Warning("game services: the saved game " + name + " cannot be written: " + why);
    return why.empty();
}

void RemoveSlot(const std::string& name) {
    const auto dir = CloudDir();
    if (dir.empty()) {
        S().memory.erase(name);
        return;
    }
    // The error_code overloads keep a failed removal from throwing, and a file that is already
    // gone is no error.
    std::error_code ec;
    std::filesystem::remove(dir / (name + ".bin"), ec);
    std::filesystem::remove(dir / (name + ".meta.json"), ec);
}

// The record of what the plugin accepted, for whoever looks at the data folder.
void AppendReport(const char* type, const GameServices::Report& report) {
    const std::string dir = DataFolder();
    // Without a folder the session's vectors are the only record.
    if (dir.empty()) return;
    engine::JsonWriter w;
    w.String("type", type).String("id", report.id).Double("value", report.value);
    const std::string why =
        engine::DurableFile::AppendLine((std::filesystem::path(dir) / GameServices::kReportsFileName).string(), w.Text());
    if (!why.empty())
        engine::Log::Warning(std::string("game services: ") + GameServices::kReportsFileName + " cannot be written: " + why);
}

// Every report of `type` the service kept: the record in the data folder (all
// sessions), else this session's. Lines that do not read are skipped.
std::vector<GameServices::Report> Recorded(const char* type, const std::vector<GameServices::Report>& session) {
    const std::string dir = DataFolder();
    // One source or the other, never both: accepted reports go to the vectors and the file alike,
    // so joining them would list this session's twice.
    if (dir.empty()) return session;
    std::vector<GameServices::Report> out;
    std::ifstream in(std::filesystem::path(dir) / GameServices::kReportsFileName, std::ios::binary);
    engine::JsonParseOptions quiet;
    quiet.logErrors = false;
    // If the file cannot be opened, the first getline fails and the result is empty.
    for (std::string line; std::getline(in, line);) {
        engine::JsonParseResult parsed = engine::Json::ParseObject(line, quiet);
        // Comparing optionals lets one test skip both another type and a line with no type, since
        // an empty optional never equals a filled one.
        if (!parsed || parsed.value.Get("type").AsString() != std::optional<std::string>(type)) continue;
        auto id = parsed.value.Get("id").AsString();
        auto value = parsed.value.Get("value").AsDouble();
        if (id && value) out.push_back({*id, *value});
    }
    return out;
}

bool Authenticated() {
    // A scripted or earlier sign-in result, true or false, hides the setting until Reset.
    if (S().authenticated) return *S().authenticated;
    return Settings::GetBool("gameServices.signedIn", false);
}

} // namespace

const char* SavedGameRequestStatusName(SavedGameRequestStatus status) {
    switch (status) {
    case SavedGameRequestStatus::Success: return "Success";
    case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
    case SavedGameRequestStatus::InternalError: return "InternalError";
    case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError: return "BadInputError";
    }
    return "Unknown";
}

// The argument is ignored. Only IsInitialized reads the flag; the other calls work without it.
void GameServices::Initialize(bool) {
    std::lock_guard lock(S().mutex);
    S().initialized = true;
}

bool GameServices::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

bool GameServices::IsAuthenticated() {
    std::lock_guard lock(S().mutex);
    return Authenticated();
}

void GameServices::Authenticate(bool silent, Done onDone) {
    bool success;
    {
        std::lock_guard lock(S().mutex);
        ++S().signInAttempts;
        S().lastSilent = silent;
        success = S().signInSucceeds.value_or(Settings::GetBool("gameServices.signInSucceeds", true));
        // A failed attempt changes nothing here, so a player who was already signed in stays so.
        if (success) S().authenticated = true;
    }
    engine::Log::Info(std::string("GameServices :: ") + (silent ? "silent" : "interactive") + " sign-in " +
                      (success ? "succeeded" : "failed"));
    Later([onDone = std::move(onDone), success] {
        if (onDone) onDone(success);
    });
}

void GameServices::SignOut() {
    std::lock_guard lock(S().mutex);
    // Set to false rather than cleared: an empty value would fall back to the signedIn setting and
    // could sign the player in again.
    S().authenticated = false;
}

// The source and strategy are ignored, as there is one copy of a slot and no conflict to settle. A
// scripted failure is tested first and so is reported even when signed out, followed by sign-in
// and then the name.
void GameServices::OpenWithAutomaticConflictResolution(const std::string& filename, DataSource, ConflictResolutionStrategy,
                                                       Opened onOpened) {
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    SavedGameMetadata meta;
    {
        std::lock_guard lock(S().mutex);
        if (S().failOpen) {
            status = *S().failOpen;
            S().failOpen.reset();
        } else if (!Authenticated()) {
            status = SavedGameRequestStatus::AuthenticationError;
        } else if (!ValidName(filename)) {
            status = SavedGameRequestStatus::BadInputError;
        } else {
            // Opening a slot that does not exist yet gives a fresh, empty one.
            if (auto slot = LoadSlot(filename)) meta = slot->meta;
            // Set after loading so that new and stored slots both come back named and open. On
            // failure these lines are skipped, and the closed metadata makes a later read or
            // commit answer BadInputError.
            meta.filename = filename;
            meta.isOpen = true;
        }
    }
    // The callback is called without a test for emptiness, so callers must pass one; the same
    // holds for ReadBinaryData.
    Later([onOpened = std::move(onOpened), status, meta] { onOpened(status, meta); });
}

void GameServices::ReadBinaryData(const SavedGameMetadata& game, Read onRead) {
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    std::vector<uint8_t> bytes;
    {
        std::lock_guard lock(S().mutex);
        if (S().failRead) {
            status = *S().failRead;
            S().failRead.reset();
        } else if (!game.isOpen || !ValidName(game.filename)) {
            // Sign-in is not asked again here; isOpen stands for the earlier successful open.
            status = SavedGameRequestStatus::BadInputError;
        } else if (auto slot = LoadSlot(game.filename)) {
            bytes.assign(slot->bytes.begin(), slot->bytes.end());
        }
    }
    Later([onRead = std::move(onRead), status, bytes = std::move(bytes)] { onRead(status, bytes); });
}

void GameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                const std::vector<uint8_t>& data, Opened onCommitted) {
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    // Starts from the caller's metadata, so fields the update leaves unset keep their values:
    // opened with "A" and 100 seconds, an update of only 160 seconds stores "A" and 160.
    SavedGameMetadata meta = game;
    {
        std::lock_guard lock(S().mutex);
        if (S().failCommit) {
            status = *S().failCommit;
            S().failCommit.reset();
        } else if (!game.isOpen || !ValidName(game.filename)) {
            status = SavedGameRequestStatus::BadInputError;
        } else {
            if (update.description) meta.description = *update.description;
            if (update.playedTimeSeconds) meta.totalTimePlayedSeconds = *update.playedTimeSeconds;
            Slot slot{std::string(data.begin(), data.end()), meta};
            // After a failed store the callback still gets the updated metadata, so the status
            // alone tells whether it was kept.
            if (!StoreSlot(game.filename, slot)) status = SavedGameRequestStatus::InternalError;
        }
    }
    Later([onCommitted = std::move(onCommitted), status, meta] {
        if (onCommitted) onCommitted(status, meta);
    });
}

// There is no callback, so a refused or scripted-to-fail delete is silent. The script is spent
// even if the metadata was not open.
void GameServices::Delete(const SavedGameMetadata& game) {
    std::lock_guard lock(S().mutex);
    if (S().failDelete) {
        S().failDelete = false;
        return;
    }
    if (game.isOpen && ValidName(game.filename)) RemoveSlot(game.filename);
}

void GameServices::ReportProgress(const std::string& achievementId, double progress, Done onDone) {
    bool ok;
    {
        std::lock_guard lock(S().mutex);
        ok = Authenticated();
        if (ok) {
            S().achievements.push_back({achievementId, progress});
            // Appended under the same lock as the push, so the file keeps the order of the vector.
            // A write failure is only logged; the caller still hears success.
            AppendReport("achievement", S().achievements.back());
        }
    }
    Later([onDone = std::move(onDone), ok] {
        if (onDone) onDone(ok);
    });
}

void GameServices::ReportScore(int64_t score, const std::string& leaderboardId, Done onDone) {
    bool ok;
    {
        std::lock_guard lock(S().mutex);
        ok = Authenticated();
        if (ok) {
            // Scores share the report's double field, which holds whole numbers exactly up to
            // 9,007,199,254,740,992.
            S().scores.push_back({leaderboardId, static_cast<double>(score)});
            AppendReport("score", S().scores.back());
        }
    }
    Later([onDone = std::move(onDone), ok] {
        if (onDone) onDone(ok);
    });
}

void GameServices::ShowAchievementsUI() {
    std::vector<Report> best;   // the best progress of each achievement, in the order first reported
    {
        std::lock_guard lock(S().mutex);
        S().screens.push_back("achievements");
        // Reports of a: 40, b: 100, a: 25 give a: 40, b: 100, as a lower later value does not
        // reduce progress.
        for (const Report& r : Recorded("achievement", S().achievements)) {
            auto it = std::find_if(best.begin(), best.end(), [&](const Report& b) { return b.id == r.id; });
            if (it == best.end()) best.push_back(r);
            else it->value = std::max(it->value, r.value);
        }
    }
    // Built from the local copy after the lock has ended. Values are clamped only for display, so
    // a recorded 130 is shown as 100.
    std::vector<GameServicesOverlay::Row> rows;
    for (const Report& r : best)
        rows.push_back({r.id, engine::Numbers::Fixed(std::clamp(r.value, 0.0, 100.0), 0) + "%"});
    GameServicesOverlay::Show("ACHIEVEMENTS", "Game services", "Achievement", "Progress", rows,
                              "No achievement unlocked yet.");
}

void GameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    std::vector<double> scores;
    {
        std::lock_guard lock(S().mutex);
        S().screens.push_back("leaderboard:" + leaderboardId);
        for (const Report& r : Recorded("score", S().scores))
            if (r.id == leaderboardId) scores.push_back(r.value);
    }
    // Highest first, so the index gives the rank. Ties are not merged: 500, 300, 300 become #1, #2
    // and #3.
    std::sort(scores.begin(), scores.end(), std::greater<>());
    std::vector<GameServicesOverlay::Row> rows;
    for (size_t i = 0; i < scores.size(); ++i)
        rows.push_back({"#" + std::to_string(i + 1) + "  You", engine::Numbers::Grouped(scores[i])});
    GameServicesOverlay::Show("LEADERBOARD", leaderboardId, "Rank and player", "Score", rows, "No score recorded yet.");
}

// Covers this session only, whereas the screens also show earlier sessions when there is a data
// folder.
std::vector<GameServices::Report> GameServices::ReportedAchievements() {
    std::lock_guard lock(S().mutex);
    return S().achievements;
}

std::vector<GameServices::Report> GameServices::ReportedScores() {
    std::lock_guard lock(S().mutex);
    return S().scores;
}

std::vector<std::string> GameServices::ScreensShown() {
    std::lock_guard lock(S().mutex);
    return S().screens;
}

int GameServices::SignInAttempts() {
    std::lock_guard lock(S().mutex);
    return S().signInAttempts;
}

std::optional<bool> GameServices::LastSignInWasSilent() {
    std::lock_guard lock(S().mutex);
    return S().lastSilent;
}

// An empty value hands the decision back to the signInSucceeds setting.
void GameServices::SetSignInSucceeds(std::optional<bool> succeeds) {
    std::lock_guard lock(S().mutex);
    S().signInSucceeds = succeeds;
}

void GameServices::SetAuthenticated(bool authenticated) {
    std::lock_guard lock(S().mutex);
    // Changes the state directly, without counting an attempt or touching the last silent flag.
    S().authenticated = authenticated;
}

void GameServices::FailNextOpen(SavedGameRequestStatus status) {
    std::lock_guard lock(S().mutex);
    // Holds one status, so a second call before the next open replaces the first.
    S().failOpen = status;
}

void GameServices::FailNextRead(SavedGameRequestStatus status) {
    std::lock_guard lock(S().mutex);
    S().failRead = status;
}

void GameServices::FailNextCommit(SavedGameRequestStatus status) {
    std::lock_guard lock(S().mutex);
    S().failCommit = status;
}

void GameServices::FailNextDelete() {
    std::lock_guard lock(S().mutex);
    S().failDelete = true;
}

void GameServices::PutSlot(const std::string& filename, const std::string& bytes, double playedSeconds,
                           const std::string& description) {
    std::lock_guard lock(S().mutex);
    // Needs no sign-in or open, but the name rule still applies; a refused name is ignored without
    // a message.
    if (!ValidName(filename)) return;
    Slot slot{bytes, {filename, description, playedSeconds, false}};
    StoreSlot(filename, slot);
}

// An existing empty slot gives an empty string, while no slot, a bad name or unreadable bytes give
// no value.
std::optional<std::string> GameServices::SlotBytes(const std::string& filename) {
    std::lock_guard lock(S().mutex);
    if (!ValidName(filename)) return std::nullopt;
    auto slot = LoadSlot(filename);
    if (!slot) return std::nullopt;
    return slot->bytes;
}

std::optional<SavedGameMetadata> GameServices::SlotMetadata(const std::string& filename) {
    std::lock_guard lock(S().mutex);
    if (!ValidName(filename)) return std::nullopt;
    auto slot = LoadSlot(filename);
    if (!slot) return std::nullopt;
    return slot->meta;
}

// Takes no lock itself because SlotMetadata does; locking here too would deadlock.
bool GameServices::HasSlot(const std::string& filename) { return SlotMetadata(filename).has_value(); }

// Without a data folder this also wipes the saved games, which live in the memory map. With one,
// the report file stays too, so the screens still list earlier reports.
void GameServices::Reset() {
    std::lock_guard lock(S().mutex);
    S().initialized = false;
    S().authenticated.reset();
    S().signInSucceeds.reset();
    S().signInAttempts = 0;
    S().lastSilent.reset();
    S().failOpen.reset();
    S().failRead.reset();
    S().failCommit.reset();
    S().failDelete = false;
    S().achievements.clear();
    S().scores.clear();
    S().screens.clear();
    S().memory.clear();
}

} // namespace platform
