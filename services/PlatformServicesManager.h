#pragma once
#include "framework/LoadableSingleton.h"

// Start-up manager that asks the platform whether its services app (needed
// for game-services sign-in) is installed and usable.
class PlatformServicesManager : public LoadableSingleton<PlatformServicesManager> {
public:
    void StartLoading(bool allDependenciesReady) override;
    // The platform's answer code 0 means available.
    static bool IsPlatformServicesAvailable();
};
