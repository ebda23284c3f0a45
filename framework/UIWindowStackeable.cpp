/*
 * Fetches both controllers once and works without whichever is missing: no sound, or no layer and
 * no back key, though closing still lifts a freeze.
 */
#include "framework/UIWindowStackeable.h"

#include "framework/GameTimeFreeze.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"

void UIWindowStackeable::Awake() {
    sfxUIController_ = TarvelInjector::the().InjectInstance<SfxUIController>();
    layersController_ = TarvelInjector::the().InjectInstance<UILayersController>();
    if (freezeGame) {
        GameTimeFreeze::FreezeGame();
        froze_ = true;
    }
    if (layersController_) layer = layersController_->AddLayer(gameObject(), false);
}

void UIWindowStackeable::Update() {
    if (layersController_ && layersController_->TakeBackKey(layer)) ButtonClose();
}

void UIWindowStackeable::ButtonClose() {
    if (sfxUIController_) sfxUIController_->PlaySound(SfxUI::ClickClose);
    // Tests froze_, not freezeGame, so a second close or a flag changed after Awake cannot lift a
    // freeze this window did not make.
    if (froze_) {
        GameTimeFreeze::UnfreezeGame();
        froze_ = false;
    }
    if (layersController_) layersController_->CloseOwnLayer(layer);
}
