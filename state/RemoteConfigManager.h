#pragma once
// The start-up manager that gives the balance configuration its remote
// overrides. It starts on the local defaults asset; when a fetch is possible it
// fetches, activates and switches to the fetched values; whichever storage it
// ends on is applied to the balance configuration (RemoteConfigLoadData). After
// loading, other code reads further keys through the getters.
//
// The fetch ends on a worker thread; everything it leads to (applying values,
// the activation routine, the report to the loader) runs on the main thread,
// handed over through engine::MainThreadQueue.
#include <functional>
#include <memory>
#include <string>

#include "framework/HookSlot.h"
#include "framework/LoadableSingleton.h"
#include "platform/RemoteConfig.h"
#include "state/IRemoteConfigDataStorage.h"
#include "state/RemoteConfigLoadData.h"

// What the manager asks of code built after it (installed by content/GameHooks.cpp);
// what is not overridden answers as described.
class RemoteConfigHooks : public HookSlot<RemoteConfigHooks> {
public:
    virtual ~RemoteConfigHooks() = default;
    // Whether this start is the first of a new version: PlayerSaveController::IsANewVersion()
    // (the game keeps it; tests script it).
    virtual bool IsANewVersion();
    // CalendarSaveManager.DeleteCalendarProgress(); here: deletes "PlayerCalendar" and saves the store.
    virtual void DeleteCalendarProgress();
    // The experiment user property; here: logged only.
    virtual void SetExperimentId(const std::string& id);
};

class RemoteConfigManager : public LoadableSingleton<RemoteConfigManager> {
public:
    static constexpr const char* LOCAL_JSON_FILENAME = "Data/RemoteConfigDefaults";
    static constexpr const char* EXPERIMENT_ID_KEY = "experiment_id";
    // A normal start accepts fetched values up to six hours old.
    static constexpr double kCacheExpirySeconds = 6 * 60 * 60;

    void OnDestroy() override;

    // The loader's start: see the three paths in the source.
    void StartLoading(bool allDependenciesReady) override;

    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    // True when the current storage is the local one (false while there is none).
    bool IsLocalData() const;
    void SetExperimentId();

    // The result of the last application of a storage.
    const RemoteConfigLoadData::Result& LastLoad() const { return lastLoad_; }
    const IRemoteConfigDataStorage* DataStorage() const { return _dataStorage.get(); }

private:
    void StartFetch(double cacheExpirySeconds);
    void ContinueRemoteFetch(const platform::RemoteConfigTask& task);
    engine::Routine ActivateRemoteAsync();
    void LoadStorage();

    std::shared_ptr<IRemoteConfigDataStorage> _dataStorage;
    std::shared_ptr<platform::RemoteConfigTask> fetch_;
    RemoteConfigLoadData::Result lastLoad_;
    // Shared with the fetch's continuation, which may end after this manager is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
