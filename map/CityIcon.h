#pragma once
// One city on the world map: its look by mode, level and stars, the press
// feedback, and the tap that stores a battle for it (an invasion of an enemy
// city, the defence of a colony) or opens a colony's upgrade window.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "state/CityData.h"
#include "state/GameEnums.h"

class UIMapController;
class TutorialController;
class Touch_Map;
class UILayersController;

class CityIcon : public engine::Component {
public:
    // Set in the scene.
    Faction cityFaction = Faction::Italian;
    int cityStrength = 1;
    std::vector<engine::Ref<CityIcon>> citiesConnected;
    std::array<std::string, 5> cityIcon{};         // colony sprite by level 0..4
    std::string cityIconDefenceColony;
    std::array<std::string, 4> cityIconStars{};    // badge for 0..3 stars
    engine::Ref<engine::Text> labelText;
    engine::Ref<engine::SpriteRenderer> labelRenderer;
    engine::Ref<engine::GameObject> objectPlus;
    engine::Ref<engine::SpriteRenderer> rendererStars;
    engine::Ref<engine::GameObject> transformPowerContainer;
    engine::Ref<engine::BoxCollider> collider;
    engine::Ref<engine::SpriteRenderer> renderer;

    // Run time.
    int cityIndex = -1;
    MapMode settedMapMode = MapMode::DefendColony;
    bool isConquered = false;
    bool isVisible = false;
    engine::Ref<UIMapController> uiMapController;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<Touch_Map> touchMap;
    engine::Ref<UILayersController> uiLayersController;

    static constexpr float kConqueredScale = 0.5f;
    static constexpr float kEnemyScale = 0.2f;

    void Initialize(int index);
    void SetStatus(bool visible, MapMode mapMode);
    void UpdateIcon();
    std::shared_ptr<const CityData> GetCityData() const;
    // A UI raycast at the pointer hits something.
    bool IsPointerOverUIObject() const;

    // Pointer reactions, sent by the map's touch routing.
    void OnPointerPressed();
    void OnPointerLeft();
    void OnTap();

    float RestingScale() const { return isConquered ? kConqueredScale : kEnemyScale; }
    // The current label text ("" without a label).
    std::string LabelText() const;

    void Start() override;

private:
    void LookUpServices();
    void TweenScale(float to);
    void TapDefendColony();
    void TapInvasion();
};
