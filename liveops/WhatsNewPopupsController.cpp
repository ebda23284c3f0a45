/*
 * Picks one unseen news entry at start and shows its pop-up when no other window is in the way.
 * Start only stores the chosen index in pending_; LateUpdate creates the pop-up when the stack
 * allows it, then keeps hiding and showing it as other windows come and go.
 */
#include "liveops/WhatsNewPopupsController.h"

#include <exception>

#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "framework/TarvelFormatter.h"
#include "liveops/WhatsNewPopUp.h"
#include "platform/DeviceInfo.h"
#include "state/PlayerSaveController.h"

namespace {

// A version text as one number; none when it is not a version.
std::optional<int> VersionNumber(const std::string& version) {
    // The parser reports bad text by throwing, which becomes an empty result here, so one
    // malformed entry can't stop the search.
    try {
        return TarvelFormatter::GetMajorAndMinorVersionAsNumber(version);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

int WhatsNewPopupsController::ChooseNews(const NewsPopupDatabase& database, const std::string& applicationVersion,
                                         const std::function<bool(const std::string& key)>& seen) {
    const std::optional<int> application = VersionNumber(applicationVersion);
    for (size_t i = 0; i < database.News.size(); ++i) {
        const NewsDefinition& entry = database.News[i];
        if (seen(entry.PlayerSaveKey)) continue;
        // Tested before any parsing, so entries for all versions match even when the application's
        // own version can't be read.
        if (entry.Version.empty() || entry.Version == "0") return static_cast<int>(i);
        const std::optional<int> version = VersionNumber(entry.Version);
        // Both numbers must exist: two empty optionals compare equal, so a bare comparison would
        // match two unreadable versions.
        if (version && application && *version == *application) return static_cast<int>(i);
    }
    return -1;
}

void WhatsNewPopupsController::Start() {
    if (!PlayerSaveController::tutorialSteps[static_cast<size_t>(PlayerSaveController::kTutorialSteps - 1)]) return;
    // A database assigned beforehand is kept; loading happens only without one.
    if (!newsPopupDatabase) newsPopupDatabase = NewsPopupDatabase::Load();
    if (!newsPopupDatabase) return;
    const int chosen = ChooseNews(*newsPopupDatabase, platform::DeviceInfo::ApplicationVersion(),
                                  [](const std::string& key) { return engine::PlayerPrefs::GetInt(key, 0) != 0; });
    pending_ = chosen;
}

void WhatsNewPopupsController::LateUpdate() {
    UILayersController* layers = TarvelInjector::the().InjectInstance<UILayersController>();
    if (pending_ >= 0 && newsPopupDatabase && !(layers && layers->AnotherWindowOnTop(nullptr))) {
        shown_ = InstantiatePopUp(newsPopupDatabase->News[static_cast<size_t>(pending_)]);
        openNews_ = shown_.get();
        // Cleared even if creation failed, so a missing template is logged once and not retried
        // each frame.
        pending_ = -1;
    }
    if (engine::GameObject* popup = shown_.get(); popup && layers)
        popup->SetActive(!layers->AnotherWindowOnTop(popup));
}

engine::GameObject* WhatsNewPopupsController::InstantiatePopUp(const NewsDefinition& definition) {
    engine::GameObject* popup = engine::Resources::Instantiate(definition.PopupTemplate);
    if (!popup) {
        LogHelper::LogError("no news pop-up at \"" + definition.PopupTemplate + "\"");
        return nullptr;
    }
    if (auto* paged = popup->GetComponent<WhatsNewPopUp>()) paged->SetPlayerSaveKey(definition.PlayerSaveKey);
    return popup;
}
