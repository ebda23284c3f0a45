#pragma once
// The first-run tutorial: 28 steps (0 to 27) over the main scene, the upgrade
// windows and the map. The screens and windows concerned ask for the current
// step and move the tutorial on themselves; entering a step shows its hint
// (a canvas made from "Canvas/Tutorial/CanvasTutorial_" + the step), hides or
// locks the buttons the player must not use yet, sets up the gold a purchase
// step needs, and makes one button glow.
//
// The state is the save model's tutorialSteps flags; the current step is the
// first flag not set. One controller lives in each scene that takes part (the
// main scene and the map), registered under its type.
//
// Button and glow references are filled by the scene's content; any left unset
// is looked up by name in the scene (the button's handler name, or the field's
// own name), so a display built on its own still takes part.
#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"

class UIController;
class TimeController;
class UIUnitsUpgrade;
class UIGeneralTechnology;

class TutorialController : public engine::Component {
public:
    static constexpr int kSteps = 28;
    // The save model's "tutorial forced done" flag (a developer switch); kept
    // here until the save model carries it.
    static inline bool forceTutorialDone = false;
    // Starts the daily missions once the main scene loads after the tutorial
    // (MissionsManager::Initialize; filled in content/GameHooks.cpp).
    static inline std::function<void()> StartDailyMissions;

    // The greyed look of a locked button, and the restored one.
    static constexpr engine::Color kLockedColor{0.4f, 0.4f, 0.4f, 1.0f};
    static constexpr engine::Color kUnlockedColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The glow pulse: opaque white to this alpha and back, in real time.
    static constexpr float kGlowAlpha = 0.25f;
    static constexpr float kGlowPulse = 0.4f;
    static constexpr int kGlowCount = 13;
    // The glow ringed round a display button that has none of its own.
    static constexpr const char* kGlowTemplatePath = "Canvas/Tutorial/TutorialGlow";

    // -1 when the tutorial is forced done; else the first step not done, 28 when all are.
    static int CurrentStep();
    int GetActualIndex() const { return CurrentStep(); }
    // Enters a step (ignored when forced done or outside 0..27).
    void ActivateStep(int stepIndex);
    // Hides every glow (the windows' ones when the windows exist).
    void ClearGlow();
    // Shows the glow of that index and pulses it for ever; other indices do nothing.
    void SetGlow(int glowIndex);
    // The scene-loaded handler step 27 adds: on the next "MainScene" it removes
    // itself and starts the daily missions. Static, so it outlives the map
    // scene's controller that added it.
    static void EnableEvents(engine::Scene scene, engine::LoadSceneMode mode);

    // What the upgrade screen does after a wall (wall = true) or archer purchase:
    // at step 5 the second purchase moves on to step 6 and the first moves the
    // glow to the other button; at step 15 the wall reaching level 3 moves on to 16.
    void WallOrArchersUpgraded(bool wall);

    // The glow image of an index (null when it is missing or the index is unknown).
    engine::Image* GlowImage(int glowIndex);
    // Fills every reference still unset from the objects of the loaded scenes.
    void ResolveReferences();

    // The step most recently activated (-1 for none).
    int lastActivatedStep = -1;

    // --- template and scene references -------------------------------------------------
    std::string pathTutorials = "Canvas/Tutorial/CanvasTutorial_";

    engine::Ref<engine::GameObject> butttonGeneral, butttonTech, butttonMap, buttonEvents, butttonWave;
    engine::Ref<engine::GameObject> menuUpgrades;
    engine::Ref<engine::GameObject> buttonUpgradesWall, buttonUpgradesArcher, buttonUpgradesTowers,
        buttonUpgradesCatapults;
    engine::Ref<engine::Button> buttonButtonUpgradesWall, buttonButtonUpgradesArcher, buttonButtonUpgradesTower;
    engine::Ref<engine::Image> buttonImageUpgradesWall, buttonImageUpgradesArcher, buttonImageUpgradesTower;
    engine::Ref<engine::Button> buttonButtonUpgradesWave, buttonButtonGeneral, buttonButtonTech;
    engine::Ref<engine::Image> buttonImageTech;
    engine::Ref<engine::GameObject> buttonAmmoTower;
    engine::Ref<engine::GameObject> buttonBackMap;
    engine::Ref<engine::GameObject> buttonCancelAttackWindow;
    engine::Ref<engine::GameObject> pendingRewards;

    engine::Ref<engine::Image> glowUpgrade_nextWave, glowUpgrade_walls, glowUpgrade_archers, glowUpgrade_units,
        glowUpgrade_map, glowUpgrade_general, glowSpeed, glowSpawnMelee, glowTower;

    // The current step's hint, when the step keeps one.
    engine::Ref<engine::GameObject> objectTutorial;

    engine::Ref<UIController> uiController;
    engine::Ref<TimeController> timeController;
    engine::Ref<UIUnitsUpgrade> uiUnitsScript;
    engine::Ref<UIGeneralTechnology> uiGeneralScript;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Button visibility: -1 leaves a button as it is.
    struct Visibility {
        int general = -1, map = -1, events = -1, tech = -1, wave = -1, upgrades = -1, towersAndCatapults = -1;
    };
    void SetButtons(const Visibility& v);
    static void Mark(std::initializer_list<int> steps);
    engine::GameObject* ShowHint(int hintIndex);
    void ShowAndKeepHint(int hintIndex);
    void DestroyHint();
    void StopTweensAndResetScale(engine::GameObject* go, bool resetScale);
    void LockButton(engine::Button* button, engine::Image* image, bool locked);
    // Sets the gold (not adds): a purchase step gives exactly its price.
    void SetGold(float value);
    UIUnitsUpgrade* UnitsWindow();
    UIGeneralTechnology* GeneralWindow();
    TimeController* TimeService();
    UIController* Display();
};
