#pragma once
// A tutorial message window: a hint that the player closes. Its index (set in
// the hint's template) says which message it is, and closing it moves the
// tutorial on: 0 to step 1, 4 to step 5, 10 to step 11, 24 to step 25. Index 26
// is the last message: opening it finishes the tutorial, closing it gives the
// map its menu buttons back. Index -1 is a free-standing message (the first
// army and elephant waves) that freezes the game while it is open.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/UILayersController.h"

class TutorialController;
class SfxUIController;
class TimeController;

class UIWindowTutorial : public engine::Component {
public:
    static constexpr int kFreeStanding = -1;
    static constexpr int kFinalMessage = 26;
    // The map display's field that holds its menu buttons (shown when the final message closes).
    static constexpr const char* kMapMenuButtons = "mapMenuButtons";

    int _tutorialIndex = kFreeStanding;
    bool closeableByShortcut = false;
    UILayer layer;

    engine::Ref<TutorialController> tutorialScript;
    engine::Ref<SfxUIController> sfxUiController;
    engine::Ref<TimeController> timeController;
    engine::Ref<UILayersController> uiLayersController;
    // The map display's menu buttons (absent in the main scene).
    engine::Ref<engine::GameObject> mapMenuButtons;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ButtonPressCloseWindow();

private:
    bool closed_ = false;
};
