/*
 * Passes the offer calls of the battle and the map on to the scene's offer manager, the stored
 * wave counter and the gems promotion. Asking for a manager or trying to show an offer creates one
 * when needed, while hiding and querying only look it up.
 */
#include "liveops/OfferPacksHooks.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "liveops/OfferPacksManager.h"
#include "liveops/PromotionController.h"
#include "liveops/PromotionUIController.h"
#include "progression/StoreServices.h"

OfferPacksManager* OfferPacksHooks::Manager() {
    // The manager registers itself in its Awake, which is how later calls find it here instead of
    // adding a second one.
    if (auto* manager = TarvelInjector::the().TryGet<OfferPacksManager>()) return manager;
    engine::GameObject* holder = engine::GameObject::Create("OfferPacksManager");
    // The main scene's promotion button and pop-up come with its offers.
    if (engine::SceneManager::GetActiveScene().name == "MainScene") holder->AddComponent<PromotionUIController>();
    return holder->AddComponent<OfferPacksManager>();
}

bool OfferPacksHooks::HasOfferPacksManager() { return Manager() != nullptr; }
void OfferPacksHooks::TryShowOfferPack() { Manager()->TryShowOffer(); }

void OfferPacksHooks::HideOfferPackPopup() {
    if (auto* manager = TarvelInjector::the().TryGet<OfferPacksManager>()) manager->HidePopup();
}

bool OfferPacksHooks::IsOfferPackShowing() {
    auto* manager = TarvelInjector::the().TryGet<OfferPacksManager>();
    return manager && manager->IsShowing();
}

void OfferPacksHooks::DecreaseWavesBetweenOffers() {
    // The count may drop below zero; the manager only tests whether it is above zero.
    OfferPacksManager::WavesBetweenOffersCounter(OfferPacksManager::WavesBetweenOffersCounter() - 1);
}

bool OfferPacksHooks::IsPromoActive() { return PromotionController::isPromoActive(); }
