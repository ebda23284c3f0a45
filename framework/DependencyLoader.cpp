/*
 * Walks the list with one manager in progress at a time. LoadNextLoadable starts a manager; its
 * report, an exception, an empty entry or the time-out in Update then leads to Advance, which
 * starts the next. _currentIndex and _isProcessing identify the wait in progress, so the first
 * ending counts and later ones are ignored. Awake records the thread on which all of this must
 * run.
 */
#include "framework/DependencyLoader.h"

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "engine/Numbers.h"
#include "framework/LogHelper.h"

void DependencyLoader::Awake() {
    mainThread_ = std::this_thread::get_id();
    engine::DontDestroyOnLoad(gameObject());
}

void DependencyLoader::Start() {
    if (_loadables.empty()) return;   // nothing to load: the finished callback never comes
    _percentageLoaded = 0.0f;
    _isProcessing = false;
    LoadNextLoadable();
}

void DependencyLoader::LoadNextLoadable() {
    if (_isProcessing || finished_) return;
    // Starts from -1, so the first call picks entry 0.
    ++_currentIndex;
    if (_currentIndex >= static_cast<int>(_loadables.size())) {
        finished_ = true;
        _currentLoadable = nullptr;
        LogHelper::Log("every start-up manager has reported");
        OnLoaderFinished.Invoke();
        return;
    }
    // Set before StartLoading, because a manager may report inside that call; the next manager is
    // then started before the call returns.
    _isProcessing = true;
    const int index = _currentIndex;
    ILoadable* loadable = _loadables[static_cast<size_t>(index)].get();
    _currentLoadable = loadable;
    if (!loadable) {
        // A listed manager that is gone counts as failed.
        LogHelper::LogError("start-up manager " + std::to_string(index) + " is missing; going on without it");
        Advance(index);
        return;
    }
    const bool ready = AllDependenciesReady(*loadable);
    startedAt_ = engine::Time::realtimeSinceStartupAsDouble();
    currentHandler_ = engine::Delegate<void(std::string)>::Owned(
        this, [this, index, loadable](std::string) { OnLoadableFinished(index, loadable); });
    loadable->OnFinishedLoading.Add(currentHandler_);
    LogHelper::Log(loadable->Id + " starts loading" + (ready ? "" : " (dependencies not ready)"));
    try {
        loadable->StartLoading(ready);
    } catch (const std::exception& e) {
        LogHelper::LogError(loadable->Id + " failed to start loading: " + e.what());
        // If the manager reported before throwing, the loader has already moved on, and advancing
        // again would skip a manager.
        if (_currentIndex == index && _isProcessing) {
            loadable->OnFinishedLoading.Remove(currentHandler_);
            Advance(index);
        }
    }
}

void DependencyLoader::OnLoadableFinished(int index, ILoadable* loadable) {
    if (std::this_thread::get_id() != mainThread_) {
        engine::Ref<DependencyLoader> self(this);
        // References rather than raw pointers, so a report is dropped if either object is
        // destroyed before the queue runs.
        engine::Ref<ILoadable> source(loadable);
        engine::MainThreadQueue::Post([self, index, source] {
            if (self && source) self->OnLoadableFinished(index, source.get());
        });
        return;
    }
    if (index != _currentIndex || !_isProcessing) return;   // a late or second report
    // The report ends every subscription of this loading, not only the loader's.
    loadable->OnFinishedLoading.Clear();
    Advance(index);
}

void DependencyLoader::Advance(int index) {
    // Counts finished entries, failed ones included: after index 1 of 4 it is 50.
    _percentageLoaded = static_cast<float>(index + 1) * 100.0f / static_cast<float>(_loadables.size());
    _isProcessing = false;
    LoadNextLoadable();
}

// Measures real time, so a frozen game still times out.
void DependencyLoader::Update() {
    if (!_isProcessing || finished_) return;
    ILoadable* loadable = _currentLoadable.get();
    if (loadable && WaitsForPlayer(loadable)) return;
    const double waited = engine::Time::realtimeSinceStartupAsDouble() - startedAt_;
    if (waited < _managerTimeout) return;
    const std::string id = loadable ? loadable->Id : std::to_string(_currentIndex);
    LogHelper::LogError(id + " did not report within " + engine::Numbers::Float(_managerTimeout) +
                        " s; going on without it");
    timedOut_.push_back(id);
    // Only the loader's own handler goes; other subscribers can still hear a late report.
    if (loadable) loadable->OnFinishedLoading.Remove(currentHandler_);
    Advance(_currentIndex);
}

// An empty reference counts as not ready; a manager without dependencies is ready.
bool DependencyLoader::AllDependenciesReady(const ILoadable& loadable) const {
    for (const auto& dependency : loadable.myDependencies)
        if (!dependency || !dependency->IsLoaded || !dependency->IsAvailable) return false;
    return true;
}

bool DependencyLoader::WaitsForPlayer(const ILoadable* loadable) const {
    for (const auto& w : _waitsForPlayer)
        if (w.get() == loadable) return true;
    return false;
}
