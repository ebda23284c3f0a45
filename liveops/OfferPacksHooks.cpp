#include "liveops/OfferPacksHooks.h"

#include "engine/GameObject.h"
#include "liveops/OfferPacksManager.h"
#include "liveops/PromotionController.h"
#include "progression/StoreServices.h"

OfferPacksManager* OfferPacksHooks::Manager() {
    if (auto* manager = store::Find<OfferPacksManager>()) return manager;
    return engine::GameObject::Create("OfferPacksManager")->AddComponent<OfferPacksManager>();
}

bool OfferPacksHooks::HasOfferPacksManager() { return Manager() != nullptr; }
void OfferPacksHooks::TryShowOfferPack() { Manager()->TryShowOffer(); }

void OfferPacksHooks::HideOfferPackPopup() {
    if (auto* manager = store::Find<OfferPacksManager>()) manager->HidePopup();
}

bool OfferPacksHooks::IsOfferPackShowing() {
    auto* manager = store::Find<OfferPacksManager>();
    return manager && manager->IsShowing();
}

void OfferPacksHooks::DecreaseWavesBetweenOffers() {
    OfferPacksManager::WavesBetweenOffersCounter(OfferPacksManager::WavesBetweenOffersCounter() - 1);
}

bool OfferPacksHooks::IsPromoActive() { return PromotionController::isPromoActive(); }
