/*
 * Carries out sign-in, cloud save, load and reset as chains of asynchronous callbacks that leave
 * their outcome in _statusCloud. Initialize leads through ProcessAuthentication to LoadGame, which
 * opens a slot, reads it and lets ApplyOrKeep choose between cloud and local progress, falling
 * back to the legacy slot when the current one is empty. SaveGame and DeleteGame also open a slot
 * first and act in the callback. The loading chain ends in Callback, which tells the loader to go
 * on; saving and deleting report through the status alone.
 */
#include "services/PlatformConnectivityGameServices.h"

#include <cmath>
#include <ctime>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/MainThreadQueue.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "framework/TarvelTimeManager.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"
#include "state/CloudSave.h"
#include "state/PlayerSaveController.h"

using platform::GameServices;
using platform::SavedGameRequestStatus;

namespace {

// Reads a JSON array of ids. A missing key gives an empty list without a warning, a value that is
// not an array gives one with it. Items that are not strings are skipped and later ones move up:
// ["a", 5, "b"] puts "b" at index 1, which matters because callers address ids by index.
std::vector<std::string> StringList(const char* key) {
    std::vector<std::string> out;
    auto json = platform::Settings::GetJson(key);
    if (!json) return out;
    auto parsed = engine::Json::Parse(*json, {.source = "settings"});
    if (!parsed || !parsed.value.IsArray()) {
        LogHelper::LogWarning(std::string(key) + " is not a list of ids");
        return out;
    }
    for (const auto& item : parsed.value.Items())
        if (auto s = item.AsString()) out.push_back(*s);
    return out;
}

// The cloud's wave: the member "playerWave" of the current format, the second
// piece of the older one. Empty when the text does not say.
std::optional<int> CloudWave(const std::string& text, bool legacy) {
    if (legacy) {
        size_t first = text.find(';');
        if (first == std::string::npos) return std::nullopt;
        size_t second = text.find(';', first + 1);
        // For "x;12;y" the separators are at 1 and 4, so two characters from position 2 are
        // parsed, giving 12. Without a second separator the rest of the text is taken.
        return engine::Numbers::ParseInt(std::string_view(text).substr(first + 1, second == std::string::npos
                                                                                       ? std::string::npos
                                                                                       : second - first - 1));
    }
    auto parsed = engine::Json::ParseObject(text, {.source = "cloud save"});
    if (!parsed) return std::nullopt;
    engine::JsonValue wave = parsed.value.Get("playerWave");
    // The wave is accepted both as a string and as a JSON integer.
    if (auto s = wave.AsString()) return engine::Numbers::ParseInt(*s);
    if (wave.IsInteger()) return wave.AsInt();
    return std::nullopt;
}

// The wave the local progress stands at: what the main scene will load, or
// what it already has, whichever is further.
int LocalWave() {
    int wave = PlayerSaveController::playerWave();
    // The stored value can be ahead of the one in memory while the loader scene runs, since the
    // main scene has not loaded it yet.
    if (auto stored = engine::PlayerPrefs::Store().TryGetInt("playerWave")) wave = std::max(wave, *stored);
    return wave;
}

} // namespace

AndroidGameParameters AndroidGameParameters::FromSettings() {
    AndroidGameParameters p;
    p.gamesSilentLogIn = platform::Settings::GetBool("gameServices.silentLogIn", true);
    // The stand-in service knows the game's one leaderboard, the highest wave, unless told otherwise.
    p.leaderboardID = platform::Settings::Has("gameServices.leaderboardIds") ? StringList("gameServices.leaderboardIds")
                                                                             : std::vector<std::string>{"Highest wave"};
    p.achievementsID = StringList("gameServices.achievementIds");
    return p;
}

PlatformConnectivityGameServices::PlatformConnectivityGameServices() = default;

// These values are static and outlive a connection, so creating a new object does not clear them;
// this does.
void PlatformConnectivityGameServices::ResetStaticState() {
    _cloudLegacyTry = false;
    _lastLoadTotalTimePlayed = 0;
    _clearCount = 0;
}

std::string PlatformConnectivityGameServices::CurrentSlotName() {
    return platform::DeviceInfo::ApplicationIdentifier() + kCurrentSlotSuffix;
}

std::string PlatformConnectivityGameServices::LegacySlotName() { return platform::DeviceInfo::ApplicationIdentifier(); }

std::string PlatformConnectivityGameServices::SaveDescription(double unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_mon counts from 0 and tm_year from 1900: a month of 0 prints as 1 and a year of 100 as
    // 2000.
    return "Saved game at " + engine::Numbers::Int(local.tm_mon + 1) + "/" + engine::Numbers::Int(local.tm_mday) + "/" +
           engine::Numbers::Int(local.tm_year + 1900);
}

