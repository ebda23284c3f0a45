/*
 * Builds an accept/cancel box from one of two templates and reports the choice through a signal.
 * The local Create function instantiates the template and fills in size, captions and the freeze
 * flag. Awake pushes the layer, while the freeze waits for Start, since Create sets the flag on an
 * instance that already exists. Both buttons and the back key end in Close, which runs its steps
 * only once.
 */
#include "framework/UIInteractableDialog.h"

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "framework/GameTimeFreeze.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"

namespace {

// A template may lack some of the texts; an unset reference is skipped.
void SetText(const engine::Ref<engine::Text>& text, const std::string& key) {
    if (text) text->text = engine::Localization::Get(key);
}

UIInteractableDialog* Create(const char* path, const std::string& title, const std::string& body,
                             const std::string* subtitle, const std::string& accept, const std::string& cancel,
                             float width, float height, bool freeze) {
    engine::GameObject* go = engine::Resources::Instantiate(path);
    if (!go) return nullptr;
    auto* dialog = go->GetComponentInChildren<UIInteractableDialog>(true);
    if (!dialog) {
        LogHelper::LogError(std::string(path) + " has no dialog");
        // The instance has no dialog that could close it later, so it is destroyed before giving
        // up.
        engine::Destroy(go);
        return nullptr;
    }
    if (dialog->windowTransform) dialog->windowTransform->sizeDelta = {width, height};
    SetText(dialog->titleText, title);
    SetText(dialog->middleText, body);
    // A null subtitle marks the plain form and leaves any subtitle text in the template as it is.
    if (subtitle) SetText(dialog->subtitleText, *subtitle);
    SetText(dialog->acceptText, accept);
    SetText(dialog->cancelText, cancel);
    dialog->freezeGame = freeze;
    return dialog;
}

} // namespace

UIInteractableDialog* UIInteractableDialog::CreateGenericDialogInteractable(
    const std::string& titleLocalizationKey, const std::string& bodyLocalizationKey,
    const std::string& acceptLocalizationKey, const std::string& cancelLocalizationKey, float width, float height,
    bool freezeGame) {
    return Create(DIALOG_PATH_INTERACTEABLE, titleLocalizationKey, bodyLocalizationKey, nullptr,
                  acceptLocalizationKey, cancelLocalizationKey, width, height, freezeGame);
}

UIInteractableDialog* UIInteractableDialog::CreateGenericSubtitledDialogInteractable(
    const std::string& titleLocalizationKey, const std::string& bodyLocalizationKey,
    const std::string& subtitleLocalizationKey, const std::string& acceptLocalizationKey,
    const std::string& cancelLocalizationKey, float width, float height, bool freezeGame) {
    return Create(DIALOG_SUBTITLED_PATH_INTERACTEABLE, titleLocalizationKey, bodyLocalizationKey,
                  &subtitleLocalizationKey, acceptLocalizationKey, cancelLocalizationKey, width, height, freezeGame);
}

void UIInteractableDialog::Awake() {
    layersController_ = TarvelInjector::the().InjectInstance<UILayersController>();
    // When the stack is full the record comes back empty. TakeBackKey then always answers false,
    // and only the buttons close the dialog.
    if (layersController_) layer = layersController_->AddLayer(gameObject(), false);
}

void UIInteractableDialog::Start() {
    // A dialog closed before Start must not freeze the game: Close would return at its first line
    // from then on and never lift the freeze.
    if (freezeGame && !closed_) {
        GameTimeFreeze::FreezeGame();
        froze_ = true;
    }
}

void UIInteractableDialog::Update() {
    if (!closed_ && layersController_ && layersController_->TakeBackKey(layer)) ButtonCancel();
}

void UIInteractableDialog::ButtonAccept() { Close(onAcceptDialog); }

void UIInteractableDialog::ButtonCancel() { Close(onCancelDialog); }

void UIInteractableDialog::Close(TarvelSignal& signal) {
    if (closed_) return;
    // Set first, so that a listener pressing either button again cannot send a second answer or
    // close the layer twice.
    closed_ = true;
    // The layer goes before the signal, so a listener sees the stack without this dialog and can
    // open another window on it. The freeze is still on while the listeners run.
    if (layersController_) layersController_->CloseOwnLayer(layer);
    signal.Dispatch();
    if (froze_) {
        GameTimeFreeze::UnfreezeGame();
        froze_ = false;
    }
    engine::Destroy(gameObject());
}

void UIInteractableDialog::OnDestroy() {
    onAcceptDialog.RemoveAllCallbacks();
    onCancelDialog.RemoveAllCallbacks();
}
