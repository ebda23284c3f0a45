#pragma once
// The exit confirmation the pause window opens: quit the game, leave the
// running invasion or colony battle for the map, or abandon the running home
// wave. The back key means No whenever it is pressed while the window is open.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/UILayersController.h"

class MainController;
class SfxUIController;
class TimeController;

class UIWindowExit : public engine::Component {
public:
    UILayer layer;

    void Awake() override;
    void Update() override;

    void ButtonPressYesGame();
    void ButtonPressYesBattle();
    void ButtonPressYesWave();
    void ButtonPressNo();

private:
    void PlaySound(bool close);
    bool Act();

    engine::Ref<MainController> mainController_;
    engine::Ref<SfxUIController> sfxUIController_;
    engine::Ref<TimeController> timeController_;
    engine::Ref<UILayersController> layersController_;
    bool acted_ = false;
};
