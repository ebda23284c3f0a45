/*
 * Gives map tests a known starting point and hands them the live objects of the scene. SetUp
 * clears the static state, creates the game, registers templates, brings up the services and
 * writes a fresh save; a test then adjusts that save and calls OpenMap. OpenMap may be called
 * repeatedly, and each call looks up the map, its windows and the layers controller again.
 */
#pragma once
// The world map on a headless game: the persistent services the loader scene
// would have made, a save with the first-run tutorial done and only the home
// city held, and "MapScene" loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "content/FrameworkTemplates.h"
#include "content/GameHooks.h"
#include "content/MapScene.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/GameTimeFreeze.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"
#include "map/CityIcon.h"
#include "map/MapController.h"
#include "battle/BattleHooks.h"
#include "map/Touch_Map.h"
#include "map/UIIncomeColonies.h"
#include "map/UIMapController.h"
#include "map/UIWindowAttack.h"
#include "map/UIWindowUpgradeColony.h"
#include "platform/Analytics.h"
#include "services/AnalyticsManager.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

namespace map_test {

using PSC = PlayerSaveController;

// This state is static and outlives a test's game, so it is cleared both before and after a test.
// A new static that the map depends on needs its reset here, or results start to depend on test
// order.
inline void ResetMapStatics() {
    TarvelInjector::ResetForTests();
    GameTimeFreeze::ResetForTests();
    ConfigPrefsController::ResetToDefaults();
    PlayerSaveController::ResetStaticState();
    EnemyPrefsController::ResetStaticState();
    MainController::ResetStaticState();
    MapController::ResetStaticState();
    UIMapController::ResetRegion();
    Touch_Map::ResetCameraPosition();
    BattleHooks::ResetForTests();
    TarvelEventHandler::ResetForTests();
    BattleHooks::ResetForTests();
    AnalyticsManager::ResetForTests();
    platform::Analytics::Reset();
    TutorialController::forceTutorialDone = false;
    engine::Resources::ClearTemplates();
}

// A fresh player: the home city held with its 3 stars.
inline void FreshSave(bool tutorialDone = true) {
    PSC::InstallConfigReader();
    PSC::CitiesConquered[0] = true;
    PSC::CitiesStars[0] = 3;
    for (int i = 0; i < PSC::kTutorialSteps; ++i) {
        // Each step is written to the static array and to the stored preferences, so the two agree
        // at the start.
        PSC::tutorialSteps[static_cast<size_t>(i)] = tutorialDone;
        engine::PlayerPrefs::SetInt("tutorialStep_" + std::to_string(i), tutorialDone ? 1 : 0);
    }
}

// Tutorial steps before `step` done, the rest not.
inline void TutorialAt(int step) {
    // Only the static array changes; the stored preferences keep what FreshSave wrote. With step
    // 25, steps 0 to 24 are done and 25 is the first open one.
    for (int i = 0; i < PSC::kTutorialSteps; ++i) PSC::tutorialSteps[static_cast<size_t>(i)] = i < step;
}

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Log echo is switched on by the mere presence of the ECHO environment variable, whatever
        // its value.
        engine::Log::SetEcho(getenv("ECHO") != nullptr);
        ResetMapStatics();
        game = std::make_unique<test::HeadlessGame>();
        ui = std::make_unique<test::UiDriver>(*game);
        // A fixed seed makes random draws repeat from run to run.
        engine::Random::SeedAll(5);
        content::RegisterFrameworkTemplates();
        content::RegisterMapScene();
        // The loader scene's persistent services.
        for (const char* path : {content::kLayersControllerTemplate, content::kUIManagerTemplate,
                                 content::kSfxUIControllerTemplate, content::kMusicControllerTemplate}) {
            engine::GameObject* service = engine::Resources::Instantiate(path);
            // Marked to survive scene loads, since OpenMap loads a scene and the map expects these
            // services to be there already.
            engine::DontDestroyOnLoad(service);
        }
        engine::GameObject* analytics = engine::GameObject::Create("AnalyticsManager");
        engine::DontDestroyOnLoad(analytics);
        analytics->AddComponent<AnalyticsManager>()->StartLoading(true);
        content::InstallAnalyticsHooks();
        FreshSave();
    }

    void TearDown() override {
        // The driver was built on the game, so it goes first; the statics are reset once no scene
        // object is left to use them.
        ui.reset();
        game.reset();
        engine::SceneManager::ClearRegistry();
        ResetMapStatics();
    }

    // Loading replaces the previous scene's objects, so pointers taken before this call must not
    // be used after it. The two frames let the new scene start up before the lookups. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void OpenMap() {
        game->LoadScene("MapScene");
        game->Step(2);
        map = engine::FindObjectOfType<MapController>();
        ASSERT_NE(map, nullptr);
        display = map->GetComponent<UIMapController>();
        attack = engine::FindObjectOfType<UIWindowAttack>();
        upgrade = engine::FindObjectOfType<UIWindowUpgradeColony>();
        layers = TarvelInjector::the().InjectInstance<UILayersController>();
    }

    CityIcon* City(int i) const { return map->City(i); }
    bool Visible(int i) const { return City(i)->gameObject()->activeSelf(); }
    // Returns null when the window has not been instantiated. A window that is found may still be
    // inactive, so callers check activeSelf as well.
    engine::GameObject* Window(Window w) const {
        auto* manager = TarvelInjector::the().InjectInstance<UIManager>();
        auto it = manager->instantiatedWindows.find(w);
        return it == manager->instantiatedWindows.end() ? nullptr : it->second.get();
    }

    std::unique_ptr<test::HeadlessGame> game;
    std::unique_ptr<test::UiDriver> ui;
    // Borrowed pointers into the running game, null until the first OpenMap and not to be deleted
    // by a test.
    MapController* map = nullptr;
    UIMapController* display = nullptr;
    UIWindowAttack* attack = nullptr;
    UIWindowUpgradeColony* upgrade = nullptr;
    UILayersController* layers = nullptr;
};

} // namespace map_test
