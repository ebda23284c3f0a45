#pragma once
// The window component for windows that need no code of their own: it pushes
// its object on the layer stack when created, may freeze the game while open,
// and closes on its close button or the back key while it is the top layer.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/UILayersController.h"

class SfxUIController;

class UIWindowStackeable : public engine::Component {
public:
    bool freezeGame = false;
    UILayer layer;

    void Awake() override;
    void Update() override;

    void ButtonClose();

private:
    engine::Ref<SfxUIController> sfxUIController_;
    engine::Ref<UILayersController> layersController_;
    bool froze_ = false;
};
