/*
 * Offers gold for a rewarded video through a button that slides between a hidden and a shown
 * position. SetData writes the amount and brings the button in, a press asks the ads manager for a
 * video, and the base class reports the close to OnVideoClosed, which pays if the reward was
 * earned and then destroys the object. The amount is worked out from the current wave twice, once
 * for the label and once for the payment.
 */
#include "progression/MoneyForVideo.h"

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "engine/GameObject.h"
#include "engine/Numbers.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/TarvelInjector.h"
#include "progression/RewardAnimation.h"
#include "progression/VictoriesUI.h"
#include "services/AdsManager.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

namespace {

template <class Event>
void SendWaves() {
    Event::Instance()->Send(Event::Sources::WAVES, AnalyticPlatforms::DEFAULT);
}

} // namespace

void MoneyForVideo::Awake() {
    RewardedVideoWatcher::Awake();
    uiController = TarvelInjector::the().InjectInstance<UIController>();
    SendWaves<AdsVideoOfferedAnalyticEvent>();
}

void MoneyForVideo::Slide(engine::Vec2 to, float seconds, bool realtime) {
    engine::RectTransform* button = mainTransform.get();
    if (!button) return;
    // A slide still running is ended first, so a hide soon after a show does not leave two tweens
    // writing the same position.
    engine::Tween::Kill(button);
    engine::TweenUI::AnchoredPosition(button, to, seconds).SetEase(engine::Ease::OutBounce).SetUpdate(realtime);
}

void MoneyForVideo::SetData() {
    if (textMoneyReward)
        textMoneyReward->text = engine::Numbers::GroupedNoZero(ConfigPrefsController::GetVideosIncome(PSC::playerWave()));
    // The jump to the hidden place gives the slide its starting point: with the default positions
    // the button rises from y -150 to 0 in 1.5 s.
    if (mainTransform) mainTransform->SetAnchoredPosition(positionHidden);
    Slide(positionShown, 1.5f, false);
}

void MoneyForVideo::HideButton() { Slide(positionHidden, 0.5f, true); }
void MoneyForVideo::UnhideButton() { Slide(positionShown, 1.5f, true); }

void MoneyForVideo::ButtonPressPlayVideo() {
    // The request is counted before the checks below, so a press that leads to no video still
    // counts; an impression needs ShowRewardedVideo to return true.
    SendWaves<AdsVideoRequestedAnalyticEvent>();
    if (VictoriesUI::IsRequiredIdleScreen || finished_) return;
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->ShowRewardedVideo("")) SendWaves<AdsVideoImpressionAnalyticEvent>();
}

void MoneyForVideo::OnVideoClosed(bool earned, bool) {
    // One payment per offer, even if a second close arrives before it goes.
    if (finished_) return;
    finished_ = true;
    if (earned) GivePlayerReward();
    engine::Destroy(gameObject());
}

void MoneyForVideo::GivePlayerReward() {
    SendWaves<AdsVideoRewardedAnalyticEvent>();
    const int gold = ConfigPrefsController::GetVideosIncome(PSC::playerWave());
    PSC::SaveJustMoney(PSC::playerMoney() + static_cast<float>(gold));
    RewardAnimation::ShowMoney(kRewardPath, gold);
    // This comes after the money is saved, so the upgrade screen is redrawn with the new total.
    if (UIController* ui = uiController.get(); ui && MainController::worldScreen == WorldScreen::Upgrade) {
        ui->UpdateUIUpgrade();
        ui->UpdateExclamationUnits();
    }
    EarnedGoldAnalyticEvent::Instance()->Send(EarnedGoldAnalyticEvent::EarnSources::AD, PSC::playerWave(),
                                              static_cast<float>(gold), AnalyticPlatforms::DEFAULT);
}
