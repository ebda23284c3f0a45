#pragma once
// The chest table and the reward roll. Each chest definition comes from remote
// configuration: a number of throws, the points a throw is worth and extra
// gems. A claim throws each throw into one of four buckets (gems, potions, gold,
// cards) and converts the points at the configured costs, the card points
// greedily into Gold, Silver and Bronze cards.
//
//   auto rewards = ChestRewardsManager::CalculateChestReward(ChestGrade::Gold);   // always six records
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "state/GameEnums.h"

enum class ChestRewardType : int32_t {
    GoldCard = 0,
    SilverCard = 1,
    BronzeCard = 2,
    ExperiencePotion = 3,
    GoldCoins = 4,
    Gems = 5,
};

struct ChestDefinition {
    std::string chestName;
    ::ChestGrade ChestGrade = ::ChestGrade::Bronze;
    int32_t throws = 0;
    int32_t pointsPerThrow = 0;
    int32_t extraGems = 0;
};

class RewardDefinition {
public:
    RewardDefinition(ChestRewardType type, int32_t amount) : RewardType_(type), RewardAmount_(amount) {}
    ChestRewardType RewardType() const { return RewardType_; }
    int32_t RewardAmount() const { return RewardAmount_; }

private:
    ChestRewardType RewardType_;
    int32_t RewardAmount_;
};

class ChestRewardsManager {
public:
    // Decodes one chest object and appends it to the table. A null object is
    // logged and adds nothing.
    static void DecodeChests(const engine::JsonValue& json);
    // The definition a chest object decodes to (the grade from the "chestGrade" text).
    static ChestDefinition DecodeDefinition(const engine::JsonValue& json);
    static ::ChestGrade GradeFromText(const std::string& chestGrade);

    // Empties the table; the configuration calls it before it hands over a new
    // set of chests, so a later application replaces the earlier one.
    static void ClearChests();
    static const std::vector<ChestDefinition>& Chests() { return _chests; }
    // The first definition of the grade, or null.
    static const ChestDefinition* FindChest(::ChestGrade grade);

    // The roll of the first definition of the grade. A grade with no definition
    // gives the six records with amount 0 (and is logged).
    static std::vector<RewardDefinition> CalculateChestReward(::ChestGrade chestGrade);
    // Six records in this order: potions, gold, gems, Gold, Silver and Bronze cards.
    static std::vector<RewardDefinition> CalculateRewards(const ChestDefinition& chest);
    // The conversion of bucket points (gems, potions, gold, cards) into the six records.
    static std::vector<RewardDefinition> ConvertPoints(int gemPoints, int potionPoints, int goldPoints, int cardPoints,
                                                       int extraGems);

    static int CalculateExpPotions(int points);
    static int CalculateGold(int points);
    static int CalculateGems(int points);
    // Each takes the cards it can pay for out of points.
    static int CalculateGoldCards(int& points);
    static int CalculateSilverCards(int& points);
    static int CalculateBronzeCards(int& points);

    // The amount of one reward type in a rolled list (0 when absent).
    static int Amount(const std::vector<RewardDefinition>& rewards, ChestRewardType type);

private:
    static inline std::vector<ChestDefinition> _chests;
};
