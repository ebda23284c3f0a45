/*
 * Carries one pending request, a scene name and a key, into a later scene and opens the matching
 * window there. Subscribing stores the pair and hooks the scene-loaded event; the handler ignores
 * other scenes, schedules the openers for the key after short delays and then unhooks itself. The
 * openers look up the managers they need only when they run, and skip the steps whose manager is
 * not found.
 */
#include "framework/SceneParameters.h"

#include "battle/MainController.h"
#include "battle/hooks/ArenaHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"

void SceneParameters::SubscribeToSceneChange(const std::string& sceneName, const std::string& parameter) {
    _sceneToListen = sceneName;
    _paramenter = parameter;
    // A second subscription before the scene loads replaces the first rather than acting twice.
    if (!listening_) engine::SceneManager::sceneLoaded().Add(engine::Bind(this, &SceneParameters::OnSceneLoaded));
    listening_ = true;
}

// The event outlives this object, so the handler must be unhooked before it would be called on a
// destroyed one.
void SceneParameters::OnDestroy() { StopListening(); }

void SceneParameters::StopListening() {
    if (!listening_) return;
    engine::SceneManager::sceneLoaded().Remove(engine::Bind(this, &SceneParameters::OnSceneLoaded));
    listening_ = false;
}

void SceneParameters::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    // Loading some other scene in between leaves the subscription waiting.
    if (scene.name != _sceneToListen) return;
    if (_paramenter == OPEN_HEROES_KEY) {
        Invoke("OpenHeroesWindow", [this] { OpenHeroesWindow(); }, 0.1f);
    } else if (_paramenter == OPEN_EVENTS_KEY) {
        Invoke("OpenArenaWindow", [this] { OpenArenaWindow(); }, 0.1f);
    } else if (_paramenter == OPEN_EVENTS_REWARD_KEY) {
        Invoke("OpenArenaWindow", [this] { OpenArenaWindow(); }, 0.1f);
        // Scheduled 0.4 s behind the arena window, which opens at 0.1 s.
        Invoke("OpenRewardPopUp", [this] { OpenRewardPopUp(); }, 0.5f);
    }
    // Reached for an unknown key too: it opens nothing but still uses up the subscription.
    StopListening();
}

void SceneParameters::OpenArenaWindow() {
    auto* manager = TarvelInjector::the().InjectInstance<UIManager>();
    if (!manager) return;
    manager->OpenWindow(Window::Colliseum);
}

// This object can outlive a scene, so each kept reference is looked up again once it is empty. The
// layers are closed before the window opens, so that the closing does not touch the new window.
void SceneParameters::OpenHeroesWindow() {
    auto& injector = TarvelInjector::the();
    if (!layersController_) layersController_ = injector.InjectInstance<UILayersController>();
    if (!uiManager_) uiManager_ = injector.InjectInstance<UIManager>();
    if (!sfxUIController_) sfxUIController_ = injector.InjectInstance<SfxUIController>();
    if (layersController_) layersController_->CloseAllLayers();
    if (sfxUIController_) sfxUIController_->PlaySound(SfxUI::ClickDefault);
    if (!mainController_) {
        if (engine::GameObject* tagged = engine::GameObject::FindWithTag("MainController")) {
            mainController_ = tagged->GetComponent<MainController>();
            if (mainController_) mainController_->HideOffer();
        }
    }
    if (!uiManager_) return;
    if (engine::GameObject* window = uiManager_->OpenWindow(Window::Heroes))
        HeroHooks::Get().InitializeHeroesWindow(window, 0);
}

void SceneParameters::OpenRewardPopUp() {
    if (!sfxUIController_) sfxUIController_ = TarvelInjector::the().InjectInstance<SfxUIController>();
    if (sfxUIController_) sfxUIController_->PlaySound(SfxUI::Congratulations);
    if (engine::GameObject* popup = engine::Resources::Instantiate(kNewSkinPopUp))
        ArenaHooks::Get().SetupSkinAwarded(popup);
}
