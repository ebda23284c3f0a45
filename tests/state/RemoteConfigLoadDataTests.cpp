/*
 * Runs RemoteConfigLoadData::Load on the shipped defaults and on small JSON texts, then checks the
 * static fields of ConfigPrefsController, the returned Result and what the receivers were handed.
 * Fields and receivers outlive a single test, so the fixture resets both in SetUp before a test
 * body loads anything. A bad or missing key is expected to cost only its own value and to be named
 * in failedKeys, while chests are expected to reach their receiver as a full set of nine or not at
 * all.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "state/ConfigPrefsController.h"
#include "state/RemoteConfigLoadData.h"
#include "state/RemoteConfigLocalData.h"

namespace {

using C = ConfigPrefsController;

class RemoteConfigLoadDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        C::ResetToDefaults();
        // Replacing the whole set drops callbacks bound to an earlier test's fixture. Receivers
        // not assigned below, such as makeOfferPack, start at their default state.
        RemoteConfigLoadData::receivers() = {};
        RemoteConfigLoadData::receivers().decodeChest = [this](const engine::JsonValue& v) { chests.push_back(v.Dump()); };
        RemoteConfigLoadData::receivers().loadGemsPromotion = [this](const std::string& t) { promotions.push_back(t); };
    }
    std::vector<std::string> chests, promotions;
};

TEST_F(RemoteConfigLoadDataTest, TheShippedDefaultsHoldEveryKey) {
    engine::LogCapture log;
    RemoteConfigLocalData defaults("Data/RemoteConfigDefaults");
    ASSERT_TRUE(defaults.Loaded());
    RemoteConfigLoadData::Result r = RemoteConfigLoadData::Load(defaults);
    // front() needs a non-empty vector, hence the check before the first failed key goes into the
    // message.
    EXPECT_TRUE(r.ok()) << (r.failedKeys.empty() ? "" : r.failedKeys.front());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(chests.size(), 9u);
    EXPECT_EQ(promotions.size(), 1u);
    EXPECT_EQ(C::amountOfOfferPacks, 3);
    ASSERT_EQ(RemoteConfigLoadData::LastOfferPacks().size(), 3u);
    EXPECT_EQ(RemoteConfigLoadData::LastOfferPacks()[0]->name, "offerpack1");
    EXPECT_EQ(C::expPotionCost, 0.4f);
    // The expected value is 0.9f widened to double. A plain 0.9 differs from it in the low bits,
    // so the exact comparison would fail.
    EXPECT_EQ(C::adsVideoMoneyPerWave, static_cast<double>(0.9f));
    EXPECT_EQ(C::serverTimeHttps, "https://localhost/GetDravikTimestamp");
    // These keys are checked for presence only, straight on the storage, because no
    // ConfigPrefsController field is compared for them here.
    for (const char* direct : {"colliseum_unlock_wave", "ColliseumEvents_Amount", "weeklyrewards_duration",
                               "events_weekly_chest_start", "selected_provider", "android_interstitial_id",
                               "android_rewarded_video_id", "android_rewarded_interstitial_id", "experiment_id"})
        EXPECT_TRUE(defaults.HasKey(direct)) << direct;
}

TEST_F(RemoteConfigLoadDataTest, OneBadKeyDoesNotStopTheOthers) {
    engine::LogCapture log;
    // Only a few keys: everything else is missing and keeps its built-in value.
    auto d = RemoteConfigLocalData::FromText(
        R"({"unlock_hero":"soon","store_herovesta_price":"12O","store_merc0_price":11,"offer_packs_amount":0,
            "goldCardCost":"oops","gemsCost":"3.5","offerspacks_enabled":"False","colliseum_events_max_tickets":9})");
    RemoteConfigLoadData::Result r = RemoteConfigLoadData::Load(d);
    EXPECT_EQ(C::heroTutorialWaveUnlock, 35);        // unparsable: default kept, not 0
    EXPECT_EQ(C::store_herovesta_price, -1);
    // JSON numbers and numeric strings both load: 11 is a bare number, while gemsCost arrives as
    // the string "3.5".
    EXPECT_EQ(C::storePriceMercenary[0], 11);
    EXPECT_EQ(C::goldCardCost, 18.0f);
    EXPECT_EQ(C::gemsCost, 3.5f);
    EXPECT_FALSE(C::offerspacks_enabled);
    EXPECT_EQ(C::ColliseumEventsMaxTickets, 9);      // the last key still lands
    EXPECT_TRUE(C::offerPacks.empty());
    EXPECT_TRUE(chests.empty());                     // missing chest objects: none handed on
    EXPECT_FALSE(r.ok());
    // Both kinds of failure are listed: unlock_hero is present but unparsable, masterChest is
    // absent.
    EXPECT_NE(std::find(r.failedKeys.begin(), r.failedKeys.end(), "unlock_hero"), r.failedKeys.end());
    EXPECT_NE(std::find(r.failedKeys.begin(), r.failedKeys.end(), "masterChest"), r.failedKeys.end());
    // A failed conversion is logged with the offending value, a missing key with its name.
    EXPECT_TRUE(log.Contains("LocalData: 12O couldn't be casted to Integer!"));
    EXPECT_TRUE(log.Contains("LocalData: calendar couldn't be found!"));
}

TEST_F(RemoteConfigLoadDataTest, TheServerClockAddressMustBeHttps) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://time.example.test/GetDravikTimestamp", true},
        {"HTTPS://time.example.test/x?y=1", true},
        {"http://time.example.test/x", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://user@evil.test/x", false},
        {"https://time.example.test/a b", false},
        {"https:///path", false},
        {"ftp://x", false},
    };
    for (const auto& [url, accepted] : cases) {
        // Without a reset for each case, a refused address would be compared with the one accepted
        // before it instead of the built-in one.
        C::ResetToDefaults();
        const std::string before = C::serverTimeHttps;
        // The address is pasted into the JSON unescaped, so a case must not contain a quote or a
        // backslash.
        auto d = RemoteConfigLocalData::FromText(R"({"time_retriever_https":")" + url + "\"}");
        RemoteConfigLoadData::Load(d);
        // An accepted address is stored exactly as written: the upper-case HTTPS scheme passes and
        // is not lowered.
        EXPECT_EQ(C::serverTimeHttps, accepted ? url : before) << url;
    }
    EXPECT_TRUE(RemoteConfigLoadData::IsSafeResourceName("VestaPortrait"));
    for (const char* bad : {"", "../secret", "a/b", "a\\b", "C:x", "..", "x\ny"})
        EXPECT_FALSE(RemoteConfigLoadData::IsSafeResourceName(bad)) << bad;
}

TEST_F(RemoteConfigLoadDataTest, OfferPacksAreReadByNumberWithTheDiscountRule) {
    std::vector<std::string> built;
    RemoteConfigLoadData::receivers().makeOfferPack = [&](const OfferPackDefinitionJson& p) {
        built.push_back(p.name);
        // The pack type belongs to live operations; a token stands in for it and is never read.
        auto token = std::make_shared<int>(0);
        // The aliasing constructor shares ownership with token but exposes another pointer type.
        // Releasing it frees the int, and no OfferPackDefinition destructor runs.
        return std::shared_ptr<OfferPackDefinition>(token, reinterpret_cast<OfferPackDefinition*>(token.get()));
    };
    auto d = RemoteConfigLocalData::FromText(R"({"offer_packs_amount":4,
        "offer_pack_1":{"name":"a","enable":true,"discount":150,"items":[{"itemType":"GEMS","amount":5},{"itemType":"CARD","subItemType":"GOLD","amount":1}]},
        "offer_pack_2":{"name":"b","discount":100},
        "offer_pack_3":"{not json",
        "offer_pack_4":{"name":"d","items":"nope"}})");
    RemoteConfigLoadData::Result r = RemoteConfigLoadData::Load(d);
    const auto& packs = RemoteConfigLoadData::LastOfferPacks();
    ASSERT_EQ(packs.size(), 4u);
    ASSERT_TRUE(packs[0]);
    // A discount of 150 is read as 0.0015, which is 150 / 100000, while the 100 of the second pack
    // stays 100. The two packs cover both outcomes of the rule.
    EXPECT_FLOAT_EQ(packs[0]->discount, 0.0015f);
    ASSERT_EQ(packs[0]->items.size(), 2u);
    EXPECT_EQ(packs[0]->items[1].subItemType, "GOLD");
    // Absent optional fields get plain defaults: an empty subItemType here, and a false enable in
    // the second pack below.
    EXPECT_EQ(packs[0]->items[0].subItemType, "");
    EXPECT_EQ(packs[1]->discount, 100.0f);
    EXPECT_FALSE(packs[1]->enable);
    EXPECT_FALSE(packs[2]);
    // The fourth pack is valid JSON, but its items value is a string, and that fails the whole
    // pack rather than giving it an empty list.
    EXPECT_FALSE(packs[3]);
    // Index = pack number - 1: the failed packs leave gaps, not shifts.
    ASSERT_EQ(C::offerPacks.size(), 4u);
    EXPECT_TRUE(C::offerPacks[0] && C::offerPacks[1]);
    EXPECT_FALSE(C::offerPacks[2] || C::offerPacks[3]);
    // The receiver is called in pack order, and only for the packs that could be read.
    EXPECT_EQ(built, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(std::find(r.failedKeys.begin(), r.failedKeys.end(), "offer_pack_3"), r.failedKeys.end());

    // Zero packs: an empty list and no pack key read.
    engine::LogCapture log;
    // The fields are not reset first, so the four slots from the load above must be cleared by
    // this load itself.
    RemoteConfigLoadData::Load(RemoteConfigLocalData::FromText(R"({"offer_packs_amount":0})"));
    EXPECT_TRUE(C::offerPacks.empty());
    EXPECT_FALSE(log.Contains("offer_pack_1"));
}

TEST_F(RemoteConfigLoadDataTest, ChestsGoOnTogetherOrNotAtAll) {
    std::string json = "{";
    // Each entry ends in a comma. The last comma is overwritten with the closing brace further
    // down.
    for (const std::string& key : RemoteConfigLoadData::ChestKeys())
        json += "\"" + key + "\":{\"name\":\"" + key + "\",\"throws\":2},";
    std::string broken = json;
    broken.replace(broken.find("{\"name\":\"gaulChest\""), 1, "[");
    json.back() = '}';
    broken.back() = '}';
    RemoteConfigLoadData::Load(RemoteConfigLocalData::FromText(broken));
    EXPECT_TRUE(chests.empty());
    RemoteConfigLoadData::Load(RemoteConfigLocalData::FromText(json));
    ASSERT_EQ(chests.size(), 9u);
    // The first and last entries show that chests are handed on in the order of ChestKeys.
    EXPECT_NE(chests[0].find("masterChest"), std::string::npos);
    EXPECT_NE(chests[8].find("egiptianChest"), std::string::npos);
}

} // namespace
