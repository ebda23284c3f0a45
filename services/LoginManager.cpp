/*
 * Connects the loader and the rest of the game to one game-services connection. StartLoading
 * creates the connection and hands it a callback; its result comes back through HandleCloudLoad
 * and ends the loading step. Later calls pass through Usable and are forwarded, with their outcome
 * visible in GetCloudStatus rather than returned.
 */
#include "services/LoginManager.h"

#include "framework/LogHelper.h"
#include "state/PlayerSaveController.h"

void LoginManager::Awake() {
    LoadableSingleton<LoginManager>::Awake();
    // Read here because StartLoading passes these parameters on through a pointer to the member.
    _androidGameParameters = AndroidGameParameters::FromSettings();
}

void LoginManager::OnDestroy() {
    // Results still on their way find no connection and are dropped.
    _platformGameConnectivity.reset();
}

void LoginManager::StartLoading(bool allDependenciesReady) {
    // No connection is made on this path, which is why Retry has to cope with a null one.
    if (!allDependenciesReady) {
        FinishedLoading(false);
        return;
    }
    _platformGameConnectivity = std::make_shared<PlatformConnectivityGameServices>();
    _platformGameParameters = &_androidGameParameters;
    _platformGameConnectivity->Initialize(*_platformGameParameters, [this](bool success) { HandleCloudLoad(success); });
}

// Without a connection the whole start is repeated; otherwise the same object is initialised
// again, which replaces its callback and skips the sign-in if the player is already signed in.
void LoginManager::Retry() {
    if (!_platformGameConnectivity) {
        StartLoading(true);
        return;
    }
    _platformGameConnectivity->Initialize(*_platformGameParameters, [this](bool success) { HandleCloudLoad(success); });
}

void LoginManager::ContinueWithoutConnection() { FinishedLoading(false); }

void LoginManager::HandleCloudLoad(bool success) { FinishedLoading(success); }

CloudStatus LoginManager::GetCloudStatus() const {
    // Having no connection reads as ERROR, so callers need no null test.
    return _platformGameConnectivity ? _platformGameConnectivity->GetCloudStatus() : CloudStatus::ERROR;
}

void LoginManager::ShowLeaderboard(int leaderIndex) {
    if (Usable()) _platformGameConnectivity->ShowLeaderboard(leaderIndex);
}

void LoginManager::SubmitToLeaderboard(int scoreToAdd, int leaderIndex) {
    if (!Usable()) return;
    // SubmitToLeaderboard is not part of the interface, hence the cast; with another
    // implementation the score is dropped.
    if (auto* services = dynamic_cast<PlatformConnectivityGameServices*>(_platformGameConnectivity.get()))
        services->SubmitToLeaderboard(scoreToAdd, leaderIndex);
}

void LoginManager::ShowAchievements() {
    if (Usable()) _platformGameConnectivity->ShowAchievements();
}

void LoginManager::UnlockAchievement(int achievementIndex) {
    if (Usable()) _platformGameConnectivity->ReportAchievement(achievementIndex, 100);
}

void LoginManager::CloudSaveGame(const std::string&) {
    if (!Usable()) return;
    // The autosave counter restarts when the save is requested, whether or not the cloud accepts
    // it later.
    PlayerSaveController::timeSaveCounter = 0;
    _platformGameConnectivity->SaveGame();
}

void LoginManager::CloudLoadGame() {
    if (Usable()) _platformGameConnectivity->LoadGame();
}

void LoginManager::DeleteSave() {
    if (Usable()) _platformGameConnectivity->DeleteGame();
}

void LoginManager::LogIn() {
    if (Usable()) _platformGameConnectivity->AuthenticateUser();
}

void LoginManager::LogInOut() {
    if (!Usable()) return;
    if (_platformGameConnectivity->IsAuthenticated()) _platformGameConnectivity->UnAuthenticateUser();
    else _platformGameConnectivity->AuthenticateUser();
}

bool LoginManager::IsLogged() const { return Usable() && _platformGameConnectivity->IsAuthenticated(); }
