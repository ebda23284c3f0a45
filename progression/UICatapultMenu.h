#pragma once
// The catapult ammunition window, the ballista window's twin for the two
// catapult slots. It is the window manager's reused Catapult window, so it keeps
// the layout it had before the colony-defence screen trimmed it and puts it back
// on the other screens.
#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "state/GameEnums.h"

class UIController;
class SfxUIController;
class UpgradesController;

class UICatapultMenu : public engine::Component {
public:
    static constexpr int kSlots = 2;
    static constexpr int kMaxLevel = 100;

    engine::Ref<engine::RectTransform> transformMainWindow;
    engine::Ref<engine::RectTransform> transformPanelBigAmmo;
    engine::Ref<engine::RectTransform> transformPanelSmallAmmo;
    engine::Ref<engine::Text> upgradeCatapultTextSmallLvl, upgradeCatapultTextBigLvl;
    engine::Ref<engine::Text> upgradeCatapultTextSmallDamageOld, upgradeCatapultTextSmallDamageNew;
    engine::Ref<engine::Text> upgradeCatapultTextBigDamageOld, upgradeCatapultTextBigDamageNew;
    engine::Ref<engine::Text> upgradeCatapultTextSmallPrice, upgradeCatapultTextBigPrice;
    engine::Ref<engine::Button> upgradeCatapultButtonBigSelect, upgradeCatapultButtonSmallSelect;
    engine::Ref<engine::Button> upgradeCatapultButtonBigLvl, upgradeCatapultButtonSmallLvl;
    std::vector<engine::Ref<engine::GameObject>> imageBannerSelected;

    int lastCatapultIndexSelected = 0;
    int LastCatapultIndexSelected() const { return lastCatapultIndexSelected; }
    int catapultSlotSelected = 0;
    bool wasTouchMoved = false;
    UILayer layer;

    // The panels' layout as first seen on the colony-defence screen ((0, 0) until then).
    engine::Vec2 _bigAmmoDefaultAnchorMin{}, _bigAmmoDefaultAnchorMax{}, _bigAmmoDefaultPosition{};
    engine::Vec2 _smallAmmoDefaultAnchorMin{}, _smallAmmoDefaultAnchorMax{}, _smallAmmoDefaultPosition{};
    engine::Vec2 _mainWindefaultOffsetMax{};
    // Set with the record (a panel anchored at (0, 0) records zeros).
    bool _defaultLayoutRecorded = false;

    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<UpgradesController> upgradesController;
    engine::Ref<UIController> uiController;
    engine::Ref<UILayersController> uiLayersController;

    static float AmmoDamage(CatapultAmmoType type, int level);
    static std::optional<int> NextPrice(CatapultAmmoType type, int level);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize(int catapultSlotSelected_, UIController* uiController_, SfxUIController* sfxUIController_,
                    UpgradesController* upgradesController_);
    void UpdateUIUpgradeCatapultAmmo(int catapultIndex);

    void ButtonPressUpgradeCatapultAmmoSelect(int _catapultAmmo);
    void ButtonPressUpgradeCatapultAmmoBig();
    void ButtonPressUpgradeCatapultAmmoSmall();
    void ButtonClose();

private:
    void RaiseLevel(CatapultAmmoType type);
    void RecordDefaultLayout();
    void RestoreDefaultLayout();
};
