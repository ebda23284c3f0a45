/*
 * Builds a one-text message box from a template and runs it until it closes. Create fills in the
 * size, the text and the freeze flag; Start then acts on that flag and pushes the dialog's layer.
 * Update watches either the timer or the back key, and both end in ButtonClose, which closes the
 * layer, tells the listeners, lifts the freeze and destroys the object.
 */
#include "framework/UIGenericDialog.h"

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "framework/GameTimeFreeze.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"

UIGenericDialog* UIGenericDialog::Create(const char* path, const std::string& key, float width, float height,
                                         bool freeze) {
    engine::GameObject* go = engine::Resources::Instantiate(path);
    if (!go) return nullptr;
    auto* dialog = go->GetComponentInChildren<UIGenericDialog>(true);
    if (!dialog) {
        LogHelper::LogError(std::string(path) + " has no dialog");
        // Without the component nothing would ever close this instance, so it is removed here.
        engine::Destroy(go);
        return nullptr;
    }
    if (dialog->windowTransform) dialog->windowTransform->sizeDelta = {width, height};
    if (dialog->middleText) dialog->middleText->text = engine::Localization::Get(key);
    dialog->freezeGame = freeze;
    return dialog;
}

UIGenericDialog* UIGenericDialog::CreateGenericDialogCloseable(const std::string& textLocalizationKey, float width,
                                                               float height, bool freezeGame) {
    return Create(DIALOG_PATH_CLOSEABLE, textLocalizationKey, width, height, freezeGame);
}

UIGenericDialog* UIGenericDialog::CreateGenericDialogTimed(const std::string& textLocalizationKey, float time,
                                                           float width, float height, bool freezeGame) {
    UIGenericDialog* dialog = Create(DIALOG_PATH_TIMED, textLocalizationKey, width, height, freezeGame);
    if (dialog) dialog->closeTime = time;
    return dialog;
}

void UIGenericDialog::Awake() { layersController_ = TarvelInjector::the().InjectInstance<UILayersController>(); }

void UIGenericDialog::Start() {
    if (freezeGame) {
        GameTimeFreeze::FreezeGame();
        froze_ = true;
    }
    if (layersController_) layer = layersController_->AddLayer(gameObject(), false);
}

void UIGenericDialog::Update() {
    if (closed_) return;
    if (closeTime != -1.0f) {
        // Unscaled time keeps the count going while the game is frozen. The limit has to be
        // passed, not just reached: with closeTime 2 and frames of 0.5 seconds, the fourth frame
        // gives 2.0 and the fifth, at 2.5, closes.
        closeCounter += engine::Time::unscaledDeltaTime();
        if (closeCounter > closeTime) ButtonClose();
        return;
    }
    // A dialog kept across a scene change is still shown over everything, but the
    // new scene's base layer took it off the stack: it answers the back key itself.
    const bool offStack = !layersController_ || !layersController_->IsOnStack(layer);
    if (offStack ? UILayersController::TakeBackKeyAnyLayer() : layersController_->TakeBackKey(layer)) ButtonClose();
}

void UIGenericDialog::ButtonClose() {
    if (closed_) return;
    // Set before any listener runs, so a listener that calls ButtonClose again returns at once.
    closed_ = true;
    OnGenericDialogClosedEvent.Invoke();
    // The layer may be missing from the stack, because the stack was full or a new base layer
    // cleared it; the rest of the closing still has to happen.
    if (layersController_ && layersController_->IsOnStack(layer)) layersController_->CloseOwnLayer(layer);
    onCloseDialog.Dispatch();
    // froze_ decides, not the public freezeGame, so a dialog lifts only a freeze it made itself.
    if (froze_) {
        GameTimeFreeze::UnfreezeGame();
        froze_ = false;
    }
    engine::Destroy(gameObject());
}

void UIGenericDialog::OnDestroy() { onCloseDialog.RemoveAllCallbacks(); }
