/*
 * Drives the win track from opening through payment to closing. Initialize picks the home or the
 * map setup and must run before Show, which slides the window in. OnShown then flies the marker
 * for a new win or goes straight to the reward check; CheckReward pays and EmptySlots clears the
 * row. Setting isShowing starts the timer in Update, which ends in Hide. Tween callbacks carry
 * control between these steps, so they look the track up again before using it.
 */
#include "progression/VictoriesUI.h"

#include <algorithm>

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "progression/ClaimChestBehaviour.h"
#include "progression/RewardAnimation.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

namespace {

constexpr engine::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}

} // namespace

void VictoriesUI::ResetForTests() { IsRequiredIdleScreen = false; }

VictoriesUI* VictoriesUI::Current() { return TarvelInjector::the().InjectInstance<VictoriesUI>(); }

// One track per scene: a new one replaces the one before it.
void VictoriesUI::Awake() {
    if (VictoriesUI* previous = Current(); previous && previous != this) previous->Retire();
    TarvelInjector::the().SetObject<VictoriesUI>(this);
}

void VictoriesUI::OnDestroy() {
    // A replaced track is no longer the registered one. Returning here keeps it from removing its
    // successor's registration or clearing a lock the successor has set.
    if (Current() != this) return;
    // A track that goes before paying leaves no lock behind: the next track
    // made from the same count sets it again.
    if (!paid_) IsRequiredIdleScreen = false;
    TarvelInjector::the().RemoveObject<VictoriesUI>(false);
}

void VictoriesUI::Retire() {
    if (retired_) return;
    // Set before anything else, because CheckReward refuses to pay once it is true.
    retired_ = true;
    isShowing = false;
    if (Current() == this) {
        if (!paid_) IsRequiredIdleScreen = false;
        TarvelInjector::the().RemoveObject<VictoriesUI>(false);
    }
    // Tweens are stopped by target. The track itself is in the list because EmptySlots starts its
    // delayed calls with the track as target.
    for (engine::Object* target : std::initializer_list<engine::Object*>{
             transformWindow.get(), transformButtonShow.get(), transformVictory.get(), imageVictory.get(), gameObject(), this})
        if (target) engine::Tween::Kill(target);
    if (transformVictory) engine::Tween::Kill(transformVictory->gameObject());
    if (imageVictory) engine::Tween::Kill(imageVictory->gameObject());
    engine::Destroy(gameObject());
}

void VictoriesUI::Initialize(bool addVictory) {
    if (!buttonShow && transformButtonShow) buttonShow = transformButtonShow->gameObject()->GetComponent<engine::Button>();
    isAddingVictory = addVictory;
    if (transformVictory) transformVictory->gameObject()->SetActive(false);
    // The scene name decides the counter, the number of slots and the positions. It must be
    // settled before the next line, since CounterKey depends on it.
    isMap_ = engine::SceneManager::GetActiveScene().name == "MapScene";
    actualVictories = PlayerPrefs::GetInt(CounterKey(), 0);
    victoriesRequired = isMap_ ? victoriesMap : victoriesMain;
    positionShownSelected = isMap_ ? positionShownMap : positionShownMain;
    positionHiddenSelected = isMap_ ? positionHiddenMap : positionHiddenMain;
    positionHideButton = isMap_ ? positionHiddenButtonMap : positionHiddenButtonMain;
    positionShowButton = isMap_ ? positionShowButtonMap : positionShowButtonMain;
    if (transformWindow) transformWindow->SetAnchoredPosition(positionHiddenSelected);
    // The stored count already includes the new win, whose slot stays off for the marker to land
    // on. A count of 4 with addVictory lights slots 0 to 2, and FlyMarker aims at slot 3.
    const int on = actualVictories - (addVictory ? 1 : 0);
    for (int i = 0; i < victoriesRequired && i < static_cast<int>(imageSlot.size()); ++i)
        SetSprite(imageSlot[static_cast<size_t>(i)], i < on ? spriteSlotOn : spriteSlotOff);
    if (actualVictories >= victoriesRequired) IsRequiredIdleScreen = true;
}

