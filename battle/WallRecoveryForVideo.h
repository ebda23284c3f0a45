#pragma once
// The offer that replaces the blow that would break the home gate: the game
// freezes, a short countdown runs on real time, then a rewarded interstitial
// plays. With its reward the gate comes back at a share of its full life, the
// spawn meter restarts and the gate is immune for a few seconds; without it the
// gate takes damage again at once. The gate creates the window from its
// template (GateController::kRecoveryCanvasPath).
//
// The ads layer may report the reward and the close from another thread: both
// listeners only post to the main-thread queue, and the gate, the meter and the
// window change on the main thread.
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class TimeController;
class MainController;
class GateController;

class WallRecoveryForVideo : public engine::Component {
public:
    static constexpr const char* kCountdownKey = "REWARDEDINTERSTITIAL/countdown";
    static constexpr const char* kTitleKey = "GENERAL/base4_title";
    static constexpr int kImmunitySeconds = 5;
    // How long a closed ad waits for a reward that may still be on its way from another thread.
    static constexpr float kRewardGraceSeconds = 0.5f;

    engine::Ref<engine::RectTransform> MainTransform;
    engine::Ref<engine::Image> ImageBackground;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> CountDown;
    int CountDownTime = 5;
    int HPReoveryPercentage = 75;

    engine::Color _colorBackgroundFinal = engine::Color::white();
    engine::Vec2 _positionFinal{};
    bool _earnedReward = false;
    std::string _countDownLabel;
    std::string _titleLabel;
    UILayer _layer;
    engine::Ref<TimeController> _timeController;
    engine::Ref<UILayersController> _uiLayersController;
    engine::Ref<MainController> _mainController;
    engine::Ref<GateController> _gateController;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void ButtonPressClose();
    // Listeners of the ads manager's rewarded-interstitial events (any thread).
    void OnUserEarnedReward();
    void OnAdClosed();

    // The ad was asked for (the countdown is over).
    bool adRequested() const { return adRequested_; }

private:
    engine::Routine CountDownRoutine();
    engine::Routine AdClosedRoutine();
    void OpenAd();
    void Subscribe();
    void Unsubscribe();
    void Finish();

    engine::Ref<WallRecoveryForVideo> self_;
    bool countdownStarted_ = false;
    bool adRequested_ = false;
    bool subscribed_ = false;
    bool closing_ = false;
    bool finished_ = false;
};
