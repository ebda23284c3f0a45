#pragma once
// The home screen's rate-the-game panel: pays twice a wave's gold, once in the
// game's life. The press is stored first, so a reward cut short by a quit is
// paid at the next start.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

class TweenUITransforms;
class UIController;

class MoneyForRate : public engine::Component {
public:
    static constexpr const char* GAME_RATED = "ratedGame";
    static constexpr const char* REWARD_PENDING = "rewardPending";
    static constexpr const char* kRewardPath = "Canvas/CanvasMoneyReward";
    static constexpr float kRewardDelay = 0.3f;   // game time

    engine::Ref<engine::Text> textMoneyReward;
    engine::Ref<engine::RectTransform> mainTransform;
    engine::Ref<UIController> uiController;
    engine::Ref<TweenUITransforms> uiTween;

    void Start() override;
    void SetData();
    void Show();
    void Hide();
    void ButtonPressRateGame();
    void GiveReward();

    static void GivePlayerMoney();
    static void TryRestoreRateMoney();

private:
    bool pressed_ = false;
};