void VictoriesUI::Show() {
    engine::RectTransform* window = transformWindow.get();
    if (window) engine::Tween::Kill(window);
    if (transformButtonShow) engine::Tween::Kill(transformButtonShow.get());
    // During the slide isShowing is false and the timer is zero, so the test in ButtonShowAgain
    // would pass; the disabled button is what holds back a second Show.
    if (buttonShow) buttonShow->interactable = false;
    // With no window there is no slide to wait for, but the marker and payment steps still have to
    // run.
    if (!window) {
        OnShown();
        return;
    }
    engine::TweenUI::AnchoredPosition(window, positionShownSelected, 0.75f)
        .SetDelay(0.5f)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true)
        .OnComplete([self = engine::Ref<VictoriesUI>(this)] {
            if (VictoriesUI* track = self.get()) track->OnShown();
        });
    if (engine::RectTransform* button = transformButtonShow.get())
        engine::TweenUI::AnchoredPosition(button, positionHideButton, 1.0f).SetEase(engine::Ease::InOutSine).SetUpdate(true);
}

void VictoriesUI::OnShown() {
    if (isAddingVictory) {
        // Cleared so that opening the same track again does not fly the marker for a win already
        // shown.
        isAddingVictory = false;
        FlyMarker();
        return;
    }
    if (IsRequiredIdleScreen && CheckReward()) EmptySlots();
    isShowing = true;
}

void VictoriesUI::FlyMarker() {
    engine::RectTransform* marker = transformVictory.get();
    // Win n lands on slot n - 1: with ten slots, a count of 10 gives 9 and a count of 12 is held
    // at 9 too. The inner max keeps the upper bound from falling below 0, as std::clamp requires;
    // the next line turns an empty list away before it is indexed.
    const int slot = std::clamp(actualVictories - 1, 0, std::max(0, static_cast<int>(transformSlot.size()) - 1));
    if (!marker || transformSlot.empty() || !transformSlot[static_cast<size_t>(slot)]) {
        OnMarkerArrived();
        return;
    }
    marker->gameObject()->SetActive(true);
    marker->transform()->localScale = {5, 5, 5};
    engine::Tween::Scale(marker->transform(), 1.0f, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::InOutSine).SetUpdate(true);
    engine::TweenUI::AnchoredPosition(marker, transformSlot[static_cast<size_t>(slot)]->anchoredPosition(), 0.5f)
        .SetDelay(0.25f)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true)
        .OnComplete([self = engine::Ref<VictoriesUI>(this)] {
            if (VictoriesUI* track = self.get()) track->OnMarkerArrived();
        });
}

