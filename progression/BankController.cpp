/*
 * Income for time away is worked out from a saved stamp, held as a pending reward and paid when
 * the player collects it. CheckStatus drives this: until rewardCalculated is set it runs
 * CheckReward, which turns the time since the stamp into pending money, and afterwards it runs
 * SaveBankStamp, which moves the stamp on. Regaining focus clears the flag, so the time away is
 * counted again from the last stamp. Both steps need an available clock and do nothing without
 * one. The button code reads the same flag and pending amount to choose between collecting,
 * offering a video and opening a window.
 */
#include "progression/BankController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Engine.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "framework/SfxUIController.h"
#include "framework/UIGenericDialog.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"
#include "progression/BankVideo.h"
#include "progression/RewardAnimation.h"
#include "progression/UIBankIcon.h"
#include "progression/UIBankMenu.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"
#include "services/AnalyticEvents.h"
#include "services/LocalNotificationsManager.h"
#include "services/ServerTimeManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "state/SaveStoreReader.h"

using C = ConfigPrefsController;
using PSC = PlayerSaveController;
using engine::PlayerPrefs;

namespace {

int BankLevels() { return static_cast<int>(C::bankMultiplier.size()); }

// A level outside the table multiplies by 0, so level -1 earns nothing and also has a cap of 0.
float Multiplier(int level) {
    if (level < 0 || level >= BankLevels()) return 0.0f;
    return C::bankMultiplier[static_cast<size_t>(level)];
}

} // namespace

void BankController::ResetForTests() {
    rewardCalculated = false;
    clock = {};
}

bool BankController::ClockAvailable() const {
    // An override in clock wins over the server's time, here and in the two methods below. Without
    // either, ClockNow gives 0, which would be read as a real time, so test ClockAvailable before
    // using it.
    if (clock.available) return clock.available();
    const ServerTimeManager* server = _serverTimeManager.get();
    return server && server->IsAvailable;
}

bool BankController::ClockPaused() const {
    if (clock.paused) return clock.paused();
    const ServerTimeManager* server = _serverTimeManager.get();
    return server && server->IsPaused();
}

double BankController::ClockNow() const {
    if (clock.now) return clock.now();
    const ServerTimeManager* server = _serverTimeManager.get();
    return server ? server->lastTimeStamp() : 0.0;
}

// The pending reward is read before CheckStatus, because CheckReward adds to it. If the clock is
// not available yet, that first CheckStatus changes nothing and OnTimeRetrieved runs it again once
// the time arrives.
void BankController::Initialize() {
    _isInitialized = true;
    if (PlayerPrefs::HasKey(KeyPendingReward)) {
        // The stored value is a float and is rounded down to whole money: 12.9 becomes 12. A
        // failed read keeps the amount already held instead of setting it to 0.
        if (auto stored = save_store::TryReadFloat(KeyPendingReward))
            PSC::pendingBankReward(engine::SaturateToInt(std::floor(*stored)));
        else
            LogHelper::LogError("reading \"bankCheckPendingReward\" failed; the pending reward stays " +
                                engine::Numbers::Int(PSC::pendingBankReward()));
    }
    _localNotificationsManager = LoadableSingleton<LocalNotificationsManager>::Instance();
    _serverTimeManager = LoadableSingleton<ServerTimeManager>::Instance();
    _uiController = TarvelInjector::the().InjectInstance<UIController>();
    if (ServerTimeManager* server = _serverTimeManager.get()) {
        server->onTimeRetrieved.AddSingleCallback(engine::Bind(this, &BankController::OnTimeRetrieved));
        // Remembers that the callback is still waiting, so OnDestroy removes it only in that case.
        timeCallbackAdded_ = true;
    }
    CheckStatus();
    TarvelInjector::the().SetObject<BankController>(this);
}

// Makes the bank icon unless one is already set. Without a canvas or an icon template the bank
// works on with no icon, which is why the other methods test uiBankIcon before using it.
void BankController::Start() {
    if (uiBankIcon) return;
    UIController* ui = _uiController ? _uiController.get() : UpgradeWindowHooks::Display();
    engine::GameObject* canvas = ui ? ui->canvasUpgradeBank.get() : nullptr;
    if (!canvas || !engine::Resources::HasTemplate(kIconPath)) return;
    engine::Transform* button = canvas->transform()->Find("ButtonPressUpgradeBank");
    engine::GameObject* icon = engine::Resources::Instantiate(kIconPath, button ? button : canvas->transform());
    if (auto* component = icon ? icon->GetComponentInChildren<UIBankIcon>(true) : nullptr) {
        component->bankController = this;
        uiBankIcon = component;
    }
}

