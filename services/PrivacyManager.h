#pragma once
// Start-up manager that holds the player's acceptance of the privacy terms.
// The start does not go past it until the player has accepted once: with a
// stored acceptance it finishes at once; without one the agreement window
// opens 2 s later and loading waits (with no time-out) for the player.
#include <functional>
#include <string>

#include "framework/LoadableSingleton.h"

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

    // The consent analytics events (filled in content/GameHooks.cpp).
    // Unset ones are only logged.
    struct Hooks {
        std::function<void()> gdprRequest;    // the agreement was shown
        std::function<void()> firstLoading;   // the first acceptance
        std::function<void()> gdprAccepted;   // every acceptance
    };
    static Hooks& hooks();

    static bool SavedAcceptance();
    static void SavedAcceptance(bool accepted);

    void StartLoading(bool allDependenciesReady) override;
    void ChangeAcceptance(bool acceptance);
    void ShowPrivacyPolicy();
    void ShowAgreement();
};

// Stands for another platform's tracking-consent request; does nothing here.
class ApptrackingTransparency : public engine::Component {};
