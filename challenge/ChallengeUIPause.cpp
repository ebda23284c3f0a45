/*
 * Holds the game still while the player chooses. Awake freezes time, shows the stored invert
 * setting and takes a window layer. The reset and back buttons ask through a confirm dialog, whose
 * accept callbacks, ResetChallenge and LoadMain, run CloseWindow and then call the manager;
 * cancelling removes the dialog and leaves this window open.
 */
#include "challenge/ChallengeUIPause.h"

#include "battle/TimeController.h"
#include "challenge/ChallengeGameManager.h"
#include "engine/GameObject.h"
#include "framework/GameTimeFreeze.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/UIInteractableDialog.h"

void ChallengeUIPause::Awake() {
    auto& injector = TarvelInjector::the();
    manager_ = injector.InjectInstance<ChallengeGameManager>();
    sfx_ = injector.InjectInstance<SfxUIController>();
    time_ = injector.InjectInstance<TimeController>();
    layers_ = injector.InjectInstance<UILayersController>();
    Freeze();
    // No restart during an event; the button stays visible but cannot be pressed.
    if (auto* reset = resetButton.get()) reset->interactable = !(manager_ && manager_->eventActive);
    if (auto* toggle = invertToggle.get()) {
        // Set silently and before the listener is added, so opening the window neither writes the
        // setting back nor plays an extra click.
        toggle->SetIsOnWithoutNotify(ChallengeGameManager::invertInput());
        toggle->onValueChanged.Add(engine::Bind(this, &ChallengeUIPause::SetInvertInput));
    }
    Click();
    if (auto* layers = layers_.get()) layer = layers->AddLayer(gameObject(), false);
}

void ChallengeUIPause::Freeze() {
    if (auto* time = time_.get()) time->FreezeGame();
    else GameTimeFreeze::FreezeGame();
}

void ChallengeUIPause::Click() {
    if (auto* sfx = sfx_.get()) sfx->PlaySound(SfxUI::ClickDefault);
}

void ChallengeUIPause::Update() {
    if (auto* layers = layers_.get(); layers && layers->TakeBackKey(layer)) CloseWindow();
}

void ChallengeUIPause::SetInvertInput(bool value) {
    Click();
    ChallengeGameManager::invertInput(value);
}

void ChallengeUIPause::ButtonResetPause() {
    Click();
    UIInteractableDialog* dialog = UIInteractableDialog::CreateGenericDialogInteractable(
        "TAVERN/ui_reset", "TAVERN/ui_reset_confirm", "TAVERN/ui_reset", "NORMAL/cancel", 350, 250, false);
    // With no dialog nothing can be confirmed, so the pause window just stays as it is.
    if (!dialog) return;
    // Kept so that CloseConfirmDialog can destroy it on cancel.
    dialog_ = dialog;
    dialog->onAcceptDialog.AddSingleCallback(engine::Bind(this, &ChallengeUIPause::ResetChallenge));
    dialog->onCancelDialog.AddSingleCallback(engine::Bind(this, &ChallengeUIPause::CloseConfirmDialog));
}

void ChallengeUIPause::ButtonBackPause() {
    Click();
    // An event gets the subtitled dialog, 320 high instead of 250 for the extra line.
    const bool seasonal = manager_ && manager_->eventActive;
    UIInteractableDialog* dialog =
        seasonal ? UIInteractableDialog::CreateGenericSubtitledDialogInteractable(
                       "TAVERN/ui_back", "COLISEUM/surrender", "EVENT/stv_retry", "TAVERN/ui_back", "NORMAL/cancel", 350,
                       320, false)
                 : UIInteractableDialog::CreateGenericDialogInteractable("TAVERN/ui_back", "COLISEUM/surrender",
                                                                         "TAVERN/ui_back", "NORMAL/cancel", 350, 250,
                                                                         false);
    if (!dialog) return;
    dialog_ = dialog;
    dialog->onAcceptDialog.AddSingleCallback(engine::Bind(this, &ChallengeUIPause::LoadMain));
    dialog->onCancelDialog.AddSingleCallback(engine::Bind(this, &ChallengeUIPause::CloseConfirmDialog));
}

void ChallengeUIPause::CloseWindow() {
    // Guards against a second pass, such as the back key right after a button, so the layer is
    // given back once.
    if (closed_) return;
    closed_ = true;
    Click();
    if (auto* layers = layers_.get()) layers->CloseOwnLayer(layer);
    if (auto* time = time_.get()) time->SetNormalSpeed();
    engine::Destroy(gameObject());
}

void ChallengeUIPause::LoadMain() {
    Click();
    // Closes first, so normal speed is back before the manager deals with the surrender.
    CloseWindow();
    if (auto* manager = manager_.get()) manager->SetSurrender();
}

void ChallengeUIPause::ResetChallenge() {
    Click();
    CloseWindow();
    if (auto* manager = manager_.get()) manager->ResetScene();
}

void ChallengeUIPause::CloseConfirmDialog() {
    Click();
    if (auto* dialog = dialog_.get()) engine::Destroy(dialog->gameObject());
    dialog_ = nullptr;
}
