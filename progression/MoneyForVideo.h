#pragma once
// The home screen's gold-for-a-video button: slides in after a wave and pays
// about a wave's gold for a watched rewarded video. It goes after any rewarded
// video closes, paid or not.
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "progression/RewardedVideoWatcher.h"

class UIController;

class MoneyForVideo : public RewardedVideoWatcher {
public:
    static constexpr const char* kRewardPath = "Canvas/CanvasMoneyReward";

    engine::Ref<engine::Text> textMoneyReward;
    engine::Ref<engine::RectTransform> mainTransform;
    engine::Vec2 positionShown{0, 0}, positionHidden{0, -150};
    engine::Ref<UIController> uiController;

    void Awake() override;
    void SetData();
    void HideButton();
    void UnhideButton();
    void ButtonPressPlayVideo();

protected:
    void OnVideoClosed(bool earned, bool deferred) override;

private:
    void GivePlayerReward();
    void Slide(engine::Vec2 to, float seconds, bool realtime);
    bool finished_ = false;
};
