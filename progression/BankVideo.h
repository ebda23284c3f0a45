#pragma once
// The bank's video offer: watch a rewarded video for a share more of the
// pending gold, or close and collect the plain amount.
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "progression/RewardedVideoWatcher.h"

class BankController;
class SfxUIController;
class UIBankIcon;

class BankVideo : public RewardedVideoWatcher {
public:
    static constexpr const char* kTemplatePath = "Canvas/CanvasDoubleBank";

    engine::Ref<engine::Text> textReward;
    float rewardAmountPercentage = 0.0f;
    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<BankController> bankController;
    engine::Ref<UIBankIcon> uiBankIcon;
    engine::Ref<UILayersController> uiLayersController;
    UILayer layer;

    void Initialize(BankController* bank, SfxUIController* sfx, UIBankIcon* icon, float rewardAmount);
    void ButtonVideo();
    void ButtonClose();
    void GiveReward(bool giveExtra);

    void Update() override;

protected:
    void OnVideoClosed(bool earned, bool deferred) override;

private:
    void CloseWindow();
    bool closed_ = false;
};
