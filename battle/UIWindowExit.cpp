/*
 * Asks for a yes or no and carries out the answer once. The buttons and the back key all go
 * through Act, which lets the first answer pass and turns away the rest. Leaving a battle or a
 * wave sets normal speed first, before the map is loaded or the wave cancelled, and closes all
 * layers rather than just this window's.
 */
#include "battle/UIWindowExit.h"

#include "battle/hooks/CardsHooks.h"
#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "battle/UIWindowPause.h"
#include "engine/Engine.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"

void UIWindowExit::Awake() {
    auto& injector = TarvelInjector::the();
    mainController_ = injector.InjectInstance<MainController>();
    sfxUIController_ = injector.InjectInstance<SfxUIController>();
    timeController_ = injector.InjectInstance<TimeController>();
    layersController_ = injector.InjectInstance<UILayersController>();
    if (auto* layers = layersController_.get()) layer = layers->AddLayer(gameObject(), false);
}

void UIWindowExit::Update() {
    // acted_ is tested first, so after an answer the back key is left for others.
    if (!acted_ && UILayersController::TakeBackKeyAnyLayer()) ButtonPressNo();
}

void UIWindowExit::PlaySound(bool close) {
    if (auto* sfx = sfxUIController_.get()) sfx->PlaySound(close ? SfxUI::ClickClose : SfxUI::ClickDefault);
}

// One answer per window: a second press in the same frame does nothing.
bool UIWindowExit::Act() {
    if (acted_) return false;
    acted_ = true;
    return true;
}

void UIWindowExit::ButtonPressNo() {
    if (!Act()) return;
    PlaySound(true);
    // Its own layer, also when another window opened above it since.
    if (auto* layers = layersController_.get()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

void UIWindowExit::ButtonPressYesGame() {
    if (!Act()) return;
    PlaySound(false);
    if (engine::Engine* e = engine::Engine::Current()) e->Quit();
}

void UIWindowExit::ButtonPressYesBattle() {
    if (!Act()) return;
    PlaySound(false);
    if (auto* time = timeController_.get()) time->SetNormalSpeed();
    if (auto* layers = layersController_.get()) layers->CloseAllLayers();
    if (auto* main = mainController_.get()) main->LoadMap();
    CardsHooks::Get().ClearSelectedCards();
}

void UIWindowExit::ButtonPressYesWave() {
    if (!Act()) return;
    PlaySound(false);
    if (auto* time = timeController_.get()) time->SetNormalSpeed();
    if (auto* main = mainController_.get()) main->CancelWave();
    if (auto* layers = layersController_.get()) layers->CloseAllLayers();
    // The pause window is destroyed directly, without its ButtonPressResume, so the unfreeze done
    // there does not run on this path. It is found through the injector, where its Awake registers
    // it.
    if (auto* pause = TarvelInjector::the().InjectInstance<UIWindowPause>()) engine::Destroy(pause->gameObject());
    engine::Destroy(gameObject());
}
