/*
 * Picks the pack to advertise and runs the life of its pop-up. Awake registers the manager and
 * picks a pack; TryShowOffer then goes through CanShowOffer before ShowOffer creates the pop-up or
 * brings it back. Hiding keeps the pop-up for reuse, while DestroyPopup drops it. The wave counter
 * and the starter-pack flag live in PlayerPrefs, so they outlast this object.
 */
#include "liveops/OfferPacksManager.h"

#include <cctype>

#include "battle/MainController.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/UILayersController.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/PromotionController.h"
#include "liveops/UIShowOfferController.h"
#include "platform/DeviceInfo.h"
#include "progression/InAppsManager.h"
#include "progression/StoreServices.h"
#include "services/ServerTimeManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using C = ConfigPrefsController;

namespace {
bool StarterBought() { return engine::PlayerPrefs::GetInt(OfferPacksManager::kStarterBoughtKey, 0) == 1; }
bool Enabled(size_t index) {
    const auto& packs = C::offerPacks;
    // The bounds and null tests let callers ask about index 0 even when no packs are loaded.
    return index < packs.size() && packs[index] && packs[index]->OfferEnabled();
}
} // namespace

void OfferPacksManager::Awake() {
    TarvelInjector::the().SetObject<OfferPacksManager>(this);
    SetOfferToShow();
}

void OfferPacksManager::OnDestroy() {
    // Another manager may have registered since; removing the entry without this test would
    // unregister that one.
    if (TarvelInjector::the().TryGet<OfferPacksManager>() == this) TarvelInjector::the().RemoveObject<OfferPacksManager>(false);
}

int OfferPacksManager::WavesBetweenOffersCounter() {
    // The configured interval counts until a value is stored: with an interval of 3 and no key,
    // the first decrease stores 2.
    return engine::PlayerPrefs::GetInt(WAVES_BETWEEN_OFFERS_KEY, C::offerPackInterval);
}

void OfferPacksManager::WavesBetweenOffersCounter(int value) { engine::PlayerPrefs::SetInt(WAVES_BETWEEN_OFFERS_KEY, value); }

int OfferPacksManager::DrawOtherPack() {
    std::vector<int> candidates;
    // Starts at 1 to leave out the starter pack. The draw is over the collected list, so with
    // packs 1 and 3 enabled it picks between those two and cannot land on 2.
    for (size_t i = 1; i < C::offerPacks.size(); ++i)
        if (Enabled(i)) candidates.push_back(static_cast<int>(i));
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(engine::Random::Gameplay().Range(0, static_cast<int>(candidates.size())))];
}

void OfferPacksManager::SetOfferToShow() {
    if (StarterBought()) _offerToShow = DrawOtherPack();
    else _offerToShow = Enabled(0) ? 0 : DrawOtherPack();
}

int OfferPacksManager::GetPopupOffer() {
    // The starter pack may have been bought since it was picked, so it is replaced on the next
    // read. Any other pick, -1 included, is kept.
    if (StarterBought() && _offerToShow == 0) _offerToShow = DrawOtherPack();
    return _offerToShow;
}

bool OfferPacksManager::TimeRetrieved() {
    ServerTimeManager* clock = ServerTimeManager::Instance();
    return clock && clock->IsAvailable;
}

bool OfferPacksManager::CanShowOffer(std::string* why) {
    // Writes the reason only when the caller passed a string; on success that string is left
    // untouched.
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    std::string scene = engine::SceneManager::GetActiveScene().name;
    for (char& c : scene) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Outside the map scene an odd screen value blocks the pop-up: 1 and 3 do, 0 and 2 do not.
    if (scene != "mapscene" && static_cast<int>(MainController::worldScreen) % 2 == 1) return fail("a battle runs");
    if (platform::DeviceInfo::InternetReachability() == platform::NetworkReachability::NotReachable)
        return fail("no internet");
    InAppsManager* iaps = InAppsManager::Instance();
    if (!iaps || !iaps->IsAvailable) return fail("no store");
    if (!TimeRetrieved()) return fail("no server time");
    auto* layers = TarvelInjector::the().TryGet<UILayersController>();
    // A missing layers controller does not block the offer, unlike a missing store or server clock
    // above.
    if (layers && !layers->onBaseLayer()) return fail("a window is open");
    if (PlayerSaveController::playerWave() < C::offerPackMinWave) return fail("wave too low");
    if (WavesBetweenOffersCounter() > 0) return fail("waves to wait");
    if (engine::PlayerPrefs::GetInt("tutorialStep_27", 0) != 1) return fail("tutorial not done");
    if (MainController::showingRateOffer) return fail("rate offer showing");
    if (!C::offerspacks_enabled) return fail("offer packs disabled");
    if (PromotionController::isPromoActive()) return fail("a gems promotion runs");
    // This test can redraw the pack, so it runs only after all the others have passed.
    if (GetPopupOffer() < 0) return fail("no pack to advertise");
    return true;
}

void OfferPacksManager::TryShowOffer() {
    if (CanShowOffer()) ShowOffer();
}

void OfferPacksManager::ShowOffer() {
    if (!offerPopup) {
        if (!engine::Resources::HasTemplate(kPopupTemplate)) return;
        offerPopup = engine::Resources::Instantiate(kPopupTemplate);
    } else {
        UnhidePopup();
    }
    // Initialize runs once for each pop-up, when its UI is first found. Later shows reach the UI
    // through UnhidePopup, which passes it the current pack again.
    if (!_offerUI && offerPopup) {
        _offerUI = offerPopup->GetComponentInChildren<UIShowOfferController>(true);
        if (auto* ui = _offerUI.get()) ui->Initialize(GetPopupOffer());
    }
    _isShowing = offerPopup.get() != nullptr;
}

void OfferPacksManager::UnhidePopup() {
    // Tests the counter and the screen itself, since it can be called without going through
    // CanShowOffer.
    if (WavesBetweenOffersCounter() > 0 || !offerPopup || static_cast<int>(MainController::worldScreen) == 1) return;
    offerPopup->SetActive(true);
    if (auto* ui = _offerUI.get()) ui->UnhideButton(GetPopupOffer());
    _isShowing = true;
}

void OfferPacksManager::HidePopup() {
    if (!offerPopup) return;
    // Only the UI's button is told to hide. The object stays, so the next ShowOffer takes the
    // unhide path.
    if (auto* ui = _offerUI.get()) ui->HideButton();
    _isShowing = false;
}

void OfferPacksManager::DestroyPopup() {
    if (auto* popup = offerPopup.get()) engine::Destroy(popup);
    // With both references cleared, the next ShowOffer instantiates a new pop-up and initializes
    // its UI again.
    offerPopup = nullptr;
    _offerUI = nullptr;
    _isShowing = false;
}
