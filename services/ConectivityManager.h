#pragma once
// Start-up manager that answers "is the internet reachable?": it pings the
// probe address (a setting, through the platform stand-in) and finishes loading
// available when the ping answers within `_timeout` seconds of game time.
// Started again by the retry controller after loading; each start gets its
// own full time-out.
#include <memory>

#include "framework/LoadableSingleton.h"
#include "platform/Reachability.h"

class ConectivityManager : public LoadableSingleton<ConectivityManager> {
public:
    std::shared_ptr<platform::PingOperation> ping;
    float _elapsedTime = 0.0f;
    bool _doingPing = false;
    float _timeout = 10.0f;

    void StartLoading(bool allDependenciesReady) override;
    void LateUpdate() override;
};
