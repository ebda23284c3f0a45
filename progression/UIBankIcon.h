#pragma once
// The bank button's state: empty, ready to collect (turning about its upright
// axis, filled by the pending share of a full bank) or waiting (spinning: no
// server time yet, or a video is still awaited for a well-filled bank).
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"

class BankController;
class Touch_Battle;

class UIBankIcon : public engine::Component {
public:
    enum class Status { Empty = 0, Collect = 1, Waiting = 2 };

    engine::Ref<engine::Image> imageButtonBankStatus, imageButtonBankBackground, imageButtonBankFill;
    engine::Ref<engine::Image> imageGlowTutorial, imageGlowCollect;
    std::array<std::string, 3> spriteButtonBankStatus{"BankEmpty", "BankCollect", "BankWaiting"};
    engine::Ref<BankController> bankController;
    engine::Ref<Touch_Battle> touchBattle;
    bool iconStatusUpdatedByVideo = false;

    // The state shown for the bank's present answers.
    static Status StatusFor(bool rewardCalculated, int pending, int cap, bool videoReady, bool videoTimedOut);

    void Start() override;
    void Update() override;
    void UpdateIconStatus();
    void AnimationPayReward();
    void CheckTutorialGlow();
    static void SetIconGlow(engine::Image* image, bool value);

    Status status() const { return status_; }

private:
    BankController* Bank();
    Status status_ = Status::Waiting;
};
