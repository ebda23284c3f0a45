/*
 * Runs a two-page pop-up that holds its own layer on the UI stack from Start until it closes. The
 * back key walks the same path as the page handlers, first to page two and then to ClosePopup,
 * which records the seen key, gives the layer back and destroys the object.
 */
#include "liveops/WhatsNewEgypt.h"

#include "battle/SocialLinks.h"
#include "engine/PlayerPrefs.h"
#include "framework/TarvelInjector.h"

void WhatsNewEgypt::ShowPage(bool second) {
    onSecondPage_ = second;
    for (auto* go : {&FirstPageContainer, &TitlePageOne, &NextPageButton})
        if (*go) (*go)->SetActive(!second);
    for (auto* go : {&SecondPageContainer, &TitlePageTwo, &CloseButton})
        if (*go) (*go)->SetActive(second);
}

void WhatsNewEgypt::Start() {
    layers_ = TarvelInjector::the().InjectInstance<UILayersController>();
    if (UILayersController* layers = layers_.get()) layer = layers->AddLayer(gameObject(), false);
    ShowPage(false);
}

void WhatsNewEgypt::Update() {
    // The closed_ test comes first, so a pop-up that has already closed doesn't take a back key
    // press meant for another window.
    if (closed_ || !UILayersController::TakeBackKeyAnyLayer()) return;
    if (onSecondPage_)
        ClosePopup();
    else
        OnNextNews();
}

void WhatsNewEgypt::OnNextNews() { ShowPage(true); }

void WhatsNewEgypt::OnClose() { ClosePopup(); }

void WhatsNewEgypt::ClosePopup() {
    // Closing is a one-time act: a second call would give up the layer again.
    if (closed_) return;
    closed_ = true;
    if (!_playerSaveKey.empty()) engine::PlayerPrefs::SetInt(_playerSaveKey, 1);
    engine::PlayerPrefs::Save();
    if (UILayersController* layers = layers_.get()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

void WhatsNewEgypt::OnOpenInstagram() { SocialLinks::Open(SocialLinks::kInstagram); }
void WhatsNewEgypt::OnOpenFacebook() { SocialLinks::OpenFacebook(); }
void WhatsNewEgypt::OnOpenDiscord() { SocialLinks::Open(SocialLinks::kDiscord); }
void WhatsNewEgypt::OnOpenYoutube() { SocialLinks::Open(SocialLinks::kYoutube); }
