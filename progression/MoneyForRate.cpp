/*
 * Pays gold for rating the game, in two stages tied together by saved flags. ButtonPressRateGame
 * records the press and the debt, opens the rating and schedules GiveReward, which pays through
 * GivePlayerMoney and removes the panel. REWARD_PENDING is 1 from the press until the payment, and
 * TryRestoreRateMoney settles a debt left over from an earlier run without needing a panel.
 */
#include "progression/MoneyForRate.h"

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "engine/GameObject.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelInjector.h"
#include "framework/TweenUITransforms.h"
#include "progression/RewardAnimation.h"
#include "progression/VictoriesUI.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

void MoneyForRate::Start() {
    if (!uiController) uiController = TarvelInjector::the().InjectInstance<UIController>();
}

void MoneyForRate::SetData() {
    if (textMoneyReward)
        textMoneyReward->text = engine::Numbers::GroupedNoZero(ConfigPrefsController::GetRateIncome(PSC::playerWave()));
    // The tween must be found before Show, which does nothing without one.
    if (!uiTween) uiTween = gameObject()->GetComponent<TweenUITransforms>();
    Show();
}

void MoneyForRate::Show() {
    if (TweenUITransforms* tween = uiTween.get()) tween->TweenFromTo();
}

void MoneyForRate::Hide() {
    if (TweenUITransforms* tween = uiTween.get()) tween->TweenToFrom();
}

void MoneyForRate::ButtonPressRateGame() {
    // pressed_ is never reset, so a second tap during the delay cannot schedule a second payment.
    if (VictoriesUI::IsRequiredIdleScreen || pressed_) return;
    pressed_ = true;
    PlayerPrefs::SetInt(GAME_RATED, 1);
    PlayerPrefs::SetInt(REWARD_PENDING, 1);
    // Saved before the rating opens, since the player may leave the game there and not return.
    PSC::CheckpointSave();
    TarvelEngineSocial::RateApp();
    Invoke("GiveReward", [this] { GiveReward(); }, kRewardDelay);
}

void MoneyForRate::GiveReward() {
    GivePlayerMoney();
    // Tried again in case Start found no controller; the payment above does not depend on it.
    if (!uiController) uiController = TarvelInjector::the().InjectInstance<UIController>();
    if (UIController* ui = uiController.get(); ui && MainController::worldScreen == WorldScreen::Upgrade) {
        ui->UpdateUIUpgrade();
        ui->UpdateExclamationUnits();
    }
    engine::Destroy(gameObject());
}

void MoneyForRate::GivePlayerMoney() {
    // The amount is worked out for the wave at payment time, so a restored reward uses the current
    // wave.
    const int gold = ConfigPrefsController::GetRateIncome(PSC::playerWave());
    PlayerPrefs::SetInt(REWARD_PENDING, 0);
    // The cleared flag reaches the disk in the same save as the gold.
    PSC::SaveJustMoney(PSC::playerMoney() + static_cast<float>(gold));
    EarnedGoldAnalyticEvent::Instance()->Send(EarnedGoldAnalyticEvent::EarnSources::RATE, PSC::playerWave(),
                                              static_cast<float>(gold), AnalyticPlatforms::DEFAULT);
    RewardAnimation::ShowMoney(kRewardPath, gold);
}

void MoneyForRate::TryRestoreRateMoney() {
    // Both flags default to 0, so a player who never pressed the button gets nothing. Payment
    // clears the pending flag, which makes a repeated call harmless.
    if (PlayerPrefs::GetInt(GAME_RATED, 0) == 1 && PlayerPrefs::GetInt(REWARD_PENDING, 0) == 1) GivePlayerMoney();
}
