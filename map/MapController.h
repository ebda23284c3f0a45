#pragma once
// The world map's driver: it builds the city icons, applies the fog of war
// (conquered cities and their links are shown; colony-defence mode shows only
// the colonies), routes touches on the icons, shows the map interstitial,
// pays a won colony defence and drives the map's tutorial steps.
//
// The main scene hands results over through the two victory flags; the mode
// and the flags live for the whole run.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

class CityIcon;
class UIMapController;
class TutorialController;
class AchievementsController;
class TarvelEngine;
class TimeController;

class MapController : public engine::Component {
public:
    static inline MapMode mapMode = MapMode::Invasion;
    // Set by a won invasion; the map opens its victories window and clears it.
    static inline bool ComingFromInvasionVictory = false;
    // Set by a won colony defence; the map pays the colony's gems and clears it.
    static inline bool ComingFromDefenceVictory = false;

    static void ResetStaticState() {
        mapMode = MapMode::Invasion;
        ComingFromInvasionVictory = false;
        ComingFromDefenceVictory = false;
    }

    // Set in the scene: entry i is city i.
    std::vector<engine::Ref<CityIcon>> citiesArray;
    engine::Ref<UIMapController> uiMapController;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<AchievementsController> achievementsController;
    engine::Ref<TarvelEngine> tarvelEngine;
    engine::Ref<TimeController> timeController;

    void InitializeMap();
    void UpdateMapStatus(bool isTutorial);
    void ChangeMapMode();
    void TryShowInterstitial();
    void WonDefenceColony();

    CityIcon* City(int index) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Pulse(int city, float scale);
    // Pointer routing onto the icons' colliders (the first finger only).
    void RouteWorldTouches();
    CityIcon* IconUnder(engine::Vec2 screenPoint) const;
    engine::Ref<CityIcon> pressedIcon_;
    bool pressedLeft_ = false;
};
