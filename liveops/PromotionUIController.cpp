/*
 * Puts the gems promotion on screen: a button, a pop-up shown once for a promotion, and the store
 * panel with its promotion amounts. PromotionUIController creates the button and the pop-up from
 * templates chosen by the promotion's id. The pop-up builds on the button's countdown and adds a
 * window layer, which it closes when it leaves. The store panel keeps a countdown of its own.
 */
#include "liveops/PromotionUIController.h"

#include "battle/UIController.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "liveops/PromotionController.h"
#include "map/UIMapController.h"
#include "progression/StoreServices.h"

std::string PromotionUIController::TemplatePath(const std::string& suffix) {
    const std::string id = PromotionController::GetPromoID();
    const std::string own = "GemsPromotions/" + id + "/" + id + suffix;
    // An id "spring" with suffix "PopUp" gives "GemsPromotions/spring/springPopUp". Without that
    // template the default path is returned unchecked, so callers test it with HasTemplate.
    if (id != "0" && engine::Resources::HasTemplate(own)) return own;
    return std::string("GemsPromotions/") + kDefaultId + "/" + kDefaultId + suffix;
}

void PromotionUIController::Start() {
    // Asked only here, so a promotion that begins after Start gets no button from this object.
    if (!PromotionController::isPromoActive()) return;
    // The button belongs on the home screen's own promotion canvas, shown only on that screen.
    if (!buttonOfferPosition)
        if (auto* ui = TarvelInjector::the().TryGet<UIController>()) buttonOfferPosition = ui->canvasPromotionUIController.get();
    const std::string button = TemplatePath("ButtonOffer");
    if (!buttonOfferPosition || !engine::Resources::HasTemplate(button) ||
        !engine::Resources::Instantiate(button, buttonOfferPosition->transform()))
        LogHelper::Log("The offer button was not instantiated");
    if (!PromotionController::ShouldShowPopup()) return;
    const std::string popup = TemplatePath("PopUp");
    if (!engine::Resources::HasTemplate(popup)) return;
    engine::Resources::Instantiate(popup, popUpOfferPosition ? popUpOfferPosition->transform() : transform());
    // Marked only after the pop-up was instantiated; a missing template returns earlier and leaves
    // the pop-up due for a later start.
    PromotionController::MarkPopupShown();
}

void PromoButtonController::Start() {
    counter = 60;
    if (text) text->text = PromotionController::GetRemainingFormatTime();
}

void PromoButtonController::Update() {
    // The counter only paces the refresh, about once a minute. The text comes from the server
    // clock, so time lost at each reset does not add up.
    counter -= engine::Time::deltaTime();
    if (counter >= 0) return;
    counter = 60;
    if (text) text->text = PromotionController::GetRemainingFormatTime();
}

void PromoButtonController::OpenStore() {
    // The battle's UI is asked first and the map's only without it. The sound plays even when
    // neither is found.
    if (auto* ui = TarvelInjector::the().TryGet<UIController>()) ui->ButtonPressStore(0);
    else if (auto* map = TarvelInjector::the().TryGet<UIMapController>()) map->ButtonPressStore(0);
    store::Sound(SfxUI::ClickDefault);
}

void PromoPopUpController::Start() {
    PromoButtonController::Start();
    // The layer is kept because both the back key test and Leave need it.
    if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layer = layers->AddLayer(gameObject(), false);
}

void PromoPopUpController::Update() {
    PromoButtonController::Update();
    auto* layers = TarvelInjector::the().TryGet<UILayersController>();
    if (layers && layers->TakeBackKey(layer)) Close();
}

void PromoPopUpController::Leave() {
    // Leave plays no sound itself, so each way out plays its own: the close click from Close, the
    // default click from OpenStore.
    if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layers->CloseOwnLayer(layer);
    gameObject()->SetActive(false);
}

// The pop-up leaves first, so the store's layer hides the home screen and not the pop-up.
void PromoPopUpController::OpenStore() {
    Leave();
    PromoButtonController::OpenStore();
}

void PromoPopUpController::Close() {
    store::Sound(SfxUI::ClickClose);
    Leave();
}

void PromoUIStoreIAPs::Initialize() {
    counter = 60;
    UIStoreIAPs::Initialize();
    UpdateTimer();
}

void PromoUIStoreIAPs::UpdatePanel() {
    // The base panel is filled first, then the promotion amounts are written to their own labels.
    UIStoreIAPs::UpdatePanel();
    const std::vector<int> promo = PromotionController::GetPromoGemsAmount();
    for (size_t i = 0; i < textPromoRewardIAP.size(); ++i)
        if (auto* t = textPromoRewardIAP[i].get()) t->text = i < promo.size() ? engine::Numbers::Grouped(promo[i]) : "";
}

void PromoUIStoreIAPs::Update() {
    counter -= engine::Time::deltaTime();
    if (counter > 0) return;
    counter = 60;
    // Only the time text is refreshed here; the amounts change only through UpdatePanel.
    UpdateTimer();
}

void PromoUIStoreIAPs::UpdateTimer() {
    if (textPromoTimeLeft)
        textPromoTimeLeft->text =
            engine::Localization::Get("PROMO/christmas_store_header") + ": " + PromotionController::GetRemainingFormatTime();
}
