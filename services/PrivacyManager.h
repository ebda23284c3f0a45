#pragma once
// Start-up manager that holds the player's acceptance of the privacy terms.
// The start does not go past it until the player has accepted once: with a
// stored acceptance it finishes at once; without one the agreement window
// opens 2 s later and loading waits (with no time-out) for the player.
#include <string>

#include "framework/HookSlot.h"
#include "framework/LoadableSingleton.h"

// The consent analytics events (installed by content/GameHooks.cpp). Without
// them each is only logged.
class PrivacyHooks : public HookSlot<PrivacyHooks> {
public:
    virtual ~PrivacyHooks() = default;
    virtual void GdprRequest();    // the agreement was shown
    virtual void FirstLoading();   // the first acceptance
    virtual void GdprAccepted();   // every acceptance
};

class PrivacyManager : public LoadableSingleton<PrivacyManager> {
public:
    static constexpr const char* KEY_ACCEPTANCE = "tarvelEnginePrivacyAccept";
    static constexpr const char* kAgreementTemplate = "CanvasPrivacy";
    static constexpr const char* kPostTemplate = "CanvasPrivacyPost";
    static constexpr float kAgreementDelay = 2.0f;

    // The policy pages are settings: "privacy.policyUrl", "privacy.policyUrlEs",
    // "privacy.policyUrlJp".
    static std::string WEB_PRIVACY_POLICY_EN();
    static std::string WEB_PRIVACY_POLICY_ES();
    static std::string WEB_PRIVACY_POLICY_JP();

    static bool SavedAcceptance();
    static void SavedAcceptance(bool accepted);

    void StartLoading(bool allDependenciesReady) override;
    void ChangeAcceptance(bool acceptance);
    void ShowPrivacyPolicy();
    void ShowAgreement();
};

// Stands for another platform's tracking-consent request; does nothing here.
class ApptrackingTransparency : public engine::Component {};