void VictoriesUI::OnMarkerArrived() {
    // The payment is made before the flash starts, so it does not depend on the animation
    // finishing. Emptying the slots and starting the hide timer wait for the flash.
    const bool paid = CheckReward();
    auto done = [self = engine::Ref<VictoriesUI>(this), paid] {
        VictoriesUI* track = self.get();
        if (!track) return;
        if (paid) track->EmptySlots();
        track->isShowing = true;
    };
    engine::Image* image = imageVictory.get();
    if (!image) {
        done();
        return;
    }
    engine::Tween::Scale(image->transform(), 1.5f, 0.4f).SetLoops(2, engine::LoopType::Yoyo).SetUpdate(true);
    image->color = engine::Color::white();
    engine::TweenUI::Color(image, kYellow, 0.4f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetUpdate(true)
        .OnComplete(done);
}

bool VictoriesUI::CheckReward() {
    if (retired_) return false;
    // The stored count decides: another track that already paid has cleared it.
    if (PlayerPrefs::GetInt(CounterKey(), 0) < victoriesRequired) {
        // This track was full when it was made and so set the lock, but the stored count has
        // dropped since. A track that was not full leaves the lock as it is.
        if (actualVictories >= victoriesRequired) IsRequiredIdleScreen = false;
        return false;
    }
    if (isMap_) {
        if (!claimChestBehaviour) claimChestBehaviour = GetComponent<ClaimChestBehaviour>();
        ClaimChestBehaviour* claim = claimChestBehaviour.get();
        if (!claim) {
            // No chest given: the wins stay counted for a later payment.
            LogHelper::LogError("ClaimChestBehaviour in Null");
            IsRequiredIdleScreen = false;
            return false;
        }
        // Written before the claim: the claim's save stores the reset with the pending chest.
        PlayerPrefs::SetInt(kMapKey, 0);
        claim->ClaimChest(ChestGrade::Bronze);
    } else {
        const int gems = ConfigPrefsController::rewardWavesGems;
        PSC::AddGems(gems);
        PlayerPrefs::SetInt(kMainKey, 0);
        EarnedGemsAnalyticEvent::Instance()->Send(EarnedGemsAnalyticEvent::Sources::WAVES, PSC::playerWave(),
                                                  static_cast<float>(gems));
        RewardAnimation::ShowMoney(kCrystalRewardPath, gems);
        if (UIController* display = UpgradeWindowHooks::Display()) display->UpdateUIGems(true);
    }
    actualVictories = 0;
    isChestCleared = true;
    // Tells OnDestroy and Retire that this track's lock is settled, so they leave the flag alone.
    paid_ = true;
    // Follows the grant and the cleared counter in both branches, and comes before the lock is
    // lifted.
    PSC::CheckpointSave();
    IsRequiredIdleScreen = false;
    return true;
}

void VictoriesUI::EmptySlots() {
    // Slots go dark from the last to the first: i only sets the delay, and each call takes its
    // slot from this counter. With ten slots the calls are set for 0.5 s, 0.7 s and so on up to
    // 2.3 s, which is less than showTimeLimit.
    slotCounterHide = victoriesRequired - 1;
    for (int i = 0; i < victoriesRequired; ++i)
        engine::Tween::DelayedCall(
            this, 0.5f + 0.2f * static_cast<float>(i),
            [self = engine::Ref<VictoriesUI>(this), first = i == 0] {
                VictoriesUI* track = self.get();
                if (!track) return;
                // The marker rests on one of the slots, so it goes as the first slot is emptied.
                if (first && track->transformVictory) track->transformVictory->gameObject()->SetActive(false);
                const int slot = track->slotCounterHide--;
                if (slot >= 0 && slot < static_cast<int>(track->imageSlot.size()))
                    SetSprite(track->imageSlot[static_cast<size_t>(slot)], track->spriteSlotOff);
            },
            true);
}

void VictoriesUI::Update() {
    if (!isShowing) return;
    showTimeCounter += engine::Time::unscaledDeltaTime();
    if (showTimeCounter >= showTimeLimit) Hide();
}

void VictoriesUI::Hide() {
    engine::RectTransform* window = transformWindow.get();
    if (window) engine::Tween::Kill(window);
    if (transformButtonShow) engine::Tween::Kill(transformButtonShow.get());
    if (buttonShow) buttonShow->interactable = true;
    // Cleared before the slide so that Update does not call Hide again every frame. The zeroed
    // timer is what lets ButtonShowAgain open the track again.
    isShowing = false;
    showTimeCounter = 0.0f;
    // A squared distance below 1e-10 means less than 0.00001 from the hidden position, so there is
    // nothing to slide.
    if (!window || (window->anchoredPosition() - positionHiddenSelected).SqrMagnitude() < 1e-10f) {
        OnHidden();
        return;
    }
    engine::TweenUI::AnchoredPosition(window, positionHiddenSelected, 1.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true)
        .OnComplete([self = engine::Ref<VictoriesUI>(this)] {
            if (VictoriesUI* track = self.get()) track->OnHidden();
        });
    if (engine::RectTransform* button = transformButtonShow.get())
        engine::TweenUI::AnchoredPosition(button, positionShowButton, 0.6f).SetEase(engine::Ease::InOutSine).SetUpdate(true);
}

void VictoriesUI::OnHidden() {
    // The home track is destroyed once hidden, except on the Upgrade screen; the map's track
    // stays, ready to be opened again.
    if (!isMap_ && MainController::worldScreen != WorldScreen::Upgrade) engine::Destroy(gameObject());
}

void VictoriesUI::ButtonShowAgain() {
    if (!isShowing && showTimeCounter <= 0.0f) Show();
}
