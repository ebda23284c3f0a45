/*
 * Answers two consent questions, first from a value set by a test and otherwise from the settings,
 * and counts the forms shown.
 */
#include "platform/ConsentForm.h"

#include <mutex>

#include "platform/Settings.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    // Empty means no override: after SetCanRequestAds(false) the answer is false whatever the
    // settings say, and std::nullopt hands the question back to them.
    std::optional<bool> required, canRequest;
    int shown = 0;
};

State& S() {
    static State state;
    return state;
}

} // namespace

bool ConsentForm::CanRequestAds() {
    {
        std::lock_guard lock(S().mutex);
        if (S().canRequest) return *S().canRequest;
    }
    return Settings::GetBool("consent.canRequestAds", true);
}

bool ConsentForm::PrivacyOptionsRequired() {
    {
        std::lock_guard lock(S().mutex);
        if (S().required) return *S().required;
    }
    return Settings::GetBool("consent.privacyOptionsRequired", false);
}

void ConsentForm::ShowPrivacyOptionsForm(const std::function<void(const std::string& error)>& onDismissed) {
    {
        std::lock_guard lock(S().mutex);
        // Counted even without a callback. The lock ends before the callback runs, so that may
        // call FormsShown or show the form again.
        ++S().shown;
    }
    // The form reports its dismissal as an error of its own.
    if (onDismissed) onDismissed("privacy options form dismissed");
}

int ConsentForm::FormsShown() {
    std::lock_guard lock(S().mutex);
    return S().shown;
}

void ConsentForm::SetPrivacyOptionsRequired(std::optional<bool> required) {
    std::lock_guard lock(S().mutex);
    S().required = required;
}

void ConsentForm::SetCanRequestAds(std::optional<bool> can) {
    std::lock_guard lock(S().mutex);
    S().canRequest = can;
}

void ConsentForm::Reset() {
    std::lock_guard lock(S().mutex);
    S().required.reset();
    S().canRequest.reset();
    S().shown = 0;
}

} // namespace platform
