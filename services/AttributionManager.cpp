/*
 * Configures the primary SDK from settings and starts it, hands the secondary one to the
 * main-thread queue, and reports both managers loaded without waiting for an SDK answer. A store
 * link the primary SDK generates is opened only after it passes the link check.
 */
#include "services/AttributionManager.h"

#include "engine/MainThreadQueue.h"
#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"

void AttributionManager::StartLoading(bool) {
    platform::Attribution::SetIsDebug(false);
    platform::Attribution::InitSDK(platform::Settings::GetString("attribution.devKey"),
                                   platform::Settings::GetString("attribution.appId"),
                                   getConversionData ? this : nullptr);
    platform::Attribution::StartSDK();
    FinishedLoading(true);
}

// Unregisters the listener that InitSDK was given, so the SDK keeps no pointer to a destroyed
// manager.
void AttributionManager::OnDestroy() { platform::Attribution::ClearListener(this); }

bool AttributionManager::IsOpenableLink(const std::string& link) {
    const std::string lower = engine::Numbers::ToLower(link);
    return (lower.rfind("https://", 0) == 0 && lower.size() > 8) || lower.rfind("market://", 0) == 0;
}

void AttributionManager::onOpenStoreLinkGenerated(const std::string& link) {
    if (!IsOpenableLink(link)) {
        LogHelper::LogWarning("the attribution SDK generated a link that is not https; it is not opened");
        return;
    }
    platform::DeviceInfo::OpenURL(link);
}

void SecondaryAttributionManager::StartLoading(bool) {
    const std::string token = platform::Settings::GetString("secondaryAttribution.appToken");
    const std::string environment = platform::Settings::GetString("secondaryAttribution.environment", "production");
    engine::MainThreadQueue::Post([token, environment] { platform::SecondaryAttribution::Initialize(token, environment); });
    FinishedLoading(true);
}
