/*
 * Declares a dialog that callers create through one of two static calls, which differ in the
 * template and the subtitle. The caller then adds its callbacks to the two signals on the returned
 * pointer, which has to be checked for null first. Awake takes the layer and Start applies the
 * freeze, while Close is the common end of both answers.
 */
#pragma once
// An accept/cancel box with a title, a body, an optional subtitle and two
// captioned buttons, all from localisation keys. Cancel also answers the back
// key while the dialog is the top layer. Destroys itself when it closes.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "framework/TarvelSignal.h"
#include "framework/UILayersController.h"

class UIInteractableDialog : public engine::Component {
public:
    static constexpr const char* DIALOG_PATH_INTERACTEABLE = "UI/CanvasGenericDialogInteracteable";
    static constexpr const char* DIALOG_SUBTITLED_PATH_INTERACTEABLE = "UI/CanvasGenericSubtitledDialogInteracteable";

    // Each of these may be unset in a template; the matching caption is then skipped.
    engine::Ref<engine::Text> titleText, middleText, subtitleText, acceptText, cancelText;
    engine::Ref<engine::RectTransform> windowTransform;
    // Read once in Start, so a later change has no effect on this dialog.
    bool freezeGame = false;
    // At most one of the two signals fires in a dialog's life, and it fires once.
    TarvelSignal onAcceptDialog;
    TarvelSignal onCancelDialog;
    // Stays empty when there is no controller or the stack had no room.
    UILayer layer;

    static UIInteractableDialog* CreateGenericDialogInteractable(const std::string& titleLocalizationKey,
                                                                 const std::string& bodyLocalizationKey,
                                                                 const std::string& acceptLocalizationKey,
                                                                 const std::string& cancelLocalizationKey, float width,
                                                                 float height, bool freezeGame);
    static UIInteractableDialog* CreateGenericSubtitledDialogInteractable(
        const std::string& titleLocalizationKey, const std::string& bodyLocalizationKey,
        const std::string& subtitleLocalizationKey, const std::string& acceptLocalizationKey,
        const std::string& cancelLocalizationKey, float width, float height, bool freezeGame);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ButtonAccept();
    void ButtonCancel();

private:
    void Close(TarvelSignal& signal);
    engine::Ref<UILayersController> layersController_;
    // True only while a freeze made by this dialog is in force.
    bool froze_ = false;
    // Never reset: once closed, the dialog ignores its buttons and the back key.
    bool closed_ = false;
};
