#pragma once
// Stand-in for the advertising SDK's consent module, as far as the privacy
// window and the crash keys use it: whether ads may be requested, whether the
// privacy-options form must be offered, and the form itself. Settings:
//
//   { "consent": { "canRequestAds": true, "privacyOptionsRequired": false } }
#include <functional>
#include <optional>
#include <string>

namespace platform {

class ConsentForm {
public:
    static bool CanRequestAds();
    static bool PrivacyOptionsRequired();
    // Shows the privacy-options form; `onDismissed` receives the form's error
    // text (empty when it closed without one). The stand-in closes it at once.
    static void ShowPrivacyOptionsForm(const std::function<void(const std::string& error)>& onDismissed);
    static int FormsShown();

    // --- scripting (tests) ---
    static void SetPrivacyOptionsRequired(std::optional<bool> required);
    static void SetCanRequestAds(std::optional<bool> can);
    static void Reset();
};

} // namespace platform
