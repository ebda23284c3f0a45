#pragma once
// On the map, once: the second region is open (its gate city conquered) and the
// player has not yet seen the pop-up that says so.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/UILayersController.h"

class UIMapController;

class NewCivilizationUnlockedPromo : public engine::Component {
public:
    static constexpr const char* kPopupPath = "UI/UnlockedEgyptPopup";
    static constexpr const char* kSeenKey = "hasSeenUnlockEgyptPopup";
    static constexpr int kGateCity = 11;

    // Whether the pop-up is due: the tutorial done, the gate city conquered, not seen.
    static bool ShouldShow();
    void Start() override;
};

class UnlockedEgyptPopup : public engine::Component {
public:
    engine::Ref<UIMapController> uiMapController;
    engine::Ref<UILayersController> uiLayersController;
    UILayer layer;

    void Start() override;
    void Update() override;
    void OnClose();
    void ButtonGoToEgypt();

private:
    bool closed_ = false;
};
