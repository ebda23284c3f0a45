/*
 * Declares the connection that LoginManager drives, the interface it is held through and the
 * settings passed to it. Requests return at once and finish in private callbacks; callers follow
 * them through GetCloudStatus, while the function given to Initialize hears about sign-in and
 * loading. Part of the loading state is static and so is shared by successive connections.
 */
#pragma once
// The game-services connection: sign-in, achievements, the leaderboard, and the
// cloud saved game under the application identifier plus "_nv" (the older
// format, read only, under the bare identifier).
//
// Every plugin callback holds only a weak token of this object, so a result
// that arrives after the connection is gone is ignored.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameServices.h"

// State of the latest cloud operation. SAVING also stands for a running deletion, and NO_SAVE_GAME
// is set only after both the current and the legacy slot were found empty.
enum class CloudStatus : int { LOADING = 0, SAVING = 1, ERROR = 2, NO_SAVE_GAME = 3, SUCCESS = 4 };

class IPlatformGameParameters {
public:
    // The virtual destructor also makes the type polymorphic, which the dynamic_cast in Initialize
    // needs.
    virtual ~IPlatformGameParameters() = default;
};

// The platform ids and the sign-in style; settings, not code:
//   { "gameServices": { "silentLogIn": true, "leaderboardIds": ["..."], "achievementIds": ["...", ...] } }
class AndroidGameParameters : public IPlatformGameParameters {
public:
    bool gamesSilentLogIn = true;
    // Callers pass positions in these lists, so the order in the settings is part of the contract;
    // an index outside a list is ignored.
    std::vector<std::string> leaderboardID;
    std::vector<std::string> achievementsID;

    static AndroidGameParameters FromSettings();
};

class IosGameParameters : public IPlatformGameParameters {
public:
    std::vector<std::string> leaderboardID;
    std::vector<std::string> achievementsID;
};

class IPlatformGameConnectivity {
public:
    virtual ~IPlatformGameConnectivity() = default;
    // The callback can run more than once and can arrive after the call has returned. It gets
    // false only for a failed sign-in; a load that fails or finds nothing still gives true.
    virtual void Initialize(const IPlatformGameParameters& parameters, std::function<void(bool)> callback) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ReportAchievement(int achievementIndex, double progress) = 0;
    virtual CloudStatus GetCloudStatus() const = 0;
    virtual void SaveGame() = 0;
    virtual void LoadGame() = 0;
    virtual void DeleteGame() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void UnAuthenticateUser() = 0;
    virtual void AuthenticateUser(bool isSilent) = 0;
    virtual void AuthenticateUser() = 0;
    virtual void ShowLeaderboard(int leaderIndex) = 0;
};

class PlatformConnectivityGameServices : public IPlatformGameConnectivity {
public:
    // Seconds by which local play may trail the cloud copy and still overwrite it.
    static constexpr int SAVE_DELTA = 5;
    // LoadGame compares this with the active scene's name; if the scene is renamed, cloud saves
    // are no longer applied.
    static constexpr const char* kLoaderScene = "SplashScene";
    static constexpr const char* kCurrentSlotSuffix = "_nv";

    PlatformConnectivityGameServices();

    void Initialize(const IPlatformGameParameters& parameters, std::function<void(bool)> callback) override;
    void ShowAchievements() override;
    void ReportAchievement(int achievementIndex, double progress) override;
    CloudStatus GetCloudStatus() const override { return _statusCloud; }
    void SaveGame() override;
    void LoadGame() override;
    void DeleteGame() override;
    bool IsAuthenticated() const override;
    void UnAuthenticateUser() override;
    void AuthenticateUser(bool isSilent) override;
    void AuthenticateUser() override;
    void ShowLeaderboard(int leaderIndex) override;
    void SubmitToLeaderboard(long long scoreToAdd, int leaderIndex);

    // Also called without a sign-in, when Initialize finds the player already signed in.
    void ProcessAuthentication(bool success);

    static std::string CurrentSlotName();
    static std::string LegacySlotName();
    // "Saved game at M/d/yyyy" for the local date of `unixSeconds`.
    static std::string SaveDescription(double unixSeconds);

    CloudStatus _statusCloud = CloudStatus::LOADING;
    // Text of the last save read, kept as received, before it is decided whether to apply it.
    std::string _loadedGameCloudString;
    AndroidGameParameters _androidGameParameters;
    std::function<void(bool)> _callback;
    platform::SavedGameMetadataUpdate _builder;

    // Selects the slot LoadGame opens: false for the current one, true for the legacy one. It also
    // tells ApplyOrKeep which format to parse.
    static inline bool _cloudLegacyTry = false;
    // Play time in seconds from the metadata of the slot last opened for loading.
    static inline double _lastLoadTotalTimePlayed = 0;
    // Slots deleted in the running reset; local progress is wiped when it reaches 2.
    static inline int _clearCount = 0;

    static void ResetStaticState();

private:
    void CommitSavedGame(platform::SavedGameRequestStatus status, const platform::SavedGameMetadata& game);
    void OnCommitted(platform::SavedGameRequestStatus status, const platform::SavedGameMetadata& game);
    void OnOpenedForDelete(platform::SavedGameRequestStatus status, const platform::SavedGameMetadata& game);
    void OnSavedGameOpenedForLoad(platform::SavedGameRequestStatus status, const platform::SavedGameMetadata& game);
    void OnSavedGameRead(platform::SavedGameRequestStatus status, const std::vector<uint8_t>& data);
    void ApplyOrKeep(const std::string& text);
    void EndOrLegacy();
    void DeleteSlot(const std::string& name);
    void Callback(bool value);

    // Defined in the source file, which is enough because only members there use it; its return
    // type is deduced, so the definition must come before the first use.
    template <class Fn>
    auto Guarded(Fn fn);

    // Life token: callbacks hold a weak reference, which expires when this object is destroyed.
    // Handing out a shared copy would keep it alive and defeat the check.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // True from the request until ProcessAuthentication; further sign-in requests are ignored
    // meanwhile.
    bool signInInFlight_ = false;
};
