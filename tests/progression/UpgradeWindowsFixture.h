/*
 * Builds the world that the upgrade window tests run in, and takes it down again. SetUp works in a
 * fixed order: static state is reset, templates are registered, the game is created, and then
 * analytics, save data, the UI services and the tutorial are put into it. Events travel from the
 * AnalyticsManager through two recording platforms into one vector on the fixture, which tests
 * read by event name. The remaining helpers look objects up by name and answer with plain values,
 * so a test can state what a window shows without walking its hierarchy.
 */
#pragma once
// A headless home screen for the upgrade windows: the framework's services
// (layer stack over a base layer, window manager, interface sounds), the
// windows' templates, a fresh player loaded from an empty store, a tutorial
// in the registry, and analytics caught on both platforms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "content/FrameworkTemplates.h"
#include "content/GameHooks.h"
#include "content/UpgradeWindows.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AnalyticsManager.h"
#include "state/AudioPrefsController.h"
#include "state/BalancePrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

namespace test {

// One send as a platform received it. `names` and `values` run in parallel: values[i] belongs to
// names[i].
struct SentEvent {
    AnalyticPlatforms platform;
    std::string name;
    std::vector<std::string> names;
    std::vector<std::string> values;

    std::string Param(const std::string& key) const {
        for (size_t i = 0; i < names.size() && i < values.size(); ++i)
            if (names[i] == key) return values[i];
        return "<none>";
    }
};

// Reduces the three SendEvent forms to one SentEvent shape. The sink is borrowed, not owned, so it
// has to outlive the platform; here it is a member of the fixture.
class RecordingPlatform : public IAnalyticPlatform {
public:
    RecordingPlatform(AnalyticPlatforms id, std::vector<SentEvent>* sink) : id_(id), sink_(sink) {}
    AnalyticPlatforms Identifier() const override { return id_; }
    void SendEvent(const std::string& eventName) override { sink_->push_back({id_, eventName, {}, {}}); }
    void SendEvent(const std::string& eventName, const std::string& paramName, const std::string& value) override {
        sink_->push_back({id_, eventName, {paramName}, {value}});
    }
    // A null list is recorded as an empty one, so a record cannot tell the two apart.
    void SendEvent(const std::string& eventName, const std::vector<std::string>* paramNames,
                   const std::vector<std::string>* values) override {
        sink_->push_back({id_, eventName, paramNames ? *paramNames : std::vector<std::string>{},
                          values ? *values : std::vector<std::string>{}});
    }

private:
    AnalyticPlatforms id_;
    std::vector<SentEvent>* sink_;
};

// Statics live as long as the process, so without this a test would start from what the previous
// one left behind. It runs at both ends of each test. The balance values are reset first and
// initialised after that.
inline void ResetUpgradeStatics() {
    PlayerSaveController::ResetStaticState();
    ConfigPrefsController::ResetToDefaults();
    BalancePrefsController::ResetToDefaults();
    BalancePrefsController::Initialize();
    EnemyPrefsController::ResetStaticState();
    MainController::ResetStaticState();
    TarvelInjector::ResetForTests();
    TarvelEventHandler::ResetForTests();
    AnalyticsManager::ResetForTests();
    AudioPrefsController::ResetToDefaults();
    TutorialController::forceTutorialDone = false;
    engine::Localization::Reset();
    engine::Resources::ClearTemplates();
}

class UpgradeWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        ResetUpgradeStatics();
        content::RegisterFrameworkTemplates();
        content::RegisterUpgradeWindowTemplates();
        game = std::make_unique<HeadlessGame>();
        ui = std::make_unique<UiDriver>(*game);

        engine::GameObject* analyticsHolder = engine::GameObject::Create("AnalyticsManager");
        auto* analytics = analyticsHolder->AddComponent<AnalyticsManager>();
        // Both platforms write to the same vector, so an event addressed to both leaves two
        // records that differ only in `platform`.
        analytics->analyticPlatforms = {std::make_shared<RecordingPlatform>(AnalyticPlatforms::DEFAULT, &events),
                                        std::make_shared<RecordingPlatform>(AnalyticPlatforms::LEGACY, &events)};
        content::InstallAnalyticsHooks();

        // Needs the game created above, whose store it reads. Sound is switched on after the load,
        // so that the load cannot overwrite the setting.
        PlayerSaveController::LoadInitial(false);
        PlayerSaveController::isSfx = true;

