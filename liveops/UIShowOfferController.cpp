/*
 * Slides an offer panel in and out and leads from it to the store. Initialize and UnhideButton
 * choose the pack by index, and UpdateView turns that index into a header picture and a name.
 * OpenOffer and Close both pass the configured interval to the manager's wave counter.
 */
#include "liveops/UIShowOfferController.h"

#include "battle/UIController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Tween.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/OfferPacksManager.h"
#include "map/UIMapController.h"
#include "progression/StoreServices.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using C = ConfigPrefsController;

namespace {
// Bounds-checked lookup: an index outside the configured packs gives null, which callers must
// test.
std::shared_ptr<OfferPackDefinition> Pack(int index) {
    if (index < 0 || index >= static_cast<int>(C::offerPacks.size())) return nullptr;
    return C::offerPacks[static_cast<size_t>(index)];
}
} // namespace

namespace {
void Slide(engine::RectTransform* r, engine::Vec2 to, float duration) {
    if (!r) return;
    // Any slide still running on the panel is stopped first; otherwise a hide during the 1.5 s
    // show would leave two tweens writing the same position.
    engine::Tween::Kill(r);
    engine::Tween::To(r, [r] { return r->anchoredPosition(); }, [r](engine::Vec2 v) { r->SetAnchoredPosition(v); }, to,
                      duration)
        .SetEase(engine::Ease::OutBounce)
        .SetUpdate(true);
}
} // namespace

void UIShowOfferController::Awake() {
    // The panel is placed at once, without a tween, so that it does not slide out of view when the
    // scene starts.
    if (auto* r = mainTransform.get()) r->SetAnchoredPosition(positionHidden);
    _isShowingPopup = false;
}

void UIShowOfferController::Initialize(int typeOfOffer) {
    currentOfferIndex = typeOfOffer;
    UpdateView();
    UnhideButton(typeOfOffer);
}

// Picture and name are looked up separately, and an index that has neither leaves the previous
// ones in place. The name is a localisation key: a pack named Foo would read STORE/foo and show
// the result in capitals.
void UIShowOfferController::UpdateView() {
    if (headerImage && currentOfferIndex >= 0 && currentOfferIndex < static_cast<int>(headerSprites.size()))
        headerImage->sprite = headerSprites[static_cast<size_t>(currentOfferIndex)];
    if (auto pack = Pack(currentOfferIndex); pack && offerNameText)
        offerNameText->text =
            engine::Numbers::ToUpper(engine::Localization::Get("STORE/" + engine::Numbers::ToLower(pack->Name())));
}

void UIShowOfferController::UnhideButton(int typeOfOffer) {
    currentOfferIndex = typeOfOffer;
    _isShowingPopup = true;
    UpdateView();
    Slide(mainTransform.get(), positionShown, 1.5f);
}

void UIShowOfferController::HideButton() {
    Slide(mainTransform.get(), positionHidden, 0.5f);
    // The flag drops as the slide starts, so IsShowingPopup is already false during the half
    // second the panel is still moving.
    _isShowingPopup = false;
}

void UIShowOfferController::OpenOffer() {
    OfferPacksManager::WavesBetweenOffersCounter(C::offerPackInterval);
    // The battle screen is tried first and the map only when there is none, so at most one of them
    // opens the store.
    if (auto* ui = TarvelInjector::the().TryGet<UIController>()) ui->ButtonPressStore(4);
    else if (auto* map = TarvelInjector::the().TryGet<UIMapController>()) map->ButtonPressStore(4);
    const auto pack = Pack(currentOfferIndex);
    // An index without a pack still sends the event, with an empty product name.
    OfferPackPopupOpenedAnalyticEvent::Instance()->Send(PlayerSaveController::playerWave(), pack ? pack->IapName() : "");
    PlayerSaveController::openOffer(true);
}

void UIShowOfferController::Close() {
    OfferPacksManager::WavesBetweenOffersCounter(C::offerPackInterval);
    HideButton();
    // The manager keeps a showing flag of its own, which has to be cleared along with the panel's.
    if (auto* manager = TarvelInjector::the().TryGet<OfferPacksManager>()) manager->_isShowing = false;
}
