/*
 * Drives the bank button's sprite, fill bar and glows from the answers of BankController. Start
 * draws the first state, and Update then polls the bank and redraws only when a fresh reward
 * figure or a change in the video's answer calls for it. Each redraw goes through
 * UpdateIconStatus, which lets StatusFor pick the state and then replaces the running tweens. A
 * payout drains the bar first and redraws once the drain has ended.
 */
#include "progression/UIBankIcon.h"

#include "battle/MainController.h"
#include "battle/Touch_Battle.h"
#include "engine/PlayerPrefs.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/TarvelInjector.h"
#include "progression/BankController.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using C = ConfigPrefsController;

namespace {

void Show(const engine::Ref<engine::Image>& image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}

} // namespace

// Looks the controller up on first need and may still return null, so callers test the result. The
// icon enters itself in the bank only when no other icon is there, so the first one keeps the
// place.
BankController* UIBankIcon::Bank() {
    if (!bankController) bankController = TarvelInjector::the().InjectInstance<BankController>();
    BankController* bank = bankController.get();
    if (bank && !bank->uiBankIcon) bank->uiBankIcon = this;
    return bank;
}

// The order of the tests matters: without a calculated reward the pending figure means nothing, so
// Waiting comes first. With pending 50 and cap 200 the fill is 0.25; below bankExtraRequired that
// is Collect at once, otherwise it stays Waiting until the video has loaded or timed out.
UIBankIcon::Status UIBankIcon::StatusFor(bool rewardCalculated, int pending, int cap, bool videoReady,
                                         bool videoTimedOut) {
    if (!rewardCalculated) return Status::Waiting;
    if (pending <= 0) return Status::Empty;
    // A cap of zero counts as a full bank, which also avoids dividing by zero.
    const float fill = cap > 0 ? static_cast<float>(pending) / static_cast<float>(cap) : 1.0f;
    if (fill < C::bankExtraRequired || videoReady || videoTimedOut) return Status::Collect;
    return Status::Waiting;
}

void UIBankIcon::Start() {
    if (!touchBattle) touchBattle = TarvelInjector::the().InjectInstance<Touch_Battle>();
    UpdateIconStatus();
    CheckTutorialGlow();
}

void UIBankIcon::UpdateIconStatus() {
    BankController* bank = Bank();
    // A missing bank gives -1, which hides the bar just as an empty bank does.
    const int accumulated = bank ? bank->GetRewardAccumulated() : -1;
    const bool pending = BankController::rewardCalculated && accumulated > 0;
    const int cap = BankController::GetMaxReward(-1);
    status_ = StatusFor(BankController::rewardCalculated, accumulated, cap, bank && bank->BankVideoRewardedLoaded(),
                        bank && bank->BankVideoRewardedTimeout());
    SetIconGlow(imageGlowCollect.get(), accumulated > 0);
    Show(imageButtonBankBackground, pending);
    Show(imageButtonBankFill, pending);
    if (engine::Image* fill = imageButtonBankFill.get()) {
        // A drain still running from AnimationPayReward would go on writing over the new fill.
        engine::Tween::Kill(fill);
        fill->fillAmount = pending && cap > 0 ? static_cast<float>(accumulated) / static_cast<float>(cap) : 0.0f;
    }
    engine::Image* state = imageButtonBankStatus.get();
    if (!state) return;
    // The old turn is stopped and the angle set back to zero, because the two states turn about
    // different axes and a leftover angle would tilt the new sprite.
    engine::Tween::Kill(state->gameObject());
    state->transform()->SetLocalEulerAngles({0, 0, 0});
    // The enum value is the array index, so the sprites must stay in the order of Status.
    state->sprite = spriteButtonBankStatus[static_cast<size_t>(status_)];
    if (status_ == Status::Waiting)
        engine::Tween::RotateAround(state->transform(), {0, 0, 1}, -360.0f, 1.5f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetUpdate(true);
    else if (status_ == Status::Collect)
        engine::Tween::RotateAround(state->transform(), {0, 1, 0}, 360.0f, 2.0f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetUpdate(true);
}

void UIBankIcon::Update() {
    BankController* bank = Bank();
    if (!bank || MainController::worldScreen != WorldScreen::Upgrade) return;
    // isChecked lives on the bank, so each time it is cleared there the icon redraws once.
    if (BankController::rewardCalculated && !bank->isChecked) {
        UpdateIconStatus();
        bank->isChecked = true;
    }
    const bool videoAnswer = bank->BankVideoRewardedLoaded() || bank->BankVideoRewardedTimeout();
    // The flag lets one video answer cause one redraw, and it is armed again once the video is
    // neither loaded nor timed out.
    if (videoAnswer && !iconStatusUpdatedByVideo) {
        iconStatusUpdatedByVideo = true;
        UpdateIconStatus();
    } else if (!videoAnswer) {
        iconStatusUpdatedByVideo = false;
    }
}

void UIBankIcon::AnimationPayReward() {
    // The redraw kills tweens on the fill, so it has to come before the drain starts.
    UpdateIconStatus();
    engine::Image* fill = imageButtonBankFill.get();
    if (!fill) return;
    // The callback holds a Ref and tests it, since the icon may be gone when the half second is
    // over.
    engine::TweenUI::Fill(fill, 0.0f, 0.5f).SetUpdate(true).OnComplete([self = engine::Ref<UIBankIcon>(this)] {
        if (UIBankIcon* icon = self.get()) {
            SetIconGlow(icon->imageGlowCollect.get(), false);
            icon->UpdateIconStatus();
        }
    });
}

void UIBankIcon::CheckTutorialGlow() {
    if (!BankController::rewardCalculated) return;
    // A missing key reads as 0 and so counts as first use.
    const bool firstUse = engine::PlayerPrefs::GetInt("tutorialBank", 0) == 0;
    SetIconGlow(imageGlowTutorial.get(), firstUse);
    if (firstUse || PlayerSaveController::pendingBankReward() > 0)
        if (Touch_Battle* camera = touchBattle.get()) camera->MoveCameraToPosition(48.0f);
}

void UIBankIcon::SetIconGlow(engine::Image* image, bool value) {
    // Leaving early when the state is unchanged keeps a running pulse from starting over on each
    // redraw.
    if (!image || image->gameObject()->activeSelf() == value) return;
    image->gameObject()->SetActive(value);
    engine::Tween::Kill(image);
    if (value)
        engine::TweenUI::Color(image, engine::Color{1, 1, 1, 0.25f}, 0.4f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
}
