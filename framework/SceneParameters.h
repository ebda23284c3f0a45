#pragma once
// Hands an action over a scene change: a scene about to leave subscribes with
// the scene it returns to and a key, and once that scene has loaded the window
// the key names opens. One scene load is acted on per subscription.
//
//   SceneParameters::Instance()->SubscribeToSceneChange(SceneParameters::SCENE_MAINSCENE_KEY,
//                                                       SceneParameters::OPEN_HEROES_KEY);
#include <string>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "framework/Singleton.h"

class UIManager;
class UILayersController;
class SfxUIController;
class MainController;

class SceneParameters : public Singleton<SceneParameters> {
public:
    static constexpr const char* OPEN_HEROES_KEY = "OPEN_HEROES_MENU";
    static constexpr const char* OPEN_EVENTS_KEY = "OPEN_EVENTS_MENU";
    static constexpr const char* OPEN_EVENTS_REWARD_KEY = "OPEN_EVENTS_REWARD";
    static constexpr const char* SCENE_MAINSCENE_KEY = "MainScene";
    static constexpr const char* kNewSkinPopUp = "UI/Colliseum/CanvasNewSkin";

    void SubscribeToSceneChange(const std::string& sceneName, const std::string& parameter);
    void OpenRewardPopUp();

    const std::string& sceneToListen() const { return _sceneToListen; }
    const std::string& parameter() const { return _paramenter; }
    bool IsListening() const { return listening_; }

    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void StopListening();
    void OpenArenaWindow();
    void OpenHeroesWindow();

    std::string _sceneToListen;
    std::string _paramenter;
    bool listening_ = false;
    engine::Ref<UIManager> uiManager_;
    engine::Ref<UILayersController> layersController_;
    engine::Ref<SfxUIController> sfxUIController_;
    engine::Ref<MainController> mainController_;
};
