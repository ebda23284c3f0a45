#pragma once
// The seventh day's pop-up: a row per reward (gold, gems, potions, cards in
// turn), each granted as the pop-up opens, all stored with one save.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class UIResumeRewardsPopUp : public engine::Component {
public:
    enum class RewardType : int32_t { Coin = 0, GemStone = 1, Potion = 2, Card = 3 };
    static constexpr const char* kTemplatePath = "UI/UIResumeSeventhReward";

    int totalRewards = 4;
    // By reward type; the gold is the rewarded-video gold of the current wave.
    std::vector<int> valuesItems{0, 2, 10, 1};
    std::vector<engine::Ref<engine::Text>> rowTexts;

    void Start() override;
    void Initialize();
    // The value a row of that type pays; -1 for a type without a value.
    int ValueOf(RewardType type) const;
    void ClosePopUp();

private:
    bool ReceiveRewardInfo(RewardType type, int value);
    UILayer layer;
    bool _initialized = false;
};