// Wraps a member callback so that it runs only while this object lives.
template <class Fn>
auto PlatformConnectivityGameServices::Guarded(Fn fn) {
    // The token is tested before `this` is touched, since the raw pointer dangles once the object
    // is gone. Taking any arguments lets one wrapper serve callbacks of different signatures.
    return [weak = std::weak_ptr<int>(alive_), this, fn](auto&&... args) {
        if (weak.expired()) return;
        (this->*fn)(std::forward<decltype(args)>(args)...);
    };
}

// The callback is kept after use, so a later load or a failed later sign-in reports through it
// again.
void PlatformConnectivityGameServices::Callback(bool value) {
    if (_callback) {
        auto callback = _callback;   // the callback may re-initialise this object
        callback(value);
    }
}

void PlatformConnectivityGameServices::Initialize(const IPlatformGameParameters& parameters,
                                                  std::function<void(bool)> callback) {
    // The parameters are copied, so the caller's object is not needed afterwards. Any other
    // parameter type leaves the ids as they were.
    if (auto* android = dynamic_cast<const AndroidGameParameters*>(&parameters)) _androidGameParameters = *android;
    _callback = std::move(callback);
    GameServices::Initialize(true);
    _builder = {};
    // Already signed in (a retry, or a session the platform kept): no sign-in
    // result would ever come, and the loader has no time-out, so go on at once.
    if (IsAuthenticated()) {
        std::weak_ptr<int> weak = alive_;
        // This lambda does not go through Guarded, so it tests the token itself before using
        // `this`.
        engine::MainThreadQueue::Post([weak, this] {
            if (!weak.expired()) ProcessAuthentication(true);
        });
        return;
    }
    // The start-up sign-in is not silent, whatever the settings say; gamesSilentLogIn is used only
    // by the overload without arguments.
    AuthenticateUser(false);
}

bool PlatformConnectivityGameServices::IsAuthenticated() const { return GameServices::IsAuthenticated(); }

void PlatformConnectivityGameServices::UnAuthenticateUser() { GameServices::SignOut(); }

void PlatformConnectivityGameServices::AuthenticateUser(bool isSilent) {
    if (IsAuthenticated()) return;
    // One sign-in at a time: an achievement check may ask for many at once.
    if (signInInFlight_) return;
    // Raised before the call: if the result came back inside Authenticate, setting the flag
    // afterwards would leave it up and block later sign-ins.
    signInInFlight_ = true;
    GameServices::Authenticate(isSilent, Guarded(&PlatformConnectivityGameServices::ProcessAuthentication));
}

void PlatformConnectivityGameServices::AuthenticateUser() { AuthenticateUser(_androidGameParameters.gamesSilentLogIn); }

// End of every sign-in. Success does not report yet, because LoadGame will. Failure is the one
// path that passes false to the callback; load problems pass true, so they do not count as a
// failed start.
void PlatformConnectivityGameServices::ProcessAuthentication(bool success) {
    signInInFlight_ = false;
    if (success) {
        LoadGame();
        return;
    }
    _statusCloud = CloudStatus::ERROR;
    Callback(false);
}

// When signed out this only starts a sign-in; the list is not opened once that succeeds, so the
// player has to ask again.
void PlatformConnectivityGameServices::ShowAchievements() {
    if (IsAuthenticated()) GameServices::ShowAchievementsUI();
    else AuthenticateUser(false);
}

// The progress argument is ignored and a full 100 is reported. When signed out the report is not
// kept for later: the call only tries a silent sign-in, and the achievement must be reported
// again.
void PlatformConnectivityGameServices::ReportAchievement(int achievementIndex, double) {
    if (!IsAuthenticated()) {
        AuthenticateUser(true);
        return;
    }
    if (achievementIndex < 0 || achievementIndex >= static_cast<int>(_androidGameParameters.achievementsID.size())) return;
    GameServices::ReportProgress(_androidGameParameters.achievementsID[achievementIndex], 100.0, {});
}

void PlatformConnectivityGameServices::ShowLeaderboard(int leaderIndex) {
    if (!IsAuthenticated()) {
        AuthenticateUser(false);
        return;
    }
    if (leaderIndex < 0 || leaderIndex >= static_cast<int>(_androidGameParameters.leaderboardID.size())) return;
    GameServices::ShowLeaderboardUI(_androidGameParameters.leaderboardID[leaderIndex]);
}

// Unlike the other calls, this one does not start a sign-in when signed out; the score is dropped.
void PlatformConnectivityGameServices::SubmitToLeaderboard(long long scoreToAdd, int leaderIndex) {
    if (!IsAuthenticated()) return;
    if (leaderIndex < 0 || leaderIndex >= static_cast<int>(_androidGameParameters.leaderboardID.size())) return;
    GameServices::ReportScore(scoreToAdd, _androidGameParameters.leaderboardID[leaderIndex], {});
}

