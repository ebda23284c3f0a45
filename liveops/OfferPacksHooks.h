#pragma once
// The offer packs and the gems promotion as the battle and the map reach them.
// The scene's offer manager is made on first use, so every scene that asks has one.
#include "battle/hooks/OfferHooks.h"

class OfferPacksManager;

class OfferPacksHooks : public OfferHooks {
public:
    bool HasOfferPacksManager() override;
    void TryShowOfferPack() override;
    void HideOfferPackPopup() override;
    bool IsOfferPackShowing() override;
    void DecreaseWavesBetweenOffers() override;
    bool IsPromoActive() override;

    // The active scene's manager, made when there is none.
    static OfferPacksManager* Manager();
};
