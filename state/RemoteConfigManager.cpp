/*
 * Chooses the storage that feeds the balance configuration and reports to the loader when loading
 * is done. Each start first installs the local defaults as the storage, so the getters have
 * something to read while a fetch is running. A completed fetch leads to the activation routine,
 * which swaps in the fetched values, applies them and passes on the experiment id. A failed or
 * cancelled fetch applies the storage already in place.
 */
#include "state/RemoteConfigManager.h"

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigLocalData.h"
#include "state/RemoteConfigRemoteData.h"

namespace {

void Log(const std::string& text) { engine::Log::Info("<color=cyan>RemoteConfigManager</color> :: " + text); }
void LogError(const std::string& text) { engine::Log::Error("<color=red>RemoteConfigManager</color> :: " + text); }

} // namespace

bool RemoteConfigHooks::IsANewVersion() { return PlayerSaveController::IsANewVersion(); }

void RemoteConfigHooks::DeleteCalendarProgress() {
    engine::PlayerPrefs::DeleteKey("PlayerCalendar");
    engine::PlayerPrefs::Save();
}

void RemoteConfigHooks::SetExperimentId(const std::string& id) { Log("Experiment id: " + id); }

// Closures posted by a fetch hold the same flag, so one that runs after this returns before it
// touches the manager.
void RemoteConfigManager::OnDestroy() { *alive_ = false; }

void RemoteConfigManager::StartLoading(bool allDependenciesReady) {
    _dataStorage = std::make_shared<RemoteConfigLocalData>(LOCAL_JSON_FILENAME);

    if (RemoteConfigHooks::Get().IsANewVersion()) {
        // A new version must not run on values cached for the old one.
        RemoteConfigHooks::Get().DeleteCalendarProgress();
        StartFetch(0);
        FinishedLoading(true);
        return;
    }
    // Here the loader is not told anything yet; the report comes from the fetch's outcome.
    if (allDependenciesReady) {
        StartFetch(kCacheExpirySeconds);
        return;
    }
    LoadStorage();
    FinishedLoading(true);
}

void RemoteConfigManager::StartFetch(double cacheExpirySeconds) {
    fetch_ = platform::RemoteConfig::FetchAsync(cacheExpirySeconds);
    // The closures capture a raw this, which does not keep the manager alive. The copied shared
    // pointer keeps the flag readable even when the manager is gone.
    std::shared_ptr<bool> alive = alive_;
    fetch_->ContinueWith([this, alive](const platform::RemoteConfigTask& task) {
        // The worker thread only hands the outcome over; the main thread acts on it.
        const platform::RemoteConfigTaskStatus status = task.Status();
        // Status and error are copied out because the posted closure runs later, when the task
        // reference may no longer be valid.
        const std::string error = task.Error();
        engine::MainThreadQueue::Post([this, alive, status, error] {
            // Must come before any use of this. The flag is a plain bool, so it is read here on
            // the main thread and not in the worker's continuation.
            if (!*alive) return;
            if (status == platform::RemoteConfigTaskStatus::Completed) {
                StartCoroutine(ActivateRemoteAsync());
                return;
            }
            if (status == platform::RemoteConfigTaskStatus::Cancelled ||
                status == platform::RemoteConfigTaskStatus::Faulted) {
                Log("Remote fetch " + std::string(status == platform::RemoteConfigTaskStatus::Cancelled ? "cancelled" : "failed") +
                    (error.empty() ? "" : ": " + error) + "; using the local defaults");
                LoadStorage();
                FinishedLoading(false);
            }
        });
    });
}

engine::Routine RemoteConfigManager::ActivateRemoteAsync() {
    std::shared_ptr<platform::RemoteConfigTask> activation = platform::RemoteConfig::ActivateAsync();
    // The frame keeps the task alive; the condition only borrows it (a shared
    // pointer captured in the awaited temporary is freed too early by g++ 12).
    platform::RemoteConfigTask* task = activation.get();
    co_await engine::WaitUntil([task] { return task->IsDone(); });
    // Swapped only once activation is done. The order below matters: LoadStorage and
    // SetExperimentId both read the new storage, and the loader is told last, when the values are
    // applied.
    _dataStorage = std::make_shared<RemoteConfigRemoteData>(platform::RemoteConfig::AllValues());
    LoadStorage();
    SetExperimentId();
    FinishedLoading(true);
}

// Replaces the previous result as a whole. The fetch paths do not apply the defaults beforehand,
// so a key absent from the fetched values leaves its field as it was.
void RemoteConfigManager::LoadStorage() {
    if (!_dataStorage) return;
    lastLoad_ = RemoteConfigLoadData::Load(*_dataStorage);
}

int RemoteConfigManager::GetInt(const std::string& key) const { return _dataStorage ? _dataStorage->GetInteger(key) : 0; }
float RemoteConfigManager::GetFloat(const std::string& key) const { return _dataStorage ? _dataStorage->GetFloat(key) : 0.0f; }
std::string RemoteConfigManager::GetString(const std::string& key) const {
    return _dataStorage ? _dataStorage->GetString(key) : std::string();
}
bool RemoteConfigManager::GetBool(const std::string& key) const { return _dataStorage && _dataStorage->GetBool(key); }

bool RemoteConfigManager::IsLocalData() const { return _dataStorage && _dataStorage->IsLocal(); }

// An absent id is logged and the hook is not called; an id that is present but empty is still
// passed on.
void RemoteConfigManager::SetExperimentId() {
    if (!_dataStorage) return;
    std::optional<std::string> id = _dataStorage->TryGetString(EXPERIMENT_ID_KEY);
    if (!id) {
        LogError("No experiment id in the configuration");
        return;
    }
    RemoteConfigHooks::Get().SetExperimentId(*id);
}
