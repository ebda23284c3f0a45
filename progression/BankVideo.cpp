/*
 * Offers a rewarded video for a larger bank payout and hands the choice to the bank controller.
 * Initialize has to run first; ButtonVideo then asks for the ad, whose outcome arrives later in
 * OnVideoClosed, while the close button and the back key collect the plain amount. The ways out
 * all end in CloseWindow, and its closed_ flag turns later calls into no-ops.
 */
#include "progression/BankVideo.h"

#include "engine/GameObject.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "progression/BankController.h"
#include "framework/NumberPattern.h"
#include "progression/UIBankIcon.h"
#include "services/AdsManager.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"

namespace {

template <class Event>
void SendBank() {
    Event::Instance()->Send(Event::Sources::BANK);
}

} // namespace

// The last argument is ignored: the text shows the configured share, so a multiplier of 0.5 is
// formatted as 50.
void BankVideo::Initialize(BankController* bank, SfxUIController* sfx, UIBankIcon* icon, float) {
    bankController = bank;
    sfxUIController = sfx;
    uiBankIcon = icon;
    rewardAmountPercentage = ConfigPrefsController::bankExtraMultiplier;
    uiLayersController = TarvelInjector::the().InjectInstance<UILayersController>();
    if (textReward) textReward->text = "+" + NumberPattern::Format(rewardAmountPercentage * 100.0f, "###,###.##") + "%";
    SendBank<AdsVideoOfferedAnalyticEvent>();
    if (UILayersController* layers = uiLayersController.get()) layer = layers->AddLayer(gameObject(), false);
}

void BankVideo::ButtonVideo() {
    if (closed_) return;
    SendBank<AdsVideoRequestedAnalyticEvent>();
    AdsManager* ads = AdsManager::Instance();
    // Nothing is paid here; the impression counts only if the ad call returns true.
    if (ads && ads->ShowRewardedVideo("")) SendBank<AdsVideoImpressionAnalyticEvent>();
}

void BankVideo::ButtonClose() { GiveReward(false); }

void BankVideo::OnVideoClosed(bool earned, bool deferred) {
    if (closed_) return;
    // An unearned video closes the offer without calling PayReward; a deferred one leaves the
    // window open.
    if (earned) GiveReward(true);
    else if (!deferred) CloseWindow();
}

void BankVideo::GiveReward(bool giveExtra) {
    if (closed_) return;
    if (giveExtra) SendBank<AdsVideoRewardedAnalyticEvent>();
    if (SfxUIController* sfx = sfxUIController.get()) sfx->PlaySound(SfxUI::ClickBuy);
    if (UIBankIcon* icon = uiBankIcon.get()) icon->AnimationPayReward();
    if (BankController* bank = bankController.get()) bank->PayReward(giveExtra);
    CloseWindow();
}

void BankVideo::CloseWindow() {
    if (closed_) return;
    // Set before the teardown, so a call arriving during it returns at once.
    closed_ = true;
    if (UILayersController* layers = uiLayersController.get()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

void BankVideo::Update() {
    if (closed_) return;
    if (UILayersController* layers = uiLayersController.get(); layers && layers->TakeBackKey(layer)) ButtonClose();
}
