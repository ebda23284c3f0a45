#pragma once
// What the battle and the map ask of the offer packs and the gems promotion.
// Filled by the live-operations offers subsystem.
#include "framework/HookSlot.h"

class OfferHooks : public HookSlot<OfferHooks> {
public:
    virtual ~OfferHooks() = default;
    virtual bool HasOfferPacksManager() { return false; }
    virtual void TryShowOfferPack() {}
    virtual void HideOfferPackPopup() {}
    virtual bool IsOfferPackShowing() { return false; }
    // Waves until the next pack may show; falls by one per home wave.
    virtual void DecreaseWavesBetweenOffers() {}
    virtual bool IsPromoActive() { return false; }
};
