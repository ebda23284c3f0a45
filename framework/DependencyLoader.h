#pragma once
// Starts the start-up managers strictly one after another in the order of
// `_loadables`, tells each whether the managers it depends on are ready, keeps
// the percentage the loading screen shows, and raises OnLoaderFinished once the
// last one has reported.
//
// A manager that never reports (its platform call never completes) would stop
// the start for good; the loader waits `_managerTimeout` seconds of real time
// for each one, then logs it as an error and goes on as if it had failed. The
// managers listed in `_waitsForPlayer` (the privacy consent) are waited for as
// long as the player takes.
//
// Reports that arrive on another thread are handed to the main thread first.
#include <string>
#include <thread>
#include <vector>

#include "engine/Delegate.h"
#include "engine/Ref.h"
#include "framework/ILoadable.h"
#include "framework/Singleton.h"

class DependencyLoader : public Singleton<DependencyLoader> {
public:
    static constexpr float kDefaultManagerTimeout = 15.0f;

    // Editor-set: the managers in the order in which they are started.
    std::vector<engine::Ref<ILoadable>> _loadables;
    // Managers exempt from the time-out.
    std::vector<engine::Ref<ILoadable>> _waitsForPlayer;
    float _managerTimeout = kDefaultManagerTimeout;

    int _currentIndex = -1;
    engine::Ref<ILoadable> _currentLoadable;
    float _percentageLoaded = 0.0f;
    bool _isProcessing = false;

    // Raised once the last manager has reported; never cleared.
    static inline engine::Event<> OnLoaderFinished;

    float PercentageLoaded() const { return _percentageLoaded; }
    bool IsFinished() const { return finished_; }
    // Ids of the managers the loader stopped waiting for, in order.
    const std::vector<std::string>& TimedOut() const { return timedOut_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Forgets the finished callbacks (tests).
    static void ResetStatics() { OnLoaderFinished.Clear(); }

private:
    void LoadNextLoadable();
    void OnLoadableFinished(int index, ILoadable* loadable);
    void Advance(int index);
    bool AllDependenciesReady(const ILoadable& loadable) const;
    bool WaitsForPlayer(const ILoadable* loadable) const;

    std::thread::id mainThread_;
    engine::Delegate<void(std::string)> currentHandler_;
    double startedAt_ = 0;
    bool finished_ = false;
    std::vector<std::string> timedOut_;
};
