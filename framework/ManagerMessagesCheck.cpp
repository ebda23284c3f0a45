/*
 * On its first enabling, picks at most one message key, connectivity before game services, and
 * opens a closeable dialog for it. A manager that does not exist counts as unavailable.
 */
#include "framework/ManagerMessagesCheck.h"

#include "engine/GameObject.h"
#include "framework/UIGenericDialog.h"
#include "services/ConectivityManager.h"
#include "services/PlatformServicesManager.h"
#include "state/ConfigPrefsController.h"

void ManagerMessagesCheck::OnEnable() {
    if (done_) return;
    done_ = true;
    if (ConfigPrefsController::offlineMessagesShown) return;
    // The shared flag is set before the checks, so a pass that finds both managers available uses
    // up the one chance too.
    ConfigPrefsController::offlineMessagesShown = true;
    ConectivityManager* connectivity = ConectivityManager::Instance();
    PlatformServicesManager* services = PlatformServicesManager::Instance();
    const char* key = nullptr;
    if (!connectivity || !connectivity->IsAvailable) key = kInternetKey;
    else if (!services || !services->IsAvailable) key = kServicesKey;
    if (!key) return;
    UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogCloseable(key, kWidth, kHeight, false);
    // Shown as loading ends, it must outlive the change to the main scene.
    if (dialog) engine::DontDestroyOnLoad(dialog->gameObject());
}
