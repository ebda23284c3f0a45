#pragma once
// The bank window: the current and next level's factor, hourly income and
// capacity, the gem price of the next level (the first is free), and the
// switch for the "bank is full" notification.
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class BankController;
class SfxUIController;
class UIController;
class UpgradesController;

class UIBankMenu : public engine::Component {
public:
    static constexpr const char* keyBankNotification = "bankNotification";

    engine::Ref<engine::Text> textLevelActual, textLevelNext, textPercentageActual, textPercentageNext, textIncomeActual,
        textIncomeNext, textIncomeMaxActual, textIncomeMaxNext, textPrice, textFree;
    engine::Ref<engine::Image> imagePrice, imageGlowPrice;
    engine::Ref<engine::GameObject> objectTickNotification, areaNotification;
    engine::Ref<engine::Button> buttonUpgrade;
    engine::Ref<engine::RectTransform> mainTransform;

    engine::Ref<BankController> bankController;
    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<UIController> uiController;
    engine::Ref<UpgradesController> upgradesController;
    engine::Ref<UILayersController> uiLayersController;
    UILayer layer;
    bool wasTouchMoved = false;

    void Initialize(BankController* bank, UIController* ui, SfxUIController* sfx, UpgradesController* upgrades);
    void UpdateWindow();
    void ButtonUpgrade();
    void ButtonNotification();
    void ButtonClose();

    void Update() override;
    void OnDestroy() override;

private:
    void Play(int sound);
    bool open_ = false;
};
