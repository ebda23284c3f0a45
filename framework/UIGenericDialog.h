#pragma once
// A message box with one text, raised by one static call with a localisation
// key. The closeable form closes on its button or the back key (while it is the
// top layer); the timed form closes itself after a number of real-time seconds
// and ignores the back key. Each dialog is a fresh instance of its template and
// destroys itself when it closes.
//
//   auto* dialog = UIGenericDialog::CreateGenericDialogCloseable("INTERNET/required", 350, 200, false);
//   dialog->OnGenericDialogClosedEvent.Clear();
//   dialog->OnGenericDialogClosedEvent.Add(engine::Bind(this, &Foo::OnClosed));
#include <string>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "framework/TarvelSignal.h"
#include "framework/UILayersController.h"

class UIGenericDialog : public engine::Component {
public:
    static constexpr const char* DIALOG_PATH_CLOSEABLE = "UI/CanvasGenericDialogCloseable";
    static constexpr const char* DIALOG_PATH_TIMED = "UI/CanvasGenericDialogTimed";

    engine::Ref<engine::Text> middleText;
    engine::Ref<engine::RectTransform> windowTransform;
    float closeCounter = 0.0f;
    float closeTime = -1.0f;   // -1: closeable
    bool freezeGame = false;
    TarvelSignal onCloseDialog;
    // Invoked as the dialog closes, before its layer closes.
    engine::Event<> OnGenericDialogClosedEvent;
    UILayer layer;

    // Null (logged) when the template is missing.
    static UIGenericDialog* CreateGenericDialogCloseable(const std::string& textLocalizationKey, float width,
                                                         float height, bool freezeGame);
    static UIGenericDialog* CreateGenericDialogTimed(const std::string& textLocalizationKey, float time, float width,
                                                     float height, bool freezeGame);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ButtonClose();

private:
    static UIGenericDialog* Create(const char* path, const std::string& key, float width, float height, bool freeze);
    engine::Ref<UILayersController> layersController_;
    bool froze_ = false;
    bool closed_ = false;
};
