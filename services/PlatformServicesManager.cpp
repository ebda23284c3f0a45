/*
 * Finishes loading at once, reporting as its result whether the platform's availability code is 0.
 */
#include "services/PlatformServicesManager.h"

#include "platform/DeviceInfo.h"

void PlatformServicesManager::StartLoading(bool) { FinishedLoading(IsPlatformServicesAvailable()); }

bool PlatformServicesManager::IsPlatformServicesAvailable() {
    return platform::DeviceInfo::PlatformServicesAvailabilityCode() == 0;
}
