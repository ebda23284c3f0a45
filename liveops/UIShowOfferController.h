#pragma once
// The sliding offer pop-up: it advertises one pack and opens the store on the
// offer-pack tab; its close button waits the configured waves.
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class UIShowOfferController : public engine::Component {
public:
    engine::Ref<engine::RectTransform> mainTransform;
    // Hidden sits a whole panel width (360) past the left edge, so no part of it shows while it waits.
    engine::Vec2 positionShown{10, -237.3f}, positionHidden{-380, -237.3f};
    engine::Ref<engine::Text> offerNameText;
    engine::Ref<engine::Image> headerImage;
    std::vector<std::string> headerSprites;
    int currentOfferIndex = 0;
    bool _isShowingPopup = false;
    bool IsShowingPopup() const { return _isShowingPopup; }

    void Awake() override;
    void Initialize(int typeOfOffer);
    void UnhideButton(int typeOfOffer);
    void HideButton();
    void OpenOffer();
    void Close();
    void UpdateView();
};
