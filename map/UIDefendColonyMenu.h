#pragma once
// The colony defence dialog: the attacking faction, the colony's stars, the
// gem reward and the difficulty by stars. Defend starts the battle behind the
// loading screen; Close returns to the map. A colony with 3 stars opens the
// defended variant, which shows no battle values and offers no battle.
#include <array>
#include <string>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"

class CityIcon;
class UIMapController;
class SfxUIController;
class MusicController;

class UIDefendColonyMenu : public UIMenu {
public:
    // Set in the template: the defended variant (3 stars).
    bool isConquered = false;
    engine::Ref<engine::Image> imageFaction;
    engine::Ref<engine::Image> imageStars;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Text> textDifficulty;
    std::array<std::string, 5> spriteFaction{};   // factions 1..5
    std::array<std::string, 4> spriteStar{};      // 0..3 stars

    engine::Ref<UIMapController> uiMapController;
    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<MusicController> musicController;
    engine::Ref<UILayersController> uiLayersController;
    engine::Ref<UIManager> uIManager;
    engine::Ref<CityIcon> cityIcon;
    UILayer layer;

    // The difficulty text key for a colony's stars ("" for 3).
    static const char* DifficultyKey(int stars);

    void Initialize(CityIcon* cityIcon_, UIMapController* uiMapController_, SfxUIController* sfxUIController_);
    void ButtonDefend();
    void ButtonClose();

    void Start() override;
    void Update() override;
};
