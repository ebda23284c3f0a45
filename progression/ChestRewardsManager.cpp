/*
 * Turns a chest definition into a list of reward amounts. Definitions are decoded from JSON into
 * _chests, with their numbers held within limits, and looked up by grade when a chest is opened.
 * Each throw puts its points into one of four random buckets, and ConvertPoints then exchanges the
 * buckets for potions, gold, gems and cards at the configured costs. Only the card bucket is
 * shared, passing from gold to silver to bronze.
 */
#include "progression/ChestRewardsManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/Numbers.h"
#include "engine/Random.h"
#include "framework/LogHelper.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using C = ConfigPrefsController;

namespace {

// Points over a cost, in single precision, floored.
int Quotient(int points, float cost) {
    // Written as a negated comparison so that a NaN cost is refused as well.
    if (!(cost > 0.0f)) return 0;   // a cost of 0 or less is outside the data: nothing is paid
    // For example, 100 points at a cost of 30 give 3.33, which is floored to 3.
    const float q = static_cast<float>(points) / cost;
    if (!(q < 2147483648.0f)) return INT32_MAX;   // past the int range, not the conversion's INT32_MIN
    return engine::FloatToInt(std::floor(q));
}

int Cards(int& points, float cost) {
    // The caller's points are reduced by what the cards cost, and the rest stays for the next
    // grade: 100 points at a cost of 30 buy 3 cards and leave 10. If even one card is too dear,
    // the points are left untouched.
    if (!(cost > 0.0f) || !(cost <= static_cast<float>(points))) return 0;
    const int n = Quotient(points, cost);
    const float spent = static_cast<float>(n) * cost;
    // At the top of the int range the cards take every point left.
    points = spent < 2147483648.0f ? std::max(0, points - engine::FloatToInt(spent)) : 0;
    return n;
}

// Far above any chest the game ships (at most 5 throws of 40 points and 100
// cards): a remote value past these would stall the opening or grant millions.
constexpr int kMaxThrows = 1000;
constexpr int kMaxPointsPerThrow = 1000000;
constexpr int kMaxExtraGems = 1000000;
constexpr int kMaxCardsOfAGrade = 1000;

int Within(const std::string& chest, const char* field, int value, int most) {
    // Negative values become 0 and large ones the limit: for throws, -3 is taken as 0 and 5000 as
    // 1000.
    const int kept = std::clamp(value, 0, most);
    if (kept != value)
        LogHelper::LogError("chest " + chest + ": " + field + " " + std::to_string(value) + " is taken as " +
                            std::to_string(kept));
    return kept;
}

int IntOf(const engine::JsonValue& v, int fallback) {
    // A value that is not a number keeps the fallback, which the callers set to the field's
    // current value. Numbers too large for an int saturate.
    if (std::optional<double> d = v.AsDouble()) return engine::SaturateToInt(static_cast<float>(*d));
    return fallback;
}

} // namespace

ChestGrade ChestRewardsManager::GradeFromText(const std::string& chestGrade) {
    std::string lower = chestGrade;
    // The unsigned char parameter matters: tolower is undefined for negative char values, which
    // non-ASCII text can produce.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::pair<const char*, ChestGrade> kOrder[] = {
        {"gold", ChestGrade::Gold},       {"master", ChestGrade::Master},   {"silver", ChestGrade::Silver},
        {"bronze", ChestGrade::Bronze},   {"italian", ChestGrade::Italian}, {"gaul", ChestGrade::Gaul},
        {"iberian", ChestGrade::Iberian}, {"carthaginian", ChestGrade::Carthaginian},
        {"egyptian", ChestGrade::Egyptian},
    };
    // The words match anywhere in the text and the first in table order wins, so "Italian Silver"
    // gives Silver. Text with none of them falls back to Bronze.
    for (const auto& [word, grade] : kOrder)
        if (lower.find(word) != std::string::npos) return grade;
    return ChestGrade::Bronze;
}

ChestDefinition ChestRewardsManager::DecodeDefinition(const engine::JsonValue& json) {
    ChestDefinition chest;
    if (!json.IsObject()) return chest;
    // Member by member in document order, so a repeated key takes its last value.
    for (const engine::JsonMember& m : json.Members()) {
        if (m.key == "name") {
            if (auto s = m.value.AsString()) chest.chestName = *s;
        } else if (m.key == "chestGrade") {
            if (auto s = m.value.AsString()) chest.ChestGrade = GradeFromText(*s);
        } else if (m.key == "throws") {
            chest.throws = IntOf(m.value, chest.throws);
        } else if (m.key == "pointsPerThrow") {
            chest.pointsPerThrow = IntOf(m.value, chest.pointsPerThrow);
        } else if (m.key == "extraGems") {
            chest.extraGems = IntOf(m.value, chest.extraGems);
        }
    }
    // The limits are applied after the loop because the name may come after the numbers in the
    // document, and the log message needs it.
    chest.throws = Within(chest.chestName, "throws", chest.throws, kMaxThrows);
    chest.pointsPerThrow = Within(chest.chestName, "pointsPerThrow", chest.pointsPerThrow, kMaxPointsPerThrow);
    chest.extraGems = Within(chest.chestName, "extraGems", chest.extraGems, kMaxExtraGems);
    return chest;
}

