#pragma once
// One component for every cloud-save window: the cloud menu, the load, save and
// reset prompts, the progress bars and the result windows. A prompt runs its
// operation through LoginManager and watches the cloud status until the result
// of its own call arrives: nothing is read before the call has been made, so a
// status left over from an earlier save or load is never taken for this one's.
//
// A reset wipes the local progress (LoginManager::DeleteSave) before the cloud
// copy is deleted. So the live-operations progress is cleared only once the
// deletion succeeded, and when the deletion fails the error window restarts the
// game instead of letting the half-reset scene play on; at the next start the
// surviving cloud copy is read again.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "services/PlatformConnectivityGameServices.h"

class SfxUIController;

class UIWindowCloud : public engine::Component {
public:
    static constexpr const char* kMenuPath = "Windows/CanvasCloudSave";
    static constexpr const char* kPromptLoadPath = "Windows/CanvasCloudSave_PromptLoad";
    static constexpr const char* kPromptSavePath = "Windows/CanvasCloudSave_PromptSave";
    static constexpr const char* kPromptResetPath = "Windows/CanvasCloudSave_PromptReset";
    static constexpr const char* kConfirmResetPath = "Windows/CanvasCloudSave_ConfirmReset";
    static constexpr const char* kBarLoadingPath = "Windows/CanvasCloudSave_BarLoading";
    static constexpr const char* kBarSavingPath = "Windows/CanvasCloudSave_BarSaving";
    static constexpr const char* kResultErrorPath = "Windows/CanvasCloudSave_ResultError";
    static constexpr const char* kResultErrorExistPath = "Windows/CanvasCloudSave_ResultErrorExist";
    static constexpr const char* kResultLoadOKPath = "Windows/CanvasCloudSave_ResultLoadOK";
    static constexpr const char* kResultSaveOKPath = "Windows/CanvasCloudSave_ResultSaveOK";
    static constexpr const char* kResultResetPath = "Windows/CanvasCloudSave_ResultReset";
    static constexpr const char* kSecondResetKey = "RESTART/second_android";
    // Shown on the error window of a reset whose cloud deletion failed.
    static constexpr const char* kResetFailedKey = "RESTART/reset_failed";

    // What a reset also clears in the live operations: the daily calendar's
    // progress and the arena's (filled in content/GameHooks.cpp). Without an
    // arena hook the arena wins are deleted through the cloud save's list of
    // arena events.
    static inline std::function<void()> resetCalendarProgress;
    static inline std::function<void()> deleteColliseumEventsProgress;

    engine::Ref<UIWindowCloud> uiWindowParent;
    engine::Ref<engine::Text> secondResetText;   // optional
    engine::Ref<engine::Text> resultText;        // optional: a result's message
    bool shouldReset = false;                    // the back key never closes this window
    // Close acts as restart (a result that must not let the game play on).
    bool restartOnClose = false;
    engine::Ref<engine::GameObject> loadingBarObject;
    bool isLoading = false;
    bool isSaving = false;
    bool isReseting = false;
    UILayer layer;

    // A cloud window from its template, with `parent` as the window that opened it; null when missing.
    static UIWindowCloud* Open(const std::string& path, UIWindowCloud* parent = nullptr);

    void Awake() override;
    void Update() override;

    void ButtonPressClose();
    void ButtonPressCloseMainMenu();
    void ButtonPressLoadCloud();
    void ConfirmCloudLoad();
    void ButtonPressSaveCloud();
    void ConfirmCloudSave();
    void ButtonPressReset();
    void ConfirmReset();
    void ButtonPressRestartGame();

    bool OperationRunning() const { return isLoading || isSaving || isReseting; }
    // The operation's call has been made (the status is read only from then on).
    bool RequestSent() const { return requestSent_; }

private:
    enum class Operation { Load, Save, Reset };
    engine::Routine RequestNextFrame(Operation operation);
    void Request(Operation operation);
    CloudStatus ReadStatus() const;
    void PollLoad(CloudStatus status);
    void PollSave(CloudStatus status);
    void PollReset(CloudStatus status);
    void DestroyBar();
    void DestroySelf();
    void PlayClick();

    engine::Ref<UILayersController> layersController_;
    engine::Ref<SfxUIController> sfxUIController_;
    bool requestSent_ = false;
    // The call could not be made (no game services or not signed in): the result is an error.
    bool refused_ = false;
    bool closed_ = false;
};