void BankController::OnTimeRetrieved() {
    timeCallbackAdded_ = false;
    CheckStatus();
}

void BankController::OnDestroy() {
    if (timeCallbackAdded_)
        if (ServerTimeManager* server = _serverTimeManager.get())
            server->onTimeRetrieved.RemoveCallback(engine::Bind(this, &BankController::OnTimeRetrieved));
    // Another controller may have registered itself since; its registration must stay.
    if (TarvelInjector::the().InjectInstance<BankController>() == this)
        TarvelInjector::the().RemoveObject<BankController>(false);
}

void BankController::CheckStatus() {
    // A paused clock returns before the timer is reset, so once the interval is over Update tries
    // again on each frame until the pause ends. An unavailable clock passes this test and is tried
    // again only after a full interval.
    if (ClockAvailable() && ClockPaused()) return;
    _timeToCheckStatus = 0.0f;
    if (!_isInitialized) return;
    if (rewardCalculated)
        SaveBankStamp();
    else
        CheckReward();
}

// Adds the income of an absence to what is already held, up to the cap. With 30 minutes, an income
// of 10, a multiplier of 0.5 and 20 held, 30 * 5 = 150 is added and the result is 170; a cap of
// 100 would make it 100.
int BankController::AccruedReward(double minutes, float incomePerMinute, int level, int pending, int cap) {
    // A clock that went backwards pays nothing; a long absence pays a full bank.
    const double clamped = std::clamp(minutes, 0.0, static_cast<double>(C::bankMinutesFull));
    const int held = std::max(pending, 0);
    // Written as a negated test so that a NaN also ends here and leaves the held amount as it is.
    if (!(clamped > 1.0)) return held;
    const float income = std::max(incomePerMinute, 0.0f);
    const float added = std::max(static_cast<float>(clamped) * (income * Multiplier(level)), 0.0f);
    // Summed in 64 bits, since two large int values could overflow before the cap is applied.
    const int64_t total = static_cast<int64_t>(held) + engine::SaturateToInt(added);
    return static_cast<int>(std::min<int64_t>(total, std::max(cap, 0)));
}

void BankController::CheckReward() {
    if (!ClockAvailable() || rewardCalculated) return;
    // The level and the income come from the values saved with the stamp, so an absence is paid at
    // the rates that held when it began. A saved level below 0 earns nothing.
    const int level = save_store::ReadInt(KeyBankCheckLevel, 0);
    if (PlayerPrefs::HasKey(KeyTimeStamp) && level >= 0) {
        const auto stamp = engine::Numbers::ParseDouble(PlayerPrefs::GetString(KeyTimeStamp, ""));
        if (!stamp) {
            LogHelper::LogError("the bank's stamp is unreadable; income counts from now");
        } else {
            using namespace std::chrono;
            const auto elapsed = ServerTimeManager::UnixTimeStampToDateTime(ClockNow()) -
                                 ServerTimeManager::UnixTimeStampToDateTime(*stamp);
            const double minutes = duration_cast<duration<double, std::ratio<60>>>(elapsed).count();
            // An absence no longer than the minimum adds nothing, and the CheckStatus call at the
            // end still moves the stamp past it, so short absences do not add up.
            if (std::clamp(minutes, 0.0, static_cast<double>(C::bankMinutesFull)) > minimumMinutesNeeded) {
                float income = 0.0f;
                if (PlayerPrefs::HasKey(KeyMoneyPerMinute)) {
                    if (auto v = save_store::TryReadFloat(KeyMoneyPerMinute)) income = *v;
                    else LogHelper::LogError("reading \"bankCheckColoniesIncome\" failed; the income counts as 0");
                }
                // The income is the saved one, but the cap is worked out from the current colonies
                // income at the saved level.
                PSC::pendingBankReward(AccruedReward(minutes, income, level, PSC::pendingBankReward(), GetMaxReward(level)));
                // The reward and the stamp that ends its time go in one commit: a
                // kill between two would leave the old stamp, and pay the time again.
                SaveBankStamp();
                isChecked = false;
            }
        }
    }
    // Must be set before CheckStatus, which would otherwise call back into this method without
    // end. With the flag set, that call goes to SaveBankStamp instead, also when there was no
    // stamp or an unreadable one, so counting starts from now.
    rewardCalculated = true;
    CheckStatus();
}

