/*
 * Turns the button presses of the privacy windows into calls on PrivacyManager and the platform's
 * consent form. Start looks up the layer stack, the sounds and the manager, each of which may be
 * absent, so they are tested before use. The back key and the accept button both end in
 * ButtonClose, which runs its steps once.
 */
#include "services/PrivacyUI.h"

#include "engine/Engine.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "platform/ConsentForm.h"
#include "services/PrivacyManager.h"

void PrivacyUI::Start() {
    layers_ = TarvelInjector::the().TryGet<UILayersController>();
    sfx_ = TarvelInjector::the().TryGet<SfxUIController>();
    privacy_ = PrivacyManager::Instance();
    UpdateConsentFormButton();
    // In the loader scene the layer stack may not exist yet: no layer, no back key.
    if (layers_) layer = layers_->AddLayer(gameObject(), false);
}

void PrivacyUI::Update() {
    if (closed_ || !layers_) return;
    if (layers_->TakeBackKey(layer)) ButtonClose();
}

void PrivacyUI::UpdateConsentFormButton() {
    if (UEEConsentFormButton) UEEConsentFormButton->SetActive(platform::ConsentForm::PrivacyOptionsRequired());
}

void PrivacyUI::Click() {
    if (sfx_) sfx_->PlaySound(SfxUI::ClickDefault);
}

void PrivacyUI::ButtonClose() {
    // CloseLastLayer names no layer, so a second pass could close one that belongs to another
    // window.
    if (closed_) return;
    closed_ = true;
    if (sfx_) sfx_->PlaySound(SfxUI::ClickClose);
    if (layers_ && layer.HasInstance()) layers_->CloseLastLayer();
    engine::Destroy(gameObject());
}

void PrivacyUI::ButtonAccept() {
    Click();
    if (privacy_) privacy_->ChangeAcceptance(true);
    else LogHelper::LogError("no privacy manager to record the acceptance");
    ButtonClose();
}

// Records nothing; it only opens the explanation over the window.
void PrivacyUI::ButtonDoNotAccept() {
    Click();
    if (windowInfo) windowInfo->SetActive(true);
}

// Only the first step of revoking; ButtonRevokeDefinitive stores the refusal.
void PrivacyUI::ButtonRevoke() { ButtonDoNotAccept(); }

void PrivacyUI::ButtonCloseInfo() {
    Click();
    if (windowInfo) windowInfo->SetActive(false);
}

void PrivacyUI::ShowPrivacy() {
    Click();
    if (privacy_) privacy_->ShowPrivacyPolicy();
}

void PrivacyUI::ButtonPressUEEPolicy() {
    // Captures nothing of the window, so it may run after the window is gone. An empty string
    // means no error.
    platform::ConsentForm::ShowPrivacyOptionsForm([](const std::string& error) {
        if (!error.empty()) LogHelper::LogWarning("privacy options form: " + error);
    });
    UpdateConsentFormButton();
}

void PrivacyUI::ButtonRevokeDefinitive() {
    Click();
    // Stored before quitting, so the next start shows the agreement again.
    if (privacy_) privacy_->ChangeAcceptance(false);
    if (auto* engine = engine::Engine::Current()) engine->Quit();
}