// --- cloud save -------------------------------------------------------------------------

void PlatformConnectivityGameServices::SaveGame() {
    _statusCloud = CloudStatus::SAVING;
    if (!IsAuthenticated()) {
        _statusCloud = CloudStatus::ERROR;
        return;
    }
    // The slot must be opened before it can be written, because the play time in its metadata
    // decides whether the write is allowed.
    GameServices::OpenWithAutomaticConflictResolution(CurrentSlotName(), platform::DataSource::ReadNetworkOnly,
                                                      platform::ConflictResolutionStrategy::UseMostRecentlySaved,
                                                      Guarded(&PlatformConnectivityGameServices::CommitSavedGame));
}

void PlatformConnectivityGameServices::CommitSavedGame(SavedGameRequestStatus status,
                                                       const platform::SavedGameMetadata& game) {
    const double local = PlayerSaveController::playTime;
    const double cloud = game.totalTimePlayedSeconds;
    // Local play may lag the cloud by less than SAVE_DELTA seconds. With 100.9 in the cloud the
    // limit is 100 - 5 = 95, so a local 95.5 is saved and a local 95 is refused.
    if (status != SavedGameRequestStatus::Success || !(local > std::floor(cloud) - SAVE_DELTA)) {
        // The cloud copy has more play in it than this device: never overwrite it.
        _statusCloud = CloudStatus::ERROR;
        return;
    }
    // The state is written out here, not in SaveGame, so it includes progress made while the slot
    // was being opened.
    const std::string text = CloudSave::CloudSaveWrite();
    _builder.description = SaveDescription(platform::DeviceInfo::ClockSeconds());
    // Stored with the save, this is the figure that later saves and loads compare with the local
    // play time.
    _builder.playedTimeSeconds = local;
    GameServices::CommitUpdate(game, _builder, std::vector<uint8_t>(text.begin(), text.end()),
                               Guarded(&PlatformConnectivityGameServices::OnCommitted));
}

void PlatformConnectivityGameServices::OnCommitted(SavedGameRequestStatus status, const platform::SavedGameMetadata&) {
    if (status == SavedGameRequestStatus::Success) {
        _statusCloud = CloudStatus::SUCCESS;
        return;
    }
    _statusCloud = CloudStatus::ERROR;
    LogHelper::LogError(std::string("CLOUD SAVE: Error saving game: ") + platform::SavedGameRequestStatusName(status));
}

// --- cloud load -------------------------------------------------------------------------

void PlatformConnectivityGameServices::LoadGame() {
    // A save is applied only in the loader scene. Elsewhere, as after a sign-in from the running
    // game, the status becomes ERROR and the callback still gets true.
    if (!IsAuthenticated() || engine::SceneManager::GetActiveScene().name != kLoaderScene) {
        _statusCloud = CloudStatus::ERROR;
        Callback(true);
        return;
    }
    _statusCloud = CloudStatus::LOADING;
    GameServices::OpenWithAutomaticConflictResolution(
        _cloudLegacyTry ? LegacySlotName() : CurrentSlotName(), platform::DataSource::ReadNetworkOnly,
        platform::ConflictResolutionStrategy::UseLongestPlaytime,
        Guarded(&PlatformConnectivityGameServices::OnSavedGameOpenedForLoad));
}

void PlatformConnectivityGameServices::OnSavedGameOpenedForLoad(SavedGameRequestStatus status,
                                                                const platform::SavedGameMetadata& game) {
    if (status != SavedGameRequestStatus::Success) {
        _statusCloud = CloudStatus::ERROR;
        Callback(true);
        return;
    }
    // Kept aside because the read callback receives only the bytes, while ApplyOrKeep needs the
    // play time.
    _lastLoadTotalTimePlayed = game.totalTimePlayedSeconds;
    GameServices::ReadBinaryData(game, Guarded(&PlatformConnectivityGameServices::OnSavedGameRead));
}

void PlatformConnectivityGameServices::OnSavedGameRead(SavedGameRequestStatus status, const std::vector<uint8_t>& data) {
    if (status != SavedGameRequestStatus::Success) {
        LogHelper::LogError(std::string("CLOUD LOAD: Error reading game data: ") +
                            platform::SavedGameRequestStatusName(status));
        _statusCloud = CloudStatus::ERROR;
        Callback(true);
        return;
    }
    // A slot that opens without data counts as having no save, not as an error.
    if (data.empty()) {
        EndOrLegacy();
        return;
    }
    _loadedGameCloudString.assign(data.begin(), data.end());
    if (_loadedGameCloudString.empty() || _loadedGameCloudString == " ") {
        const double cloud = _lastLoadTotalTimePlayed;
        // A blank save can still carry a play time. If the cloud has 300 and the device 120, the
        // local time becomes 300; left at 120, CommitSavedGame would refuse every save until play
        // passed 295.
        if (cloud > 0 && cloud > PlayerSaveController::playTime) {
            PlayerSaveController::playTime = static_cast<float>(cloud);
            engine::PlayerPrefs::SetFloat("playTime", PlayerSaveController::playTime);
            engine::PlayerPrefs::Save();
        }
        EndOrLegacy();
        return;
    }
    ApplyOrKeep(_loadedGameCloudString);
}

