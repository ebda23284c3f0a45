#pragma once
// The world map's display and the owner of its base layer: gold and gem
// balances, the completion bar, the mode banner and switch, the region
// buttons, the hero and mercenary badges, the store, inventory and back
// buttons, and the city handlers a tap on a city calls.
#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class CityIcon;
class MapController;
class TutorialController;
class Touch_Map;
class SfxUIController;
class AchievementsController;
class MusicController;
class UILayersController;
class TarvelEngine;
class UIManager;
class UIWindowAttack;
class UIWindowUpgradeColony;

class UIMapController : public engine::Component {
public:
    // The display is in the Egypt region (for the run; the main display's map button clears it).
    static inline bool isInEgypt = false;
    static void ResetRegion() { isInEgypt = false; }

    static constexpr const char* kTutorialDefendModeKey = "tutorialDefendMode";
    static constexpr const char* kTutorialGoToEgyptKey = "tutorialGoToEgypt";
    static constexpr float kTransitionTime = 0.35f;

    // Set in the scene.
    engine::Ref<engine::Text> textMoney, textGems;
    engine::Ref<engine::GameObject> transformGems, buttonMoreGems, mapMenuButtons, mainMenu;
    engine::Ref<engine::Image> imageBarKovran;
    engine::Ref<engine::Text> textBarKovran;
    engine::Ref<engine::GameObject> transformBannerMode;
    engine::Ref<engine::Text> textBannerMode;
    std::array<std::string, 2> spriteBannerMode{};
    engine::Ref<engine::GameObject> buttonDefendColony, buttonAttackColony;
    engine::Ref<engine::Image> imageGlowDefendColony;
    engine::Ref<engine::GameObject> buttonGoToEgypt, buttonGoToDravik;
    engine::Ref<engine::Image> imageGlowGoToRegion;
    engine::Ref<engine::GameObject> IconUnlockEgypt;
    engine::Ref<engine::Image> imageTransition;
    engine::Ref<engine::GameObject> heroNotificationButton;
    engine::Ref<engine::Text> heroNotificationText;
    engine::Ref<engine::GameObject> mercenaryNotificationButton;
    engine::Ref<engine::Text> mercenaryNotificationText;
    engine::Ref<Touch_Map> touchMap;

    // Run time.
    int heroNotificationCount = 0;
    int mercenaryNotificationCount = 0;
    bool makingTransition = false;
    engine::Ref<engine::Image> imageBannerMode;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<MapController> mapController;
    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<AchievementsController> achievementsController;
    engine::Ref<MusicController> musicController;
    engine::Ref<UILayersController> uiLayersController;
    engine::Ref<TarvelEngine> tarvelEngine;
    engine::Ref<UIManager> uiManager;
    engine::Ref<UIWindowAttack> uiWindowAttack;
    engine::Ref<UIWindowUpgradeColony> uiWindowUpgradeColony;

    // Refreshes other windows call.
    void UpdateTopStats();
    void UpdateUIGems(bool isAddingNew);
    void UpdateNotifications();
    void SetKovranCompleted();
    void SetMapMode();
    void UpdateRegionChangeButtons();
    void ShowOffer();
    void HideOffer();
    void CheckAchievements();

    // Buttons.
    void ButtonPressStore(int menuIndexOpen);
    void ButtonPressInventory();
    void ButtonHeroNotification();
    void ButtonMercenaryNotification();
    void ButtonDefendColonyMode();
    void ButtonGoToOtherRegion();
    void ButtonMainMenu();
    void ButtonCloseMenu();

    // City handlers (a tap on a city).
    void ButtonCityUpgrade(CityIcon* cityIcon);
    void ButtonCityAttack();
    void ButtonCityDefend(CityIcon* cityIcon);
    // One crystal animation per gem paid.
    void GiveCrystals(int amount);

    void CheckUnlockedCharacter();
    bool AnyHeroUnlocked() const;
    bool HasConqueredAnEgyptianCity() const;
    void ShowVictories(bool isAddingVictory);
    void UpdateIconUnlockEgypt();
    void UpdateGoToEgyptButtonGlow();
    void AnimationTransitionStart();
    void AnimationTransitionFinish();
    // Colonies counted up to the number that unlocks the defence mode.
    static int CountColonies();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool OnBaseLayerAndIdle() const;
    void Click(int sfx);
    void PulseGlow(engine::Image* glow);
    static void StopGlow(engine::Image* glow);
};