        layers = engine::Resources::Instantiate(content::kLayersControllerTemplate)->GetComponent<UILayersController>();
        sfx = engine::Resources::Instantiate(content::kSfxUIControllerTemplate)->GetComponent<SfxUIController>();
        // Makes this very instance the one found by code that asks the injector for the sound
        // controller.
        TarvelInjector::the().SetObject<SfxUIController>(sfx);
        windows = engine::Resources::Instantiate(content::kUIManagerTemplate)->GetComponent<UIManager>();
        base = engine::GameObject::Create("BaseDisplay");
        layers->SetBaseLayer(base);
        tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
        TarvelInjector::the().SetObject<TutorialController>(tutorial);

        // The callback holds a raw `this`, so it may be raised only while this fixture is alive.
        TarvelEventHandler::onUpgradeUnit.AddCallback(engine::Delegate<void()>([this] { ++unitUpgrades; }));
        game->Step();
        // Drops what the setup and the first frame sent, so a test counts its own events from
        // zero.
        events.clear();
    }

    // The display's registry entry goes while the display still exists, and the driver goes before
    // the game it was built on. The statics come last, once no game object is left to write to
    // them.
    void TearDown() override {
        if (display) TarvelInjector::the().RemoveObject<UIController>(false);
        display = nullptr;
        ui.reset();
        game.reset();
        ResetUpgradeStatics();
    }

    // Marks steps 0 .. step-1 done, so `step` is the tutorial's current one.
    static void SetTutorialStep(int step) {
        // Writes all the flags, so a test can also move backwards. SetTutorialStep(2) sets entries
        // 0 and 1 and clears the rest; 0 clears them all, and kTutorialSteps or more sets them
        // all.
        for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i)
            PlayerSaveController::tutorialSteps[static_cast<size_t>(i)] = i < step;
    }

    // Returns copies in the order they were sent. They stay valid when later sends make `events`
    // grow.
    std::vector<SentEvent> EventsNamed(const std::string& name) const {
        std::vector<SentEvent> out;
        for (const auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }

    // The home display, for the tests that read what a window calls on it: only the ammunition buttons and a
    // highlighted element, which closing an upgrade window clears. It stays asleep (none of its screens exist here)
    // and is found in the registry as the running scene's display is.
    UIController* RegisterDisplay() {
        engine::GameObject* go = engine::GameObject::Create("HomeDisplay");
        // Has to come before AddComponent: on an active object the display would wake up and look
        // for its screens.
        go->SetActive(false);
        display = go->AddComponent<UIController>();
        // The loop variable is a reference, so each slot of the display itself is filled, not a
        // copy.
        for (auto& button : display->buttonUpgradeTower) button = AmmoButton(go);
        for (auto& button : display->buttonUpgradeCatapult) button = AmmoButton(go);
        highlight = engine::GameObject::Create("Highlight");
        // Starts out active, so its being switched off later is the sign that DisplayTookBack
        // looks for.
        display->_previousHighlightedElement = highlight;
        TarvelInjector::the().SetObject<UIController>(display);
        return display;
    }
    static engine::Button* AmmoButton(engine::GameObject* parent) {
        engine::GameObject* go = engine::GameObject::Create("AmmoButton");
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    // True once an upgrade window handed back to the display.
    bool DisplayTookBack() const { return highlight && !highlight->activeSelf(); }

    // What was really saved, as opposed to the static fields of PlayerSaveController, which may be
    // ahead of it.
    engine::KeyValueStore& store() { return game->store(); }
    engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
    template <class T>
    T* FindComponent(const std::string& name) {
        // A missing object and a missing component both give null, and the helpers below build on
        // that.
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // TextOf("Price") without such a text gives "<missing Price>", so the failure message names
    // the object.
    std::string TextOf(const std::string& name) {
        auto* text = FindComponent<engine::Text>(name);
        return text ? text->text : "<missing " + name + ">";
    }
    // Also false when the button does not exist. A test expecting false should therefore make sure
    // elsewhere that the window is open.
    bool Interactable(const std::string& name) {
        auto* button = FindComponent<engine::Button>(name);
        return button && button->interactable;
    }
    // Looks at the whole chain of parents: an object that is switched on under a hidden window
    // counts as inactive.
    bool Active(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }

    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<UiDriver> ui;
    // This pointer and the raw ones below only observe. The objects belong to the game and are
    // gone once TearDown resets it.
    UILayersController* layers = nullptr;
    SfxUIController* sfx = nullptr;
    UIManager* windows = nullptr;
    engine::GameObject* base = nullptr;
    TutorialController* tutorial = nullptr;
    std::vector<SentEvent> events;
    // Null unless a test calls RegisterDisplay, and TearDown reads it to know whether there is an
    // entry to remove.
    UIController* display = nullptr;
    engine::GameObject* highlight = nullptr;
    int unitUpgrades = 0;
};

} // namespace test
