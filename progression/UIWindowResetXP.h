#pragma once
// The confirm window of the skill tree's reset: every spent skill point back
// for a gem price that grows with the general's level (half a gem a level, at
// most ten levels, whole gems only).
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class UIGeneralTechnology;

class UIWindowResetXP : public engine::Component {
public:
    engine::Ref<engine::Button> buttonReset;
    engine::Ref<engine::Text> textPrice;
    int priceForReset = 0;
    engine::Ref<UIGeneralTechnology> uiGeneralTechnology;
    engine::Ref<UILayersController> uiLayersController;
    UILayer layer;

    // The price for the general level stored under "playerLevel" (0 when absent).
    static int PriceForReset();

    void Awake() override;
    void Update() override;

    void ButtonPressReset();
    void ButtonPressCancel();

private:
    void Close();
    bool closed_ = false;
};
