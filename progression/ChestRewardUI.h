#pragma once
// The reward screen of a chest: grants the claim as it opens, then pops in the
// cards (in two lanes) and the gem, gold and potion counters one after another.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "progression/CardBase.h"

class ChestRewardUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> CardsFirstLaneParent;
    engine::Ref<engine::GameObject> CardsSecondLaneParent;
    engine::Ref<engine::GameObject> CardsGeneralParent;
    engine::Ref<engine::GameObject> GemsCounter;
    engine::Ref<engine::Text> GemsCounterLabel;
    engine::Ref<engine::GameObject> GoldCounter;
    engine::Ref<engine::Text> GoldCounterLabel;
    engine::Ref<engine::GameObject> PotionsCounter;
    engine::Ref<engine::Text> PotionsCounterLabel;
    float timeBetweenTweens = 0.15f;

    // The pending claim this screen grants when it is populated (0: grant the
    // given rewards directly).
    int claimId = 0;

    // How many of `count` cards go to the first lane (the rest to the second).
    static int FirstLaneCount(int count);

    void PopulateRewards(const std::vector<CardBase>& goldCards, const std::vector<CardBase>& silverCards,
                         const std::vector<CardBase>& bronzeCards, int gold, int gems, int potions);
    void Close();

    // The card widgets made for the lanes, in order (tests).
    std::vector<engine::Ref<engine::GameObject>> cardWidgets;
    bool granted() const { return granted_; }

private:
    void Grant(const std::vector<CardBase>& all, int gold, int gems, int potions);
    bool granted_ = false;
};
