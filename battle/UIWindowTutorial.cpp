#include "battle/UIWindowTutorial.h"

#include <exception>

#include "battle/TimeController.h"
#include "battle/TutorialController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "services/AnalyticEvents.h"
#include "state/PlayerSaveController.h"

namespace {

// The map's menu buttons are hidden while the tutorial runs, so inactive objects count.
engine::GameObject* FindIncludingInactive(const char* name) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    for (engine::GameObject* go : e->Objects())
        if (go && !go->IsDestroying() && go->name == name) return go;
    return nullptr;
}

void Send(int step) { TutorialAnalyticEvent::Instance()->Send(step); }

} // namespace

void UIWindowTutorial::Awake() {
    if (!tutorialScript) tutorialScript = TarvelInjector::the().TryGet<TutorialController>();
    if (!sfxUiController) sfxUiController = TarvelInjector::the().TryGet<SfxUIController>();
    if (!timeController) timeController = TarvelInjector::the().TryGet<TimeController>();
    if (!uiLayersController) uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
    if (!mapMenuButtons) mapMenuButtons = FindIncludingInactive(kMapMenuButtons);
}

// From its first frame on: a message opened while the scene starts would
// otherwise be pushed onto a layer stack that the scene's start then resets.
void UIWindowTutorial::Start() {
    if (closed_) return;
    if (_tutorialIndex == kFreeStanding) {
        if (auto* time = timeController.get()) time->FreezeGame();
    } else if (_tutorialIndex == kFinalMessage) {
        // Seeing the last message is finishing the tutorial: a quit from here on keeps the progress.
        PlayerSaveController::tutorialSteps[TutorialController::kSteps - 1] = true;
        TutorialCompletedAnalyticEvent::Instance()->Send();
        PlayerSaveController::SaveTutorial();
    }
    if (auto* layers = uiLayersController.get()) layer = layers->AddLayer(gameObject(), false);
    if (auto* sfx = sfxUiController.get()) sfx->PlaySound(SfxUI::WindowOpen);
}

void UIWindowTutorial::Update() {
    if (closed_ || !closeableByShortcut) return;
    if (auto* layers = uiLayersController.get(); layers && layers->TakeBackKey(layer)) ButtonPressCloseWindow();
}

void UIWindowTutorial::ButtonPressCloseWindow() {
    // One close per window: a second press in the same frame would move the tutorial twice.
    if (closed_) return;
    closed_ = true;
    TutorialController* tutorial = tutorialScript.get();
    if (!tutorial) tutorial = TarvelInjector::the().TryGet<TutorialController>();
    auto step = [tutorial](int analytics, int next) {
        Send(analytics);
        if (tutorial) tutorial->ActivateStep(next);
    };
    switch (_tutorialIndex) {
    case 0: step(3, 1); break;
    case 4: step(6, 5); break;
    case 10: step(13, 11); break;
    case 24: step(29, 25); break;
    case kFinalMessage:
        Send(32);
        if (engine::GameObject* buttons = mapMenuButtons.get()) buttons->SetActive(true);
        break;
    case kFreeStanding:
        if (auto* time = timeController.get()) time->UnfreezeGame();
        break;
    default: break;
    }
    if (auto* sfx = sfxUiController.get()) sfx->PlaySound(SfxUI::ClickClose);
    if (auto* layers = uiLayersController.get()) layers->CloseOwnLayer(layer);
    // Each message is made anew when it is shown, so a closed one goes.
    engine::Destroy(gameObject());
}
