/*
 * Polls the store's last save error after each frame and keeps a small state between calls:
 * whether saving is failing and how long since the last retry. An empty error resets both, which
 * arms the dialog again.
 */
#include "app/SaveWatch.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "framework/UIGenericDialog.h"

namespace app {

namespace {
constexpr float kWidth = 560.0f;
constexpr float kHeight = 260.0f;
} // namespace

std::string SaveWatch::Text(const std::string& reason) {
    std::string text = engine::Localization::TryGet(kTextKey).value_or(
        "Your progress cannot be saved: {0}. The game keeps trying.");
    // Only the first {0} is filled in; a translation without one is shown unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, reason);
    return text;
}

void SaveWatch::AfterFrame(float seconds) {
    engine::KeyValueStore& store = engine::PlayerPrefs::Store();
    const std::string& error = store.LastSaveError();
    if (error.empty()) {
        failing_ = false;
        sinceRetry_ = 0.0f;
        return;
    }
    // Entered on the first failing frame only, so a changed reason during the same failure opens
    // no second dialog.
    if (!failing_) {
        failing_ = true;
        ++told_;
        engine::Log::Error("saving fails: " + error + "; the player is told and the game keeps trying");
        UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogCloseable(kTextKey, kWidth, kHeight, false);
        if (dialog) {
            dialog->gameObject()->name = kDialogName;
            if (dialog->middleText) dialog->middleText->text = Text(error);
            // It may come up while a scene loads: it stays until the player closes it.
            engine::DontDestroyOnLoad(dialog->gameObject());
        }
    }
    // Frame times add up: at 1/30 s a frame, a retry comes after about 150 frames.
    sinceRetry_ += seconds;
    if (sinceRetry_ >= kRetrySeconds) {
        sinceRetry_ = 0.0f;
        if (store.HasPendingChanges()) store.Save();
    }
}

} // namespace app
