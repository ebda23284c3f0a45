#include "liveops/UIShowOfferController.h"

#include "battle/UIController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/OfferPacksManager.h"
#include "map/UIMapController.h"
#include "progression/StoreServices.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using C = ConfigPrefsController;

namespace {
std::shared_ptr<OfferPackDefinition> Pack(int index) {
    if (index < 0 || index >= static_cast<int>(C::offerPacks.size())) return nullptr;
    return C::offerPacks[static_cast<size_t>(index)];
}
} // namespace

void UIShowOfferController::Initialize(int typeOfOffer) {
    currentOfferIndex = typeOfOffer;
    UpdateView();
    UnhideButton(typeOfOffer);
}

void UIShowOfferController::UpdateView() {
    if (headerImage && currentOfferIndex >= 0 && currentOfferIndex < static_cast<int>(headerSprites.size()))
        headerImage->sprite = headerSprites[static_cast<size_t>(currentOfferIndex)];
    if (auto pack = Pack(currentOfferIndex); pack && offerNameText)
        offerNameText->text =
            engine::Numbers::ToUpper(engine::Localization::Get("STORE/" + engine::Numbers::ToLower(pack->Name())));
}

void UIShowOfferController::UnhideButton(int typeOfOffer) {
    currentOfferIndex = typeOfOffer;
    _isShowingPopup = true;
    UpdateView();
    gameObject()->SetActive(true);
}

void UIShowOfferController::HideButton() {
    _isShowingPopup = false;
    gameObject()->SetActive(false);
}

void UIShowOfferController::OpenOffer() {
    OfferPacksManager::WavesBetweenOffersCounter(C::offerPackInterval);
    if (auto* ui = store::Find<UIController>()) ui->ButtonPressStore(4);
    else if (auto* map = store::Find<UIMapController>()) map->ButtonPressStore(4);
    const auto pack = Pack(currentOfferIndex);
    OfferPackPopupOpenedAnalyticEvent::Instance()->Send(PlayerSaveController::playerWave(), pack ? pack->IapName() : "");
    PlayerSaveController::openOffer(true);
}

void UIShowOfferController::Close() {
    OfferPacksManager::WavesBetweenOffersCounter(C::offerPackInterval);
    HideButton();
    if (auto* manager = store::Find<OfferPacksManager>()) manager->_isShowing = false;
}