void ChestRewardsManager::DecodeChests(const engine::JsonValue& json) {
    if (json.IsNull()) {
        LogHelper::LogError("Trying to parse a NULL Json for Reward Chest");
        return;
    }
    if (!json.IsObject()) {
        LogHelper::LogError("A Reward Chest that is not a JSON object was skipped");
        return;
    }
    // Each call appends one chest and keeps those already there. FindChest returns the first
    // match, so for a repeated grade the earlier definition wins until ClearChests is called.
    _chests.push_back(DecodeDefinition(json));
}

void ChestRewardsManager::ClearChests() { _chests.clear(); }

const ChestDefinition* ChestRewardsManager::FindChest(ChestGrade grade) {
    for (const ChestDefinition& chest : _chests)
        if (chest.ChestGrade == grade) return &chest;
    return nullptr;
}

std::vector<RewardDefinition> ChestRewardsManager::CalculateChestReward(ChestGrade chestGrade) {
    if (const ChestDefinition* chest = FindChest(chestGrade)) return CalculateRewards(*chest);
    LogHelper::LogError("No chest definition for " + std::string(EnumName(chestGrade)) + "; the chest is empty");
    // Zero points still give the full list of six rewards, each with amount 0, so callers get the
    // same shape as for a real chest.
    return ConvertPoints(0, 0, 0, 0, 0);
}

std::vector<RewardDefinition> ChestRewardsManager::CalculateRewards(const ChestDefinition& chest) {
    std::array<int64_t, 4> buckets{};   // gems, potions, gold, cards
    for (int i = 0; i < chest.throws; ++i) {
        // A whole throw lands in one bucket. With 5 throws of 40 points, two landing on cards make
        // 80 card points, and the other 120 go to the remaining buckets.
        const int b = engine::Random::Gameplay().Range(0, 4);
        buckets[static_cast<size_t>(b)] += chest.pointsPerThrow;
    }
    auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT32_MAX)); };
    return ConvertPoints(clampInt(buckets[0]), clampInt(buckets[1]), clampInt(buckets[2]), clampInt(buckets[3]),
                         chest.extraGems);
}

std::vector<RewardDefinition> ChestRewardsManager::ConvertPoints(int gemPoints, int potionPoints, int goldPoints,
                                                                 int cardPoints, int extraGems) {
    const int potions = CalculateExpPotions(potionPoints);
    const int gold = CalculateGold(goldPoints);
    // Extra gems are added as gems, after the points are converted, and the sum is made in 64 bits
    // so that it cannot overflow before the clamp.
    const int gems = static_cast<int>(
        std::clamp<int64_t>(int64_t{CalculateGems(gemPoints)} + std::max(extraGems, 0), 0, INT32_MAX));
    int points = cardPoints;
    // The order decides the result, as each call takes its cost out of points. Were the costs 50,
    // 20 and 5, 135 points would give 2 gold cards, 1 silver from the remaining 35 and 3 bronze
    // from the last 15. The cap comes after the deduction, so points spent on cards above it do
    // not pass to the next grade.
    const int goldCards = std::min(CalculateGoldCards(points), kMaxCardsOfAGrade);
    const int silverCards = std::min(CalculateSilverCards(points), kMaxCardsOfAGrade);
    const int bronzeCards = std::min(CalculateBronzeCards(points), kMaxCardsOfAGrade);
    return {
        {ChestRewardType::ExperiencePotion, potions}, {ChestRewardType::GoldCoins, gold},
        {ChestRewardType::Gems, gems},                {ChestRewardType::GoldCard, goldCards},
        {ChestRewardType::SilverCard, silverCards},   {ChestRewardType::BronzeCard, bronzeCards},
    };
}

int ChestRewardsManager::CalculateExpPotions(int points) { return Quotient(points, C::expPotionCost); }

int ChestRewardsManager::CalculateGold(int points) {
    // Each unit bought is worth the gold of the player's current wave, so the same points can pay
    // differently as the wave changes. The product is made in 64 bits, then clamped to the int
    // range.
    const int64_t gold = static_cast<int64_t>(Quotient(points, C::goldCoinCost)) *
                         C::GetGoldForWave(PlayerSaveController::playerWave());
    return static_cast<int>(std::clamp<int64_t>(gold, 0, INT32_MAX));
}

int ChestRewardsManager::CalculateGems(int points) { return Quotient(points, C::gemsCost); }

int ChestRewardsManager::CalculateGoldCards(int& points) { return Cards(points, C::goldCardCost); }
int ChestRewardsManager::CalculateSilverCards(int& points) { return Cards(points, C::silverCardCost); }
int ChestRewardsManager::CalculateBronzeCards(int& points) { return Cards(points, C::bronzeCardCost); }

int ChestRewardsManager::Amount(const std::vector<RewardDefinition>& rewards, ChestRewardType type) {
    // Looks the reward up by type, so callers need not rely on the list's order; a type that is
    // absent counts as 0.
    for (const RewardDefinition& r : rewards)
        if (r.RewardType() == type) return r.RewardAmount();
    return 0;
}
