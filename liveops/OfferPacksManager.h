#pragma once
// Decides when the sliding offer pop-up shows on the main scene and on the map,
// and which pack it advertises. Disabled packs are never advertised, and with
// no other pack to advertise there is no pop-up.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class UIShowOfferController;

class OfferPacksManager : public engine::Component {
public:
    static constexpr const char* WAVES_BETWEEN_OFFERS_KEY = "waves_offer";
    static constexpr const char* kStarterBoughtKey = "hasBoughtStarterPack";
    static constexpr const char* kPopupTemplate = "Canvas/CanvasShowOffer";

    engine::Ref<engine::GameObject> offerPopup;
    engine::Ref<UIShowOfferController> _offerUI;
    bool _isShowing = false;
    // The index of the advertised pack; -1 when none can be.
    int _offerToShow = 0;

    void Awake() override;
    void OnDestroy() override;

    bool IsShowing() const { return _isShowing; }
    static int WavesBetweenOffersCounter();
    static void WavesBetweenOffersCounter(int value);

    // Every condition of the pop-up, in order; the first that fails names itself.
    bool CanShowOffer(std::string* why = nullptr);
    void TryShowOffer();
    void ShowOffer();
    void HidePopup();
    void UnhidePopup();
    void DestroyPopup();
    void SetOfferToShow();
    int GetPopupOffer();
    static bool TimeRetrieved();

private:
    // A uniform index among the enabled packs after the starter one; -1 when none.
    static int DrawOtherPack();
};
