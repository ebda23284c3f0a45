#pragma once
// The ballista ammunition window: raises the level of the Big and the Small
// bolts with gold (levels 1 to 100, shared by every tower) and chooses the type
// one tower slot fires. A fresh window is made for each opening; it closes on
// the back key or a tap outside its panels, whatever layer is on top.
#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "state/GameEnums.h"

class UIController;
class SfxUIController;
class UpgradesController;
class TutorialController;

class UIBallistaMenu : public engine::Component {
public:
    static constexpr int kSlots = 6;
    static constexpr int kMaxLevel = 100;

    engine::Ref<engine::RectTransform> transformMainWindow;
    engine::Ref<engine::RectTransform> transformPanelBigAmmo;
    engine::Ref<engine::RectTransform> transformPanelSmallAmmo;
    engine::Ref<engine::Text> upgradeTowerTextSmallLvl, upgradeTowerTextBigLvl;
    engine::Ref<engine::Text> upgradeTowerTextSmallDamageOld, upgradeTowerTextSmallDamageNew;
    engine::Ref<engine::Text> upgradeTowerTextBigDamageOld, upgradeTowerTextBigDamageNew;
    engine::Ref<engine::Text> upgradeTowerTextSmallPrice, upgradeTowerTextBigPrice;
    engine::Ref<engine::Button> upgradeTowerButtonBigSelect, upgradeTowerButtonSmallSelect;
    engine::Ref<engine::Button> upgradeTowerButtonBigLvl, upgradeTowerButtonSmallLvl;
    // 0 marks Big as the slot's choice, 1 Small.
    std::vector<engine::Ref<engine::GameObject>> imageBannerSelected;

    int _lastTowerIndexSelected = 0;
    int lastTowerIndexSelected() const { return _lastTowerIndexSelected; }
    int towerSlotSelected = 0;
    bool wasTouchMoved = false;
    UILayer layer;

    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<UpgradesController> upgradesController;
    engine::Ref<UIController> uiController;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<UILayersController> uiLayersController;

    // The bolt damage a level shows, with the general's ballista skill and the
    // arena-event bonus.
    static float AmmoDamage(TowerAmmoType type, int level);
    // The gold price of the next level; empty at the maximum.
    static std::optional<int> NextPrice(TowerAmmoType type, int level);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Initialize(int towerSlotSelected_, UIController* uiController_, SfxUIController* sfxUIController_,
                    UpgradesController* upgradesController_);
    void UpdateUIUpgradeTowerAmmo(int towerIndex);

    void ButtonPressUpgradeTowerAmmoSelect(int _towerAmmo);
    void ButtonPressUpgradeBallistaAmmoBig();
    void ButtonPressUpgradeBallistaAmmoSmall();
    void ButtonClose();

private:
    void RaiseLevel(TowerAmmoType type);
    bool closed_ = false;
};
