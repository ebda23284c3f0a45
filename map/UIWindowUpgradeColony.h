#pragma once
// The colony upgrade window: a colony's level and income now and after the
// next upgrade, sold for gold up to the fifth level (level 4).
#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class CityIcon;
class UIMapController;
class SfxUIController;
class UIIncomeColonies;

class UIWindowUpgradeColony : public engine::Component {
public:
    static constexpr int kMaxLevel = 4;

    engine::Ref<engine::GameObject> windowObject;
    engine::Ref<engine::Text> textLevelOld, textLevelNew, textIncomeOld, textIncomeNew, textCost;
    engine::Ref<engine::Image> imageCityOld, imageCityNew;
    engine::Ref<engine::Button> buttonUpgrade;
    std::array<std::string, 5> spriteCity{};
    engine::Ref<UIIncomeColonies> uiIncomeColonies;
    engine::Ref<CityIcon> cityIcon;
    int upgradeCost = -1;
    UILayer layer;
    engine::Ref<UIMapController> uiMapController;
    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<UILayersController> uiLayersController;

    // (base[L] + multiplier[L] x (ci + 1)) / 5 x (L + 2), truncated; -1 at level 4.
    static int UpgradePrice(int costIndex, int level);
    static int CostIndexOf(int city);

    bool windowOpen() const { return windowObject && windowObject->activeInHierarchy(); }
    void OpenWindow();
    void UpdateWindow(bool updateCityIcon);
    void ButtonUpgradeCity();
    void CloseWindow();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
