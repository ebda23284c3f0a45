/*
 * Follows a chest from its JSON to the rewards it gives: the decoder clamps the text into a
 * definition, a roll spreads the throws' points over four buckets, and the conversion turns those
 * into six rewards in a fixed order. The chest table, the configuration and the player state are
 * static, so tests clear or reset what they read before using it. Reward lists are compared whole,
 * which makes their order and their zero entries part of what callers may rely on.
 */
#include "progression/ChestRewardsManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Random.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/progression/CardsFixture.h"

namespace {

using test::CardsTest;
using T = ChestRewardType;

engine::JsonValue Object(const std::string& text) {
    engine::JsonParseOptions options;
    // Needed for the case that repeats "throws": the parser has to accept the object before the
    // decoder can settle on the last value.
    options.allowDuplicateKeys = true;
    return engine::Json::ParseObject(text, options).value;
}

// Reduces rewards to plain pairs that compare with ==, keeping their order so that a reordered
// list fails too.
std::vector<std::pair<T, int>> Pairs(const std::vector<RewardDefinition>& rewards) {
    std::vector<std::pair<T, int>> out;
    for (const RewardDefinition& r : rewards) out.emplace_back(r.RewardType(), r.RewardAmount());
    return out;
}

TEST(ChestDecode, GradeTextAndKeys) {
    struct Case {
        const char* json;
        ChestGrade grade;
        int throws, points, extra;
    };
    // The grade is found inside longer text and without regard to case. "MasterGOLD" contains two
    // grade names and gold wins; text without a known grade, or no grade at all, gives Bronze.
    // Missing or non-numeric amounts become 0, and 4.0 is accepted as 4. Throws are held to 0 to
    // 1000, points per throw and extra gems to 0 to 1000000.
    const Case cases[] = {
        {R"({"chestGrade":"MasterGOLD","throws":3})", ChestGrade::Gold, 3, 0, 0},
        {R"({"chestGrade":"Egyptian","pointsPerThrow":7})", ChestGrade::Egyptian, 0, 7, 0},
        {R"({"chestGrade":"the Master chest"})", ChestGrade::Master, 0, 0, 0},
        {R"({"chestGrade":"Carthaginian"})", ChestGrade::Carthaginian, 0, 0, 0},
        {R"({"chestGrade":"wooden","extraGems":4})", ChestGrade::Bronze, 0, 0, 4},
        {R"({"throws":2,"throws":9,"other":1})", ChestGrade::Bronze, 9, 0, 0},   // the last of a repeated key
        {R"({"throws":4.0,"pointsPerThrow":"ten"})", ChestGrade::Bronze, 4, 0, 0},
        // Remote values past any real chest: held to what opens at once and grants no negative gems.
        {R"({"throws":2000000000,"pointsPerThrow":2000000000,"extraGems":-2000000000})", ChestGrade::Bronze, 1000, 1000000, 0},
        {R"({"throws":-3,"pointsPerThrow":-1,"extraGems":2e9})", ChestGrade::Bronze, 0, 0, 1000000},
    };
    for (const Case& c : cases) {
        const ChestDefinition d = ChestRewardsManager::DecodeDefinition(Object(c.json));
        EXPECT_EQ(d.ChestGrade, c.grade) << c.json;
        EXPECT_EQ(d.throws, c.throws) << c.json;
        EXPECT_EQ(d.pointsPerThrow, c.points) << c.json;
        EXPECT_EQ(d.extraGems, c.extra) << c.json;
    }
}

// The largest chest the decoder lets through opens in one go: no card grade
// past a thousand, gems within range.
TEST(ChestConversion, TheLargestChestStaysWithinBounds) {
    // With every argument at the integer maximum, a plain sum of gem points and extra gems would
    // overflow. The conversion has to hold such sums in range, so no amount may come out negative.
    const auto rewards = ChestRewardsManager::ConvertPoints(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
    for (const auto& [type, amount] : Pairs(rewards)) {
        EXPECT_GE(amount, 0) << static_cast<int>(type);
        if (type == T::GoldCard || type == T::SilverCard || type == T::BronzeCard) {
            EXPECT_LE(amount, 1000) << static_cast<int>(type);
        }
    }
}

TEST(ChestDecode, NullAddsNothingAndTheFirstOfAGradeIsUsed) {
    ChestRewardsManager::ClearChests();
    ChestRewardsManager::DecodeChests(engine::JsonValue());
    EXPECT_TRUE(ChestRewardsManager::Chests().empty());
    // Without a grade this chest is Bronze, so the next call adds a second Bronze one. The table
    // keeps both and the lookup returns the earlier, which is why a reload has to clear the table
    // first.
    ChestRewardsManager::DecodeChests(Object(R"({"name":"first","extraGems":1})"));
    ChestRewardsManager::DecodeChests(Object(R"({"name":"bronze","chestGrade":"bronze","extraGems":2})"));
    ASSERT_EQ(ChestRewardsManager::Chests().size(), 2u);
    EXPECT_EQ(ChestRewardsManager::FindChest(ChestGrade::Bronze)->chestName, "first");
    EXPECT_EQ(ChestRewardsManager::FindChest(ChestGrade::Gold), nullptr);
    // The table is static and this test has no fixture to clean up after it.
    ChestRewardsManager::ClearChests();
}

TEST(ChestConversion, PointsIntoRewards) {
    ConfigPrefsController::ResetToDefaults();
    PlayerSaveController::ResetStaticState();
    // Gold is paid in multiples of the current wave's gold, so the expected amount is taken from
    // the same configuration instead of being written as a number.
    const int waveGold = ConfigPrefsController::GetGoldForWave(PlayerSaveController::playerWave());
    struct Case {
        int gems, potions, gold, cards, extra;
        std::vector<std::pair<T, int>> want;
    };
    // Card points buy the dearest card first, and the cases fit prices of 18, 6 and 2. 20 points
    // give one gold card and, from the 2 left, one bronze. 17 points give two silver for 12, two
    // bronze for 4, and the last point is lost. Potions round down: 15 x 2.5 = 37.5 becomes 37.
    // Extra gems are added to the gem points, 10 + 3 = 13.
    const Case cases[] = {
        // The worked example: 2 gem, 3 potion, 1 gold and 4 card throws of 5 points.
        {10, 15, 5, 20, 3, {{T::ExperiencePotion, 37}, {T::GoldCoins, 2 * waveGold}, {T::Gems, 13}, {T::GoldCard, 1},
                            {T::SilverCard, 0}, {T::BronzeCard, 1}}},
        {0, 4, 0, 17, 0, {{T::ExperiencePotion, 10}, {T::GoldCoins, 0}, {T::Gems, 0}, {T::GoldCard, 0},
                          {T::SilverCard, 2}, {T::BronzeCard, 2}}},
        {0, 0, 0, 18, 0, {{T::ExperiencePotion, 0}, {T::GoldCoins, 0}, {T::Gems, 0}, {T::GoldCard, 1},
                          {T::SilverCard, 0}, {T::BronzeCard, 0}}},
        {0, 0, 0, 0, 3, {{T::ExperiencePotion, 0}, {T::GoldCoins, 0}, {T::Gems, 3}, {T::GoldCard, 0},
                         {T::SilverCard, 0}, {T::BronzeCard, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pairs(ChestRewardsManager::ConvertPoints(c.gems, c.potions, c.gold, c.cards, c.extra)), c.want)
            << "cards " << c.cards;
    // Single precision: 4 / 0.4 is 10, and the default cost gives points x 2.5.
    for (int points : {2, 4, 8, 40, 120, 400}) EXPECT_EQ(ChestRewardsManager::CalculateExpPotions(points), points * 5 / 2);
}

TEST(ChestRoll, ASeededRollAndAnUnknownGrade) {
    ConfigPrefsController::ResetToDefaults();
    PlayerSaveController::ResetStaticState();
    ChestDefinition chest;
    chest.throws = 10;
    chest.pointsPerThrow = 6;
    chest.extraGems = 2;
    // The same seed gives the same roll; every throw's points land in some bucket.
    engine::Random::SeedAll(42);
    const auto first = Pairs(ChestRewardsManager::CalculateRewards(chest));
    engine::Random::SeedAll(42);
    EXPECT_EQ(Pairs(ChestRewardsManager::CalculateRewards(chest)), first);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0].first, T::ExperiencePotion);
    EXPECT_EQ(first[5].first, T::BronzeCard);
    engine::Random::SeedAll(42);
    int buckets[4] = {};
    // Replays the roll by hand: one draw per throw from the gameplay stream, with 0 to 3 standing
    // for gems, potions, gold and cards. Each draw adds the chest's 6 points. An additional draw
    // in the roll, or another bucket order, would break the match.
    for (int i = 0; i < 10; ++i) buckets[engine::Random::Gameplay().Range(0, 4)] += 6;
    EXPECT_EQ(Pairs(ChestRewardsManager::ConvertPoints(buckets[0], buckets[1], buckets[2], buckets[3], 2)), first);

    // A default chest has no throws, so nothing is rolled and the extra gems come through
    // unchanged.
    ChestDefinition empty;
    empty.extraGems = 3;
    EXPECT_EQ(ChestRewardsManager::Amount(ChestRewardsManager::CalculateRewards(empty), T::Gems), 3);

    ChestRewardsManager::ClearChests();
    // A grade missing from the table still yields all six entries, each at zero, so a caller can
    // read any type without a special case for an empty list.
    const auto none = ChestRewardsManager::CalculateChestReward(ChestGrade::Iberian);
    ASSERT_EQ(none.size(), 6u);
    for (const RewardDefinition& r : none) EXPECT_EQ(r.RewardAmount(), 0);
}

// The configuration hands the nine chest objects over on every application;
// the table is rebuilt each time, not shadowed by the first set.
TEST_F(CardsTest, EachApplicationOfTheConfigurationRebuildsTheChestTable) {
    class Storage : public IRemoteConfigDataStorage {
    public:
        int bronzeGems = 0;
        std::optional<std::string> TryGetString(const std::string& key) const override {
            const auto& keys = RemoteConfigLoadData::ChestKeys();
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) return std::nullopt;
            // Drops the five letters of "Chest", so "bronzeChest" becomes "bronze".
            std::string grade = key.substr(0, key.size() - 5);
            // The key spells this grade differently from the text the decoder knows. Passed on as
            // it is, it would not be recognised as Egyptian.
            if (grade == "egiptian") grade = "Egyptian";
            return R"({"chestGrade":")" + grade + R"(","extraGems":)" + std::to_string(bronzeGems) + "}";
        }
        std::optional<int32_t> TryGetInteger(const std::string&) const override { return std::nullopt; }
        std::optional<float> TryGetFloat(const std::string&) const override { return std::nullopt; }
        std::optional<bool> TryGetBool(const std::string&) const override { return std::nullopt; }
        bool HasKey(const std::string& key) const override { return TryGetString(key).has_value(); }
        bool IsLocal() const override { return true; }
    } storage;
    RemoteConfigLoadData::Result result;
    storage.bronzeGems = 1;
    RemoteConfigLoadData::LoadChestsData(storage, result);
    ASSERT_EQ(ChestRewardsManager::Chests().size(), 9u);
    // The second load changes just the gem count. A table that merely grew would hold 18 chests,
    // and the Bronze lookup would still find the old one with 1 gem.
    storage.bronzeGems = 5;
    RemoteConfigLoadData::LoadChestsData(storage, result);
    ASSERT_EQ(ChestRewardsManager::Chests().size(), 9u);
    EXPECT_EQ(ChestRewardsManager::FindChest(ChestGrade::Bronze)->extraGems, 5);
    // "egiptianChest" carries the Egyptian grade.
    EXPECT_NE(ChestRewardsManager::FindChest(ChestGrade::Egyptian), nullptr);
}

} // namespace
