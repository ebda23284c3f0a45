/*
 * Runs the recovery offer from a frozen battle to one of two exits. Awake freezes the game and
 * animates the window in, OnEnable starts the countdown, and OpenAd subscribes to the ad events
 * and asks for the ad. The two listeners reach the window only through the main-thread queue: one
 * sets the reward flag, the other starts AdClosedRoutine, which reads it. OnAdClosed and
 * ButtonPressClose both claim the exit through closing_, so only one of them settles the gate.
 * Either way ends in Finish, which undoes the freeze and the subscriptions.
 */
#include "battle/WallRecoveryForVideo.h"

#include "battle/GateController.h"
#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/MainThreadQueue.h"
#include "engine/TweenUI.h"
#include "framework/GameTimeFreeze.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "services/AdsManager.h"
#include "services/AnalyticEvents.h"

namespace {

template <class Event>
void SendWallRecovery() {
    Event::Instance()->Send(Event::Sources::WALL_RECOVERY, AnalyticPlatforms::DEFAULT);
}

} // namespace

void WallRecoveryForVideo::Awake() {
    self_ = engine::Ref<WallRecoveryForVideo>(this);
    auto& injector = TarvelInjector::the();
    _timeController = injector.InjectInstance<TimeController>();
    _uiLayersController = injector.InjectInstance<UILayersController>();
    _mainController = injector.InjectInstance<MainController>();
    _gateController = injector.InjectInstance<GateController>();

    if (auto* layers = _uiLayersController.get()) _layer = layers->AddLayer(gameObject(), false);
    if (auto* time = _timeController.get()) time->FreezeGame();
    else GameTimeFreeze::FreezeGame();

    _countDownLabel = engine::Localization::Get(kCountdownKey);
    _titleLabel = engine::Localization::Get(kTitleKey);
    if (auto* title = Title.get()) title->text = _titleLabel;

    if (auto* background = ImageBackground.get()) {
        // The designed colour and position are read before being overwritten, because they are the
        // tweens' end values.
        _colorBackgroundFinal = background->color;
        background->color = engine::Color{0, 0, 0, 0};
        engine::TweenUI::Color(background, _colorBackgroundFinal, 0.5f).SetUpdate(true);
    }
    if (auto* panel = MainTransform.get()) {
        _positionFinal = panel->anchoredPosition();
        panel->SetAnchoredPosition({0, -500});
        engine::TweenUI::AnchoredPosition(panel, _positionFinal, 1.0f).SetEase(engine::Ease::OutBounce).SetUpdate(true);
    }
    SendWallRecovery<AdsRewardedInterstitialOfferedAnalyticEvent>();
}

void WallRecoveryForVideo::OnEnable() {
    // The object can be enabled more than once, but a second countdown would ask for a second ad.
    if (countdownStarted_) return;
    countdownStarted_ = true;
    StartCoroutine(CountDownRoutine());
}

engine::Routine WallRecoveryForVideo::CountDownRoutine() {
    // Five shows 5, 4, 3, 2, 1 for one real second each, so the ad is requested after about five
    // seconds; zero or less requests it at once.
    for (int n = CountDownTime; n >= 1; --n) {
        if (auto* text = CountDown.get()) text->text = _countDownLabel + " " + std::to_string(n) + "...";
        co_await engine::WaitRealSeconds(1.0f);
    }
    OpenAd();
}

void WallRecoveryForVideo::OpenAd() {
    if (closing_) return;
    adRequested_ = true;
    SendWallRecovery<AdsRewardedInterstitialRequestedAnalyticEvent>();
    // Listening starts before the ad is shown, so an event raised during the call itself is not
    // lost.
    Subscribe();
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->ShowRewardedInterstitial("")) {
        SendWallRecovery<AdsRewardedInterstitialImpressionAnalyticEvent>();
        return;
    }
    // Refused: the window waits with its last countdown text until the player closes it.
    LogHelper::LogWarning("the recovery video could not be shown");
}

void WallRecoveryForVideo::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    AdsManager::OnUserEarnedRewardedInterstitial.Add(engine::Bind(this, &WallRecoveryForVideo::OnUserEarnedReward));
    AdsManager::OnRewardedInterstitialClosed.Add(engine::Bind(this, &WallRecoveryForVideo::OnAdClosed));
}

void WallRecoveryForVideo::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    AdsManager::OnUserEarnedRewardedInterstitial.Remove(engine::Bind(this, &WallRecoveryForVideo::OnUserEarnedReward));
    AdsManager::OnRewardedInterstitialClosed.Remove(engine::Bind(this, &WallRecoveryForVideo::OnAdClosed));
}

void WallRecoveryForVideo::OnUserEarnedReward() {
    // The queued call holds a Ref, not a raw this, so it can find the window already destroyed and
    // do nothing.
    engine::MainThreadQueue::Post([self = self_] {
        if (auto* window = self.get()) window->_earnedReward = true;
    });
}

void WallRecoveryForVideo::OnAdClosed() {
    engine::MainThreadQueue::Post([self = self_] {
        // Setting closing_ here makes a repeated close event, or a press of the close button
        // during the grace wait, do nothing.
        if (auto* window = self.get(); window && !window->closing_) {
            window->closing_ = true;
            window->StartCoroutine(window->AdClosedRoutine());
        }
    });
}

engine::Routine WallRecoveryForVideo::AdClosedRoutine() {
    co_await engine::EndOfFrame();
    // A reward raised on another thread can land just after the close.
    const float deadline = engine::Time::realtimeSinceStartup() + kRewardGraceSeconds;
    while (!_earnedReward && engine::Time::realtimeSinceStartup() < deadline) co_await engine::NextFrame();

    GateController* gate = _gateController.get();
    // The flag decides, not the close itself: an ad left without a reward also arrives here, and
    // ends the gate's immunity.
    if (_earnedReward) {
        SendWallRecovery<AdsRewardedInterstitialRewardedAnalyticEvent>();
        if (auto* main = _mainController.get()) {
            main->RestoreGateLife(HPReoveryPercentage);
            main->ResetPlayerUnitsSpawnTime();
        }
        if (gate) gate->GiveTemporalImmunity(kImmunitySeconds);
    } else if (gate) {
        gate->StopImmunity();
    }
    Finish();
    engine::Destroy(gameObject());
}

void WallRecoveryForVideo::Update() {
    if (closing_) return;
    if (auto* layers = _uiLayersController.get(); layers && layers->TakeBackKey(_layer)) ButtonPressClose();
}

void WallRecoveryForVideo::ButtonPressClose() {
    if (closing_) return;
    closing_ = true;
    if (auto* gate = _gateController.get()) gate->StopImmunity();
    Finish();
    engine::Destroy(gameObject());
}

// Every way out: the listeners go, the layer closes and the battle speed is
// applied afresh (the fast-forward setting, not the scale the freeze stopped).
void WallRecoveryForVideo::Finish() {
    if (finished_) return;
    // Both exits call this before destroying the object, and OnDestroy calls it again; the flag
    // keeps that second call from resetting the game speed.
    finished_ = true;
    Unsubscribe();
    if (auto* layers = _uiLayersController.get()) layers->CloseOwnLayer(_layer);
    if (auto* time = _timeController.get()) time->SetGameSpeed();
    else GameTimeFreeze::UnfreezeGame();
}

// Covers a window destroyed from outside, which would otherwise leave the battle frozen.
void WallRecoveryForVideo::OnDestroy() { Finish(); }
