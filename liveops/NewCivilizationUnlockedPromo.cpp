/*
 * Shows a one-time pop-up on the map and remembers when it has been closed. The promo checks the
 * conditions and creates the pop-up, which can send the player to the other region; both of its
 * exits pass through OnClose, where the seen key is written.
 */
#include "liveops/NewCivilizationUnlockedPromo.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "map/UIMapController.h"
#include "services/AnalyticUserProperties.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

bool NewCivilizationUnlockedPromo::ShouldShow() {
    return PSC::tutorialSteps[static_cast<size_t>(PSC::kTutorialSteps - 1)] &&
           PSC::CitiesConquered[static_cast<size_t>(kGateCity)] && engine::PlayerPrefs::GetInt(kSeenKey, 0) == 0;
}

void NewCivilizationUnlockedPromo::Start() {
    // Nothing is created unless the pop-up is due, and the user property is true only when it was
    // really created.
    const bool show = ShouldShow() && engine::Resources::Instantiate(kPopupPath) != nullptr;
    EgyptiansUnlockedUserProperty::Instance()->Set(show);
}

void UnlockedEgyptPopup::Start() {
    uiMapController = TarvelInjector::the().InjectInstance<UIMapController>();
    uiLayersController = TarvelInjector::the().InjectInstance<UILayersController>();
    if (UILayersController* layers = uiLayersController.get()) layer = layers->AddLayer(gameObject(), false);
}

void UnlockedEgyptPopup::Update() {
    if (!closed_ && UILayersController::TakeBackKeyAnyLayer()) OnClose();
}

void UnlockedEgyptPopup::OnClose() {
    if (closed_) return;
    closed_ = true;
    // Marked on closing, not on showing, so a game quit with the pop-up open shows it again.
    engine::PlayerPrefs::SetInt(NewCivilizationUnlockedPromo::kSeenKey, 1);
    engine::PlayerPrefs::Save();
    if (UILayersController* layers = uiLayersController.get()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

void UnlockedEgyptPopup::ButtonGoToEgypt() {
    if (closed_) return;
    if (UIMapController* map = uiMapController.get()) map->ButtonGoToOtherRegion();
    OnClose();
}