// Decides which progress wins. Play times are compared when both are known, otherwise the waves
// are. A tie keeps the local progress.
void PlatformConnectivityGameServices::ApplyOrKeep(const std::string& text) {
    const bool legacy = _cloudLegacyTry;
    const double local = PlayerSaveController::playTime;
    const double cloud = _lastLoadTotalTimePlayed;
    bool apply;
    if (local != 0 && cloud != 0) {
        // The current format drops the fraction of the cloud time, the legacy one does not: cloud
        // 120.7 against local 120.2 keeps local in the current format (120 is less) but applies a
        // legacy save.
        apply = legacy ? cloud > local : std::floor(cloud) > local;
    } else {
        std::optional<int> cloudWave = CloudWave(text, legacy);
        if (!cloudWave) {
            LogHelper::LogWarning("the cloud save does not say its wave; local progress is kept");
            _statusCloud = CloudStatus::ERROR;
            Callback(true);
            return;
        }
        // Reached when either play time is 0, for instance on a fresh install. Cloud wave 8
        // against local 1 is applied; 8 against 8 is not.
        apply = *cloudWave > LocalWave();
    }
    if (apply) {
        std::string error;
        const bool read = legacy ? CloudSave::CloudSaveRead_Legacy(text, &error)
                                 : CloudSave::CloudSaveRead(text, false, {}, &error);
        // An unreadable save ends in ERROR, and the Save call below is skipped.
        if (!read) {
            _statusCloud = CloudStatus::ERROR;
            Callback(true);
            return;
        }
        engine::PlayerPrefs::Save();
    }
    // SUCCESS also covers the case where the local progress was kept.
    _statusCloud = CloudStatus::SUCCESS;
    Callback(true);
}

// The first empty slot raises the flag and loads again from the legacy slot. If that is empty too,
// the flag is lowered, so the next load begins with the current slot, and NO_SAVE_GAME is
// reported.
void PlatformConnectivityGameServices::EndOrLegacy() {
    if (!_cloudLegacyTry) {
        _cloudLegacyTry = true;
        LoadGame();
        return;
    }
    _cloudLegacyTry = false;
    _statusCloud = CloudStatus::NO_SAVE_GAME;
    Callback(true);
}

// --- cloud reset ------------------------------------------------------------------------

void PlatformConnectivityGameServices::DeleteGame() {
    // Local progress is wiped only once both cloud copies are gone, so a failed
    // deletion never leaves the game half reset.
    _statusCloud = CloudStatus::SAVING;
    // A count left at 1 by an attempt that failed halfway would let the first slot of this one
    // trigger the local wipe.
    _clearCount = 0;
    DeleteSlot(CurrentSlotName());
    // Catches a failure known by now, such as being signed out. One that arrives later is caught
    // in OnOpenedForDelete.
    if (_statusCloud == CloudStatus::ERROR) return;
    DeleteSlot(LegacySlotName());
}

void PlatformConnectivityGameServices::DeleteSlot(const std::string& name) {
    if (!IsAuthenticated()) {
        _statusCloud = CloudStatus::ERROR;
        return;
    }
    GameServices::OpenWithAutomaticConflictResolution(
        name, platform::DataSource::ReadNetworkOnly, platform::ConflictResolutionStrategy::UseMostRecentlySaved,
        Guarded(&PlatformConnectivityGameServices::OnOpenedForDelete));
}

void PlatformConnectivityGameServices::OnOpenedForDelete(SavedGameRequestStatus status,
                                                         const platform::SavedGameMetadata& game) {
    if (status != SavedGameRequestStatus::Success) {
        _statusCloud = CloudStatus::ERROR;
        return;
    }
    // The other slot has already failed, so this one is left alone and the count cannot reach 2.
    if (_statusCloud == CloudStatus::ERROR) return;
    GameServices::Delete(game);
    // Both slots come through here in either order, and the second one does the local reset. The
    // timers are stopped before the stats are cleared.
    if (++_clearCount == 2) {
        if (auto* timers = TarvelTimeManager::Instance()) timers->StopSystem();
        PlayerSaveController::ResetStats(true);
        _statusCloud = CloudStatus::SUCCESS;
    }
}