// The time, level and income are one set: CheckReward multiplies the time since the stamp by the
// other two, so they have to be written together. Moving the stamp without counting first gives up
// the time since the old one, which is why CheckStatus comes here only after the reward is
// calculated.
void BankController::SaveBankStamp() {
    if (!ClockAvailable()) return;
    PlayerPrefs::SetString(KeyTimeStamp, engine::Numbers::Double(ClockNow()));
    PlayerPrefs::SetInt(KeyBankCheckLevel, PSC::BankLvl);
    PlayerPrefs::SetFloat(KeyMoneyPerMinute, static_cast<float>(C::GetColoniesIncome()));
    PlayerPrefs::Save();
    SetNotification();
}

void BankController::SetNotification() {
    LocalNotificationsManager* notifications = _localNotificationsManager.get();
    if (!notifications || !notifications->IsAvailable) return;
    // Cancelled first, since this runs at every stamp: one reminder stays, timed from the latest
    // stamp, and it goes when the setting is off or there is no bank.
    notifications->CancelNotification(BANK_NOTIFICATION_ID);
    if (PlayerPrefs::GetInt(KeyBankNotification, 0) == 1 && PSC::BankLvl >= 0)
        notifications->ScheduleNotification(C::bankMinutesFull * 60, engine::Localization::Get("BANK/notification_title"),
                                            engine::Localization::Get("BANK/notification_body"), BANK_NOTIFICATION_ID,
                                            C::bankMinutesFullRepeat * 60);
}

int BankController::GetRewardAccumulated() const {
    // -1 stands both for a reward not yet calculated and for an empty bank; DecideButton tells the
    // two apart by rewardCalculated.
    if (!rewardCalculated || PSC::pendingBankReward() <= 0) return -1;
    return PSC::pendingBankReward();
}

float BankController::GetRewardPerMinute(int bankLevel) {
    if (bankLevel < 0) return 0.0f;
    return Multiplier(bankLevel) * static_cast<float>(C::GetColoniesIncome());
}

// A full bank is the income per minute over bankMinutesFull: with an income of 10, a multiplier of
// 0.5 and 480 minutes it holds 2400. Passing -1 means the level saved with the stamp, not the
// current one.
int BankController::GetMaxReward(int bankLevel) {
    if (bankLevel == -1) bankLevel = save_store::ReadInt(KeyBankCheckLevel, 0);
    return engine::SaturateToInt(GetRewardPerMinute(bankLevel) * static_cast<float>(C::bankMinutesFull));
}

// Pays nothing without a clock, and the pending amount then stays for a later call. The final
// CheckStatus runs whether or not something was paid.
void BankController::PayReward(bool giveExtra) {
    if (!rewardCalculated) CheckReward();
    if (ClockAvailable() && PSC::pendingBankReward() > 0 && rewardCalculated) {
        int reward = PSC::pendingBankReward();
        // The extra comes on top of the reward: 100 with a multiplier of 0.5 pays 150. Both steps
        // saturate, so a huge reward stops at the int limit instead of wrapping.
        if (giveExtra) reward = engine::SaturatingAdd(reward, engine::SaturateToInt(C::bankExtraMultiplier * static_cast<float>(reward)));
        RewardAnimation::ShowMoney(kMoneyRewardPath, reward);
        PSC::AddMoney(reward);
        // Cleared after the money is added and before the save call, so that what is saved does
        // not hold the reward a second time.
        PSC::pendingBankReward(0);
        PSC::SaveBoughtBuilding();
        EarnedGoldAnalyticEvent::Instance()->Send(EarnedGoldAnalyticEvent::EarnSources::BANK, PSC::playerWave(),
                                                  static_cast<float>(reward), AnalyticPlatforms::DEFAULT);
        if (UIController* ui = _uiController.get(); ui && MainController::worldScreen == WorldScreen::Upgrade) {
            ui->UpdateExclamationUnits();
            ui->UpdateUIUpgrade();
            ui->UpdateExclamationUnits();
        }
    }
    CheckStatus();
}

void BankController::Update() {
    if (!_isInitialized) return;
    _timeToCheckStatus += engine::Time::deltaTime();
    if (_timeToCheckStatus >= timeToCheckStatusFlag) CheckStatus();
    const AdsManager* ads = AdsManager::Instance();
    _bankVideoRewardedLoaded = ads && ads->IsAdAvailable(AdTypes::REWARDED_VIDEO);
    if (!ClockAvailable()) return;
    // A loaded video restarts the wait, so losing it later gives the full waiting time again
    // before the timeout.
    if (_bankVideoRewardedLoaded) {
        _bankVideoRewardedCounter = 0.0f;
        _bankVideoRewardedTimeout = false;
        return;
    }
    // Counted in unscaled time, so slowed game time does not prolong the wait. It stands still
    // while the clock is unavailable, because of the return above.
    _bankVideoRewardedCounter += engine::Time::unscaledDeltaTime();
    if (_bankVideoRewardedCounter >= _bankVideoRewardedTimer) _bankVideoRewardedTimeout = true;
}

