#pragma once
// The window that lists what a bought offer pack contained.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class UICanvasClaimPurchase : public engine::Component {
public:
    engine::Ref<engine::Text> titleText;
    std::vector<engine::Ref<engine::Text>> itemTexts;   // one row per item, "amount key"
    UILayer layer;

    void Initialize(const std::string& offerIAP);
    void Update() override;
    void ButtonClose();
};
