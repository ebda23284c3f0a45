/*
 * Decides at start-up whether loading may go on, from one stored integer. With no acceptance
 * stored, loading stays open until ChangeAcceptance(true) arrives from the agreement window. The
 * consent events go through PrivacyHooks, whose default bodies here only write a log line.
 */
#include "services/PrivacyManager.h"

#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"

namespace {
void Unsent(const char* name) { LogHelper::Log(std::string("analytics event ") + name + " (no analytics installed)"); }
} // namespace

void PrivacyHooks::GdprRequest() { Unsent("gdprRequest"); }
void PrivacyHooks::FirstLoading() { Unsent("firstLoadingComplete"); }
void PrivacyHooks::GdprAccepted() { Unsent("gdprAccepted"); }

std::string PrivacyManager::WEB_PRIVACY_POLICY_EN() { return platform::Settings::GetString("privacy.policyUrl"); }
std::string PrivacyManager::WEB_PRIVACY_POLICY_ES() { return platform::Settings::GetString("privacy.policyUrlEs"); }
std::string PrivacyManager::WEB_PRIVACY_POLICY_JP() { return platform::Settings::GetString("privacy.policyUrlJp"); }

// A missing key and a stored value other than 1 both count as not accepted.
bool PrivacyManager::SavedAcceptance() {
    auto v = engine::PlayerPrefs::Store().TryGetInt(KEY_ACCEPTANCE);
    return v && *v == 1;
}

void PrivacyManager::SavedAcceptance(bool accepted) { engine::PlayerPrefs::SetInt(KEY_ACCEPTANCE, accepted ? 1 : 0); }

void PrivacyManager::StartLoading(bool) {
    if (SavedAcceptance()) {
        FinishedLoading(true);
        return;
    }
    Invoke("ShowAgreement", [this] { ShowAgreement(); }, kAgreementDelay);
}

void PrivacyManager::ShowAgreement() {
    if (!engine::Resources::Instantiate(kAgreementTemplate))
        LogHelper::LogError(std::string("the agreement window \"") + kAgreementTemplate + "\" is missing");
    PrivacyHooks::Get().GdprRequest();
}

void PrivacyManager::ChangeAcceptance(bool acceptance) {
    if (acceptance) {
        // Read before the new value is stored below; afterwards it would be true on each
        // acceptance. An acceptance that follows a stored refusal sends FirstLoading again.
        if (!SavedAcceptance()) PrivacyHooks::Get().FirstLoading();
        PrivacyHooks::Get().GdprAccepted();
    }
    SavedAcceptance(acceptance);
    // Written out at once because a revocation quits the application right after this call.
    engine::PlayerPrefs::Save();
    // A refusal leaves loading unfinished, so the start keeps waiting.
    if (acceptance) FinishedLoading(true);
}

void PrivacyManager::ShowPrivacyPolicy() {
    // By the table in use, or by the chosen code while that language has no table yet.
    const std::string table = engine::Localization::CurrentTable();
    const std::string code = engine::Localization::CurrentLanguage();
    std::string address = (table == "Spanish" || code == "es")    ? WEB_PRIVACY_POLICY_ES()
                          : (table == "Japanese" || code == "ja") ? WEB_PRIVACY_POLICY_JP()
                                                                  : WEB_PRIVACY_POLICY_EN();
    // An unset Spanish or Japanese page falls back to the English one; only when that is empty too
    // does nothing open.
    if (address.empty()) address = WEB_PRIVACY_POLICY_EN();
    if (address.empty()) {
        LogHelper::LogWarning("no privacy policy address is set");
        return;
    }
    platform::DeviceInfo::OpenURL(address);
}
