#pragma once
// Stand-in for the game-services plugin: sign-in and sign-out, achievements and
// leaderboards (recorded), and saved games kept as files under DATA_DIR/cloud/
// (the "cloud"): <name>.bin holds a slot's bytes, <name>.meta.json its
// description and played time. Accepted achievement progress and leaderboard
// scores are also appended to DATA_DIR/gameservices.jsonl, one JSON object a
// line: {"type":"achievement"|"score","id":"...","value":N}.
//
// Every result reaches its callback through engine::MainThreadQueue, at the
// start of the next frame, as the real plugin's game-thread queue would; with no
// data folder the cloud lives in memory only.
//
// ShowAchievementsUI and ShowLeaderboardUI draw the service's own screen over
// the game (GameServicesOverlay) with what that record holds.
//
// Settings:  { "gameServices": { "signInSucceeds": true, "signedIn": false } }
// Tests script sign-in results, sign the player out, make the next open, read,
// commit or delete fail with a status, and put slots in the cloud directly.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class SavedGameRequestStatus { Success = 1, TimeoutError = -1, InternalError = -2, AuthenticationError = -3, BadInputError = -4 };
const char* SavedGameRequestStatusName(SavedGameRequestStatus status);

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolutionStrategy { UseLongestPlaytime, UseMostRecentlySaved };

struct SavedGameMetadata {
    std::string filename;
    std::string description;
    double totalTimePlayedSeconds = 0;
    bool isOpen = false;
};

struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<double> playedTimeSeconds;
};

class GameServices {
public:
    static constexpr const char* kReportsFileName = "gameservices.jsonl";

    using Done = std::function<void(bool success)>;
    using Opened = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using Read = std::function<void(SavedGameRequestStatus, const std::vector<uint8_t>&)>;

    // Configuration and activation (saved games on); kept for the record.
    static void Initialize(bool enableSavedGames);
    static bool IsInitialized();

    static bool IsAuthenticated();
    static void Authenticate(bool silent, Done onDone);
    static void SignOut();

    static void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                                    ConflictResolutionStrategy strategy, Opened onOpened);
    static void ReadBinaryData(const SavedGameMetadata& game, Read onRead);
    static void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                             const std::vector<uint8_t>& data, Opened onCommitted);
    static void Delete(const SavedGameMetadata& game);

    static void ReportProgress(const std::string& achievementId, double progress, Done onDone);
    static void ReportScore(int64_t score, const std::string& leaderboardId, Done onDone);
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI(const std::string& leaderboardId);

    // --- read back and scripting (tests) ---
    struct Report {
        std::string id;
        double value = 0;
    };
    static std::vector<Report> ReportedAchievements();
    static std::vector<Report> ReportedScores();
    static std::vector<std::string> ScreensShown();   // "achievements", "leaderboard:<id>"
    static int SignInAttempts();
    static std::optional<bool> LastSignInWasSilent();

    static void SetSignInSucceeds(std::optional<bool> succeeds);
    static void SetAuthenticated(bool authenticated);
    static void FailNextOpen(SavedGameRequestStatus status);
    static void FailNextRead(SavedGameRequestStatus status);
    static void FailNextCommit(SavedGameRequestStatus status);
    static void FailNextDelete();

    // The cloud's content, directly (tests and tools).
    static void PutSlot(const std::string& filename, const std::string& bytes, double playedSeconds,
                        const std::string& description = "");
    static std::optional<std::string> SlotBytes(const std::string& filename);
    static std::optional<SavedGameMetadata> SlotMetadata(const std::string& filename);
    static bool HasSlot(const std::string& filename);

    // Forgets the scripts, the records and the signed-in state (the cloud files stay).
    static void Reset();
};

} // namespace platform
