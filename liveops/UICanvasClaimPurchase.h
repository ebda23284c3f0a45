#pragma once
// The window that lists what a bought offer pack contained: one row per item,
// with its picture, its amount and its name.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class OfferPackItemDefinition;

class UIPurchaseItem : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> amount, itemName;
    std::vector<std::string> iconNames, iconItems;

    void Initialize(const OfferPackItemDefinition& item);
};

class UICanvasClaimPurchase : public engine::Component {
public:
    static constexpr const char* kItemTemplate = "Store/ClaimPurchaseItem";

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> header;
    std::vector<engine::Color> headers;   // the header's colour by pack index
    std::string ClaimItemTemplate = kItemTemplate;
    engine::Ref<engine::GameObject> ItemsParent;
    UILayer layer;

    void Initialize(const std::string& offerIAP);
    void Update() override;
    void ButtonClose();
};