// Filling the timer makes the next Update count the absence at once instead of after an interval.
// Until then GetRewardAccumulated gives -1 and the button answers NoConnection.
void BankController::OnApplicationFocus(bool focus) {
    if (!focus) return;
    rewardCalculated = false;
    _timeToCheckStatus = timeToCheckStatusFlag;
}

BankController::ButtonAction BankController::DecideButton(bool idleLocked) const {
    if (idleLocked) return ButtonAction::None;
    const int accumulated = GetRewardAccumulated();
    if (rewardCalculated && accumulated > 0) {
        const int cap = GetMaxReward(-1);
        // A cap of 0 counts as full, which avoids dividing by zero. With 900 held of 1000 the fill
        // is 0.9; if bankExtraRequired were 0.8, a loaded video would be offered, a missing one
        // waited for, and after the timeout the reward collected plainly. Below the threshold it
        // is collected without a video.
        const float fill = cap > 0 ? static_cast<float>(accumulated) / static_cast<float>(cap) : 1.0f;
        if (fill >= C::bankExtraRequired) {
            if (_bankVideoRewardedLoaded) return ButtonAction::OfferVideo;
            if (!_bankVideoRewardedTimeout) return ButtonAction::Wait;
        }
        return ButtonAction::Collect;
    }
    return rewardCalculated ? ButtonAction::OpenWindow : ButtonAction::NoConnection;
}

BankController::ButtonAction BankController::PressBankButton(bool idleLocked) {
    // Decided once, before anything below changes the pending amount, and returned to the caller
    // as the action taken.
    const ButtonAction action = DecideButton(idleLocked);
    UIController* ui = _uiController ? _uiController.get() : UpgradeWindowHooks::Display();
    SfxUIController* sfx = UpgradeWindowHooks::Sfx();
    auto play = [sfx](SfxUI sound) {
        if (sfx) sfx->PlaySound(sound);
    };
    switch (action) {
    case ButtonAction::None:
    case ButtonAction::Wait:
        break;
    case ButtonAction::OfferVideo: {
        // Open layers are closed before the new window is made, here and in the window case below,
        // so the closing cannot take the new one with it.
        if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseAllLayers(false);
        if (ui) ui->TryClearHighlight();
        if (engine::GameObject* window = engine::Resources::Instantiate(BankVideo::kTemplatePath))
            if (auto* video = window->GetComponent<BankVideo>())
                video->Initialize(this, sfx, uiBankIcon.get(), static_cast<float>(GetRewardAccumulated()));
        break;
    }
    case ButtonAction::Collect:
        play(SfxUI::ClickBuy);
        // Started before PayReward, while the pending amount is still there; PayReward sets it to
        // 0.
        if (UIBankIcon* icon = uiBankIcon.get()) icon->AnimationPayReward();
        PayReward(false);
        break;
    case ButtonAction::OpenWindow:
    case ButtonAction::NoConnection: {
        // The first press that leads to the window or the connection dialog marks the tutorial as
        // done, ahead of the glow check that follows.
        if (PlayerPrefs::GetInt("tutorialBank", 0) == 0) {
            PlayerPrefs::SetInt("tutorialBank", 1);
            PSC::CheckpointSave();
        }
        if (UIBankIcon* icon = uiBankIcon.get()) icon->CheckTutorialGlow();
        if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseAllLayers(false);
        play(SfxUI::ClickDefault);
        if (MainController* main = UpgradeWindowHooks::Main()) main->HideOffer();
        if (action == ButtonAction::OpenWindow) {
            UIManager* windows = TarvelInjector::the().InjectInstance<UIManager>();
            engine::GameObject* window = windows ? windows->OpenWindow(Window::Bank) : nullptr;
            if (auto* menu = window ? window->GetComponent<UIBankMenu>() : nullptr)
                menu->Initialize(this, ui, sfx, UpgradeWindowHooks::Upgrades());
        } else {
            if (auto* dialog = UIGenericDialog::CreateGenericDialogCloseable("INTERNET/required", 350, 200, false)) {
                // Cleared first, so that closing the dialog runs only the handler added here.
                dialog->OnGenericDialogClosedEvent.Clear();
                if (ui) dialog->OnGenericDialogClosedEvent.Add(engine::Bind(ui, &UIController::TryClearHighlight));
            }
            ForceStatus();
        }
        break;
    }
    }
    return action;
}
