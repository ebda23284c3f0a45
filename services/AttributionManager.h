#pragma once
// Start-up managers of the two attribution SDKs. Their keys are settings
// ("attribution.devKey", "attribution.appId", "secondaryAttribution.appToken").
#include <string>

#include "framework/LoadableSingleton.h"
#include "platform/Attribution.h"

class AttributionManager : public LoadableSingleton<AttributionManager>, public platform::IAttributionListener {
public:
    // Editor-set: receive conversion data.
    bool getConversionData = false;

    void StartLoading(bool allDependenciesReady) override;
    void OnDestroy() override;

    // The SDK's callbacks: only the store link does something.
    void onConversionDataSuccess(const std::string&) override {}
    void onConversionDataFail(const std::string&) override {}
    void onAppOpenAttribution(const std::string&) override {}
    void onAppOpenAttributionFailure(const std::string&) override {}
    void onInviteLinkGenerated(const std::string&) {}
    void onInviteLinkGeneratedFailure(const std::string&) {}
    // Opens the generated store link, if it is one the game may open (https or the store's own scheme).
    void onOpenStoreLinkGenerated(const std::string& link);
    static bool IsOpenableLink(const std::string& link);
};

class SecondaryAttributionManager : public LoadableSingleton<SecondaryAttributionManager> {
public:
    void StartLoading(bool allDependenciesReady) override;
};
