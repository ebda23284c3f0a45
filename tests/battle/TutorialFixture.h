/*
 * Sets up a scene in which a TutorialController can run against a small display of plain buttons.
 * SetUp resets the static state, registers the templates, creates the UI manager and builds the
 * display. A test then chooses the current step with SetStep and calls MakeTutorial, in that
 * order, because the controller's Start runs inside that call. GlowOn and GlowsOn use the tutorial
 * pointer unchecked, so they need MakeTutorial first, while Part, Shown and KeptHint work without
 * it. Clicks on the buttons are collected in presses.
 */
#pragma once
// The first-run tutorial in a headless "MainScene": the main windows' services
// (layers, sounds, time, analytics), the tutorial's hints, the upgrade windows,
// and a stand-in home display whose buttons and glows carry the names the
// tutorial looks them up by.
#include <string>
#include <vector>

#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "battle/UIWindowTutorial.h"
#include "content/TutorialTemplates.h"
#include "content/UpgradeWindows.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "framework/UIManager.h"
#include "state/BalancePrefsController.h"
#include "tests/battle/MainWindowsFixture.h"

namespace tutorial_test {

class TutorialTest : public mainwindows_test::MainWindowsTest {
public:
    // The display's buttons by the names the tutorial finds them by.
    static constexpr const char* kGeneral = "ButtonPressUpgradeGeneral";
    static constexpr const char* kTech = "ButtonPressUpgradeUnits";
    static constexpr const char* kMap = "ButtonPressMap";
    static constexpr const char* kEvents = "buttonEvents";
    static constexpr const char* kWave = "ButtonPressNextWave";
    static constexpr const char* kMenu = "menuUpgrades";
    static constexpr const char* kWall = "ButtonPressUpgrade_0";
    static constexpr const char* kArchers = "ButtonPressUpgrade_1";
    static constexpr const char* kTowers = "ButtonPressUpgrade_2";
    static constexpr const char* kCatapults = "ButtonPressUpgrade_3";
    static constexpr const char* kAmmo = "ButtonPressUpgradeBallistaAmmo_0";

protected:

    void SetUp() override {
        // Assigned before the base SetUp so that the name is already in place while it runs.
        sceneName = "MainScene";
        MainWindowsTest::SetUp();
        // These statics outlive a test, so they are reset here as well as in TearDown and no test
        // depends on the one before it.
        TutorialController::forceTutorialDone = false;
        TutorialController::StartDailyMissions = nullptr;
        BalancePrefsController::ResetToDefaults();
        content::RegisterTutorialTemplates();
        content::RegisterUpgradeWindowTemplates();
        // The instantiated object is used unchecked, so its template has to be registered by now.
        windows = engine::Resources::Instantiate(content::kUIManagerTemplate)->GetComponent<UIManager>();
        BuildDisplay();
    }

    void TearDown() override {
        TutorialController::forceTutorialDone = false;
        TutorialController::StartDailyMissions = nullptr;
        // The scene event also outlives the test; a handler left on it would still be called for
        // scenes loaded by later tests.
        engine::SceneManager::sceneLoaded().Remove(
            engine::Event<engine::Scene, engine::LoadSceneMode>::Handler(&TutorialController::EnableEvents));
        MainWindowsTest::TearDown();
    }

    // Steps 0 .. step-1 done, the rest not, so `step` is the current one.
    static void SetStep(int step) {
        // SetStep(7) marks 0 to 6 done and clears 7 onwards, so flags left by an earlier call are
        // overwritten too. SetStep(0) clears them all.
        for (int i = 0; i < TutorialController::kSteps; ++i)
            PlayerSaveController::tutorialSteps[static_cast<size_t>(i)] = i < step;
    }

    // The controller on the driver's object; its Start runs in the next frame.
    TutorialController* MakeTutorial() {
        tutorial = engine::GameObject::Create("MainController")->AddComponent<TutorialController>();
        game->Step(1);
        return tutorial;
    }

