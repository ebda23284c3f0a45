/*
 * Carries a cloud load, save or reset from the confirming press to a result window. A Confirm
 * method shows a progress bar and raises one of three flags; Request then calls LoginManager, or
 * notes in refused_ that it could not. Update hands the status to the Poll method of the raised
 * flag, frame after frame, until a success or an error ends the operation. While a flag is up,
 * further confirms and the back key are ignored.
 */
#include "battle/UIWindowCloud.h"

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "services/AnalyticEvents.h"
#include "services/LoginManager.h"
#include "state/CloudSave.h"
#include "state/PlayerSaveController.h"

namespace {

LoginManager* SignedInManager() {
    LoginManager* login = LoginManager::Instance();
    return login && login->IsLogged() ? login : nullptr;
}

// The stored wins of every arena event, when no arena manager clears them itself.
void DeleteArenaWins() {
    if (UIWindowCloud::deleteColliseumEventsProgress) {
        UIWindowCloud::deleteColliseumEventsProgress();
        return;
    }
    for (const std::string& id : CloudSaveHooks::Get().ArenaEventIds())
        engine::PlayerPrefs::DeleteKey(id + PlayerSaveController::EventsWinsKey);
}

} // namespace

// Gives null both for a missing template and for one without a cloud window, so a caller that uses
// the result must check it, as PollReset does.
UIWindowCloud* UIWindowCloud::Open(const std::string& path, UIWindowCloud* parent) {
    engine::GameObject* go = engine::Resources::Instantiate(path);
    if (!go) return nullptr;
    auto* window = go->GetComponentInChildren<UIWindowCloud>(true);
    if (!window) {
        LogHelper::LogError(path + " has no cloud window");
        return nullptr;
    }
    window->uiWindowParent = parent;
    return window;
}

void UIWindowCloud::Awake() {
    auto& injector = TarvelInjector::the();
    layersController_ = injector.InjectInstance<UILayersController>();
    sfxUIController_ = injector.InjectInstance<SfxUIController>();
    if (auto* text = secondResetText.get()) text->text = engine::Localization::Get(kSecondResetKey);
    if (auto* layers = layersController_.get()) layer = layers->AddLayer(gameObject(), false);
}

void UIWindowCloud::PlayClick() {
    if (auto* sfx = sfxUIController_.get()) sfx->PlaySound(SfxUI::ClickDefault);
}

// --- buttons ---------------------------------------------------------------------------

