#pragma once
// The start-up manager for game services: signs the player in, reads the cloud
// save while the loader scene runs, and then offers the cloud save, the cloud
// reset, sign-in and sign-out, achievements and one leaderboard. Everything but
// the loader's calls, the error window's Retry/Continue and the status does
// nothing unless the manager is available.
//
// It installs the cloud half of the autosave (TarvelEngine::CloudSaveGame).
#include <memory>
#include <string>

#include "framework/LoadableSingleton.h"
#include "services/PlatformConnectivityGameServices.h"

class LoginManager : public LoadableSingleton<LoginManager> {
public:
    AndroidGameParameters _androidGameParameters;
    IosGameParameters _iosGameParameters;
    std::shared_ptr<IPlatformGameConnectivity> _platformGameConnectivity;
    const IPlatformGameParameters* _platformGameParameters = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void StartLoading(bool allDependenciesReady) override;

    void Retry();
    void ContinueWithoutConnection();
    void HandleCloudLoad(bool success);
    CloudStatus GetCloudStatus() const;
    void ShowLeaderboard(int leaderIndex);
    void SubmitToLeaderboard(int scoreToAdd, int leaderIndex);
    void ShowAchievements();
    void UnlockAchievement(int achievementIndex);
    // The argument is not used: the save is always the current state.
    void CloudSaveGame(const std::string& savedGame = "");
    void CloudLoadGame();
    void DeleteSave();
    void LogIn();
    void LogInOut();
    bool IsLogged() const;

private:
    bool Usable() const { return IsAvailable && _platformGameConnectivity; }
};