    // A button with an image under the display, and a glow on it when named.
    engine::GameObject* Button(const std::string& name, engine::Transform* parent, engine::Vec2 at,
                               const char* glow = nullptr) {
        auto* rect = engine::RectTransform::Create(name, parent, {120, 80});
        rect->SetAnchoredPosition(at);
        rect->gameObject()->AddComponent<engine::Image>();
        auto* button = rect->gameObject()->AddComponent<engine::Button>();
        // The name is captured by value: callers pass string literals, so the parameter is a
        // temporary that is gone when a click arrives.
        button->onClick.Add(engine::Delegate<void()>([this, name] { presses.push_back(name); }));
        if (glow) {
            // The glow is larger than its button and lies over it, so it must not take raycasts or
            // it would catch the taps. It starts disabled, which makes GlowOn false until
            // something enables it.
            auto* g = engine::RectTransform::Create(glow, rect->transform(), {140, 100});
            auto* image = g->gameObject()->AddComponent<engine::Image>();
            image->raycastTarget = false;
            image->SetEnabled(false);
        }
        return rect->gameObject();
    }

    void BuildDisplay() {
        display = engine::GameObject::Create("CanvasBattleDisplay", base->transform());
        display->AddComponent<engine::Canvas>();
        engine::RectTransform::Of(display);
        engine::Transform* d = display->transform();
        Button(kGeneral, d, {-800, 400}, "glowUpgrade_general");
        Button(kTech, d, {-650, 400}, "glowUpgrade_units");
        Button(kMap, d, {-500, 400}, "glowUpgrade_map");
        Button(kEvents, d, {-350, 400});
        Button(kWave, d, {800, -400}, "glowUpgrade_nextWave");
        Button("ButtonPressSpeed", d, {650, -400}, "glowSpeed");
        Button("ButtonPressSpawnDefenceMeelee", d, {-800, -400}, "glowSpawnMelee");
        Button(kAmmo, d, {0, 0}, "glowTower");
        auto* menu = engine::RectTransform::Create(kMenu, d, {800, 120});
        menu->SetAnchoredPosition({0, -400});
        // Positions from here on are relative to the menu, and hiding the menu makes Shown false
        // for these four buttons as well.
        Button(kWall, menu->transform(), {-300, 0}, "glowUpgrade_walls");
        Button(kArchers, menu->transform(), {-100, 0}, "glowUpgrade_archers");
        Button(kTowers, menu->transform(), {100, 0});
        Button(kCatapults, menu->transform(), {300, 0});
    }

    // An object of the display (inactive ones too).
    engine::GameObject* Part(const std::string& name) {
        // Objects already being destroyed are skipped, so a replaced object does not hide its
        // successor of the same name.
        for (engine::GameObject* go : game->engine().Objects())
            if (go && go->name == name && !go->IsDestroying()) return go;
        return nullptr;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* go = Part(name);
        // False for a missing object as well as a hidden one; use Part to tell them apart.
        return go && go->activeInHierarchy();
    }
    // A glow is on when its image draws.
    bool GlowOn(int index) {
        engine::Image* image = tutorial->GlowImage(index);
        return image && image->enabled() && image->gameObject()->activeInHierarchy();
    }
    std::vector<int> GlowsOn() {
        std::vector<int> on;
        // Indices come out in ascending order, so glows 0 and 3 give {0, 3} and can be compared
        // with a literal.
        for (int i = 0; i < TutorialController::kGlowCount; ++i)
            if (GlowOn(i)) on.push_back(i);
        return on;
    }
    std::string KeptHint() const {
        // An empty name means either no controller yet or no hint kept.
        engine::GameObject* go = tutorial ? tutorial->objectTutorial.get() : nullptr;
        return go ? go->name : "";
    }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        int n = 0;
        for (const auto& s : names) n += s == name;
        return n;
    }

    // Plain pointers to scene objects, not owned here; tutorial stays null until MakeTutorial.
    UIManager* windows = nullptr;
    engine::GameObject* display = nullptr;
    TutorialController* tutorial = nullptr;
    std::vector<std::string> presses;
};

} // namespace tutorial_test