void UIWindowCloud::ButtonPressClose() {
    // Tested before closed_, so a window marked this way has no plain close: the press ends in
    // Quit.
    if (restartOnClose) {
        ButtonPressRestartGame();
        return;
    }
    // A second press must not close the layer and destroy the window again.
    if (closed_) return;
    closed_ = true;
    PlayClick();
    if (auto* layers = layersController_.get()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

void UIWindowCloud::ButtonPressCloseMainMenu() { ButtonPressClose(); }

void UIWindowCloud::ButtonPressLoadCloud() {
    PlayClick();
    Open(kPromptLoadPath, this);
}

void UIWindowCloud::ButtonPressSaveCloud() {
    PlayClick();
    // The opening window is passed as parent so that a successful save can remove it too.
    Open(kPromptSavePath, this);
}

void UIWindowCloud::ConfirmCloudLoad() {
    PlayClick();
    // A second operation would overwrite loadingBarObject, and the first bar could then no longer
    // be destroyed.
    if (OperationRunning()) return;
    loadingBarObject = engine::Resources::Instantiate(kBarLoadingPath);
    // The flag goes up a frame before the call is made. That blocks the back key and a second
    // confirm at once, while Update still holds off reading the status until requestSent_ is set.
    isLoading = true;
    StartCoroutine(RequestNextFrame(Operation::Load));
}

void UIWindowCloud::ConfirmCloudSave() {
    PlayClick();
    if (OperationRunning()) return;
    loadingBarObject = engine::Resources::Instantiate(kBarSavingPath);
    isSaving = true;
    StartCoroutine(RequestNextFrame(Operation::Save));
}

void UIWindowCloud::ButtonPressReset() {
    PlayClick();
    // Shares closed_ with ButtonPressClose, so whichever press comes first is the only one to act.
    if (closed_) return;
    closed_ = true;
    if (auto* layers = layersController_.get()) layers->CloseOwnLayer(layer);
    Open(kConfirmResetPath, this);
    engine::Destroy(gameObject());
}

void UIWindowCloud::ConfirmReset() {
    PlayClick();
    if (OperationRunning()) return;
    // The event has to be sent before the request, because the deletion wipes the wave and VIP
    // values it reports.
    GameDataResetAnalyticEvent::Instance()->Send(PlayerSaveController::playerWave(),
                                                 PlayerSaveController::vipUser() ? 1 : 0);
    Request(Operation::Reset);
    isReseting = true;
    loadingBarObject = engine::Resources::Instantiate(kBarSavingPath);
}

void UIWindowCloud::ButtonPressRestartGame() {
    PlayClick();
    if (engine::Engine* e = engine::Engine::Current()) e->Quit();
}

// --- the operation ---------------------------------------------------------------------

engine::Routine UIWindowCloud::RequestNextFrame(Operation operation) {
    co_await engine::NextFrame();
    Request(operation);
}

void UIWindowCloud::Request(Operation operation) {
    // Set even when the call is then refused; otherwise Update would not poll and the progress bar
    // would stay up for good.
    requestSent_ = true;
    LoginManager* login = SignedInManager();
    if (!login) {
        // Without game services the call would do nothing and the status would be an old one.
        refused_ = true;
        LogHelper::LogWarning("not signed in to game services; the cloud operation is not made");
        return;
    }
    switch (operation) {
    case Operation::Load: login->CloudLoadGame(); break;
    case Operation::Save: login->CloudSaveGame(CloudSave::CloudSaveWrite()); break;
    case Operation::Reset: login->DeleteSave(); break;
    }
}

// A refused call reads as an error whatever LoginManager reports, and so does a missing manager,
// which lets the running operation end.
CloudStatus UIWindowCloud::ReadStatus() const {
    if (refused_) return CloudStatus::ERROR;
    LoginManager* login = LoginManager::Instance();
    return login ? login->GetCloudStatus() : CloudStatus::ERROR;
}

void UIWindowCloud::Update() {
    // TakeBackKey is tested last, so the key is not taken while this window would ignore it.
    if (!shouldReset && !OperationRunning() && !closed_)
        if (auto* layers = layersController_.get(); layers && layers->TakeBackKey(layer)) {
            ButtonPressClose();
            return;
        }
    if (!OperationRunning() || !requestSent_) return;
    const CloudStatus status = ReadStatus();
    if (isLoading) PollLoad(status);
    else if (isSaving) PollSave(status);
    else if (isReseting) PollReset(status);
}

void UIWindowCloud::PollLoad(CloudStatus status) {
    switch (status) {
    case CloudStatus::ERROR:
    case CloudStatus::NO_SAVE_GAME:
        // Lowered before the result opens, so the next Update does not handle the same status
        // again.
        isLoading = false;
        Open(status == CloudStatus::ERROR ? kResultErrorPath : kResultErrorExistPath);
        DestroyBar();
        DestroySelf();
        break;
    case CloudStatus::SUCCESS:
        isLoading = false;
        Open(kResultLoadOKPath);
        DestroyBar();
        break;
    // Other statuses mean the operation is still under way; the flag stays up and the next frame
    // looks again.
    default: break;
    }
}

void UIWindowCloud::PollSave(CloudStatus status) {
    if (status == CloudStatus::ERROR) {
        isSaving = false;
        Open(kResultErrorPath);
        DestroyBar();
        DestroySelf();
    } else if (status == CloudStatus::SUCCESS) {
        isSaving = false;
        Open(kResultSaveOKPath);
        DestroyBar();
        // Only success takes the opening window away; after an error it stays, and the player can
        // try again from there.
        if (auto* parent = uiWindowParent.get()) engine::Destroy(parent->gameObject());
        DestroySelf();
    }
}

void UIWindowCloud::PollReset(CloudStatus status) {
    if (status == CloudStatus::SUCCESS) {
        if (resetCalendarProgress) resetCalendarProgress();
        DeleteArenaWins();
        Open(kResultResetPath);
    } else if (status == CloudStatus::ERROR) {
        UIWindowCloud* result = Open(kResultErrorPath);
        // A refused request did not reach DeleteSave, so the local progress is intact and the
        // error window stays an ordinary one.
        if (result && !refused_) {
            // The local progress is already gone: the game starts again rather than play on half reset.
            result->restartOnClose = true;
            // This shuts off the back key, and restartOnClose turns the close button into a
            // restart, so neither leads back into the game.
            result->shouldReset = true;
            if (auto* text = result->resultText.get()) text->text = engine::Localization::Get(kResetFailedKey);
        }
    } else {
        // Without a final status isReseting stays up and the bar remains.
        return;
    }
    isReseting = false;
    DestroyBar();
    DestroySelf();
}

void UIWindowCloud::DestroyBar() {
    if (auto* bar = loadingBarObject.get()) engine::Destroy(bar);
    loadingBarObject = nullptr;
}

void UIWindowCloud::DestroySelf() {
    // Keeps Update from taking the back key for a window that is already on its way out.
    closed_ = true;
    engine::Destroy(gameObject());
}
