#pragma once
// The base of every start-up manager: the loader starts it once with
// StartLoading and it reports the end of its loading through FinishedLoading,
// at once or from a later callback.
//
// Subclasses that override OnEnable (or, for LoadableSingleton, Awake) call the
// base version first: OnEnable takes the manager's Id from its object's name.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Ref.h"

namespace BriselSDK {

class ILoadable : public engine::Component {
public:
    ILoadable() = default;

    // The manager finished loading and reported success.
    bool IsAvailable = false;
    // The name of the manager's object, taken each time the component is enabled.
    std::string Id;
    // Ids of managers it depends on (the id-based loader only).
    std::vector<std::string> Dependencies;
    // Raised with Id when the manager reports the end of its loading.
    engine::Event<std::string> OnFinishedLoading;
    // Managers to start after this one (the id-based loader only).
    std::vector<engine::Ref<ILoadable>> Triggers;
    // Managers that must be loaded and available before this one is told that
    // its dependencies are ready.
    std::vector<engine::Ref<ILoadable>> myDependencies;
    bool IsLoading = false;
    // The manager reported the end of its loading, successful or not.
    bool IsLoaded = false;

    void OnEnable() override;
    virtual void StartLoading(bool allDependenciesReady) = 0;

protected:
    // Sets IsAvailable, then IsLoaded, then raises OnFinishedLoading with Id.
    void FinishedLoading(bool success);
};

} // namespace BriselSDK

using BriselSDK::ILoadable;
