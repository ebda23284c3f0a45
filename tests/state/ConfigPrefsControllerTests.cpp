/*
 * Checks the balance formulas, built-in defaults and keyed override table of
 * ConfigPrefsController. The configuration lives in static fields, so the Config tests use a
 * fixture that restores the defaults around each test and installs a fake save whose wave, levels
 * and cities feed the formulas. A test can therefore overwrite a configuration or save field and
 * call a formula again to see the effect. The two ConfigSaveReader tests at the end have no
 * fixture: they uninstall the reader to check the base answers, and the second cleans up by hand.
 */
#include "state/ConfigPrefsController.h"

#include "FakeSaveReader.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

using CPC = ConfigPrefsController;
using Config = BalanceTest;

// The first three bands include their last wave: 100 is still Italian, 101 is Gallic. Waves below
// 1 fall into the first band, and the last band has no upper end.
TEST_F(Config, GetFactionByWaveBands) {
    struct Case { int wave; Faction faction; };
    const Case cases[] = {
        {-5, Faction::Italian}, {0, Faction::Italian}, {1, Faction::Italian}, {100, Faction::Italian},
        {101, Faction::Gallic}, {350, Faction::Gallic}, {351, Faction::Iberian}, {800, Faction::Iberian},
        {801, Faction::Carthaginian}, {1500, Faction::Carthaginian}, {100000, Faction::Carthaginian},
    };
    for (const Case& c : cases) EXPECT_EQ(CPC::GetFaction(c.wave), c.faction) << c.wave;
}

TEST_F(Config, WaveGoldVideoAndRateIncome) {
    EXPECT_EQ(CPC::GetGoldForWave(10), 363);
    EXPECT_EQ(CPC::GetGoldForWave(1), 39);
    // The double holds 0.9f widened, not 0.9, so an exact comparison needs the float's rounding
    // error in the literal.
    EXPECT_EQ(CPC::adsVideoMoneyPerWave, 0.8999999761581421);
    EXPECT_EQ(CPC::GetVideosIncome(10), 326);  // 0.8999999761581421 x 363 = 326.69...
    EXPECT_EQ(CPC::GetVideosIncome(1000), 32402);
    EXPECT_EQ(CPC::GetRateIncome(10), 726);
    // 2.0 x 363 = 726 shows that the formula reads the static field at each call.
    CPC::adsVideoMoneyPerWave = 2.0;
    EXPECT_EQ(CPC::GetVideosIncome(10), 726);
}

// The result is cut to a whole number and held at 1 or more, which also covers the negative levels
// and cost index tried here.
TEST_F(Config, ColonyIncomeIsAtLeastOne) {
    struct Case { int costIndex, level, income; };
    const Case cases[] = {
        {0, 0, 1},     // 1.044
        {119, 4, 31},  // (5 + 26.4) / 5 x 5 = 31.4
        {1, 1, 2}, {2, 2, 3},
        {0, -1, 1}, {0, -5, 1}, {-50, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CPC::GetColonyIncome(c.costIndex, c.level), c.income) << c.costIndex << "," << c.level;
}

// The skill bonus is a percentage of the summed income and is floored once on that sum. Flooring
// it per city would lose the extra 1 at skill 17, since 17% of 1, 2 and 3 are all below 1.
TEST_F(Config, ColoniesIncomeSumsConqueredCitiesAndFloorsTheBonus) {
    EXPECT_EQ(CPC::GetColoniesIncome(), 0);  // only the home city
    // A percentage of nothing stays nothing, so a high skill alone pays no income.
    save->incomeColony = 25;
    EXPECT_EQ(CPC::GetColoniesIncome(), 0);

    // Cities 1..3 have cost indexes 0..2; at levels 0, 1, 2 they pay 1, 2, 3.
    for (int c = 1; c <= 3; ++c) {
        save->conquered[static_cast<size_t>(c)] = true;
        save->cityLevels[static_cast<size_t>(c)] = c - 1;
    }
    save->incomeColony = 0;
    EXPECT_EQ(CPC::GetColoniesIncome(), 6);
    save->incomeColony = 16;  // 0.01 x 6 x 16 = 0.96, floored away
    EXPECT_EQ(CPC::GetColoniesIncome(), 6);
    save->incomeColony = 17;  // 1.02
    EXPECT_EQ(CPC::GetColoniesIncome(), 7);

    // The whole map at level 9 with the full skill.
    std::fill(save->conquered.begin(), save->conquered.end(), true);
    std::fill(save->cityLevels.begin(), save->cityLevels.end(), 9);
    // 0.01 x 5864 x 25 is exactly 1466, so flooring takes nothing off here.
    save->incomeColony = 25;
    EXPECT_EQ(CPC::GetColoniesIncome(), 5864 + 1466);
}

// City c reads colony entry c - 1, and the entries run from 0 to 154, so city 156 is the first
// without data. Such a city is logged and left out while the others still pay.
TEST_F(Config, ColoniesIncomeSkipsCitiesWithoutColonyData) {
    engine::LogCapture log;
    // Both lists grow from 156 to 160 together because a city's conquered flag and its level share
    // one index.
    save->conquered.assign(160, true);
    save->cityLevels.assign(160, 0);
    const int income = CPC::GetColoniesIncome();
    EXPECT_GT(income, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No colony data for city 156"));
}

// The price index is level / 10, held within the 15 entries: 149 / 10 = 14 is the last one, 150
// and 400 stay on it, and -3 falls back to the first.
TEST_F(Config, HeroPriceByBlocksOfTenLevels) {
    struct Case { int level; int price; };
    const Case cases[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {149, 15}, {150, 15}, {400, 15}, {-3, 1}};
    for (const Case& c : cases) {
        save->heroLevels[2] = c.level;
        EXPECT_EQ(CPC::GetHeroPrice(2), c.price) << c.level;
    }
    // Level 3 lies in the first block, so the changed entry 0 is the price returned.
    CPC::storeHeroUpgradePrices[0] = 50;
    save->heroLevels[2] = 3;
    EXPECT_EQ(CPC::GetHeroPrice(2), 50);
}

TEST_F(Config, CardEffectAmounts) {
    EXPECT_EQ(CPC::GetCardEffectAmount(CardEffect::TowerDamage, CardGrade::Gold), 180.0f);
    EXPECT_EQ(CPC::GetCardEffectAmount(CardEffect::HeroesDamage, CardGrade::Bronze), 35.0f);
    EXPECT_EQ(CPC::GetCardEffectAmount(CardEffect::ExtraWallLife, CardGrade::Silver), 25.0f);
    EXPECT_EQ(CPC::GetCardEffectAmount(CardEffect::SkillCooldown, CardGrade::Gold), 120.0f);
    EXPECT_EQ(CPC::GetCardEffectAmount(CardEffect::MeleeDamage, static_cast<CardGrade>(3)), 0.0f);
    // Capture starts after the out-of-range grade was tried, so the expected two errors belong to
    // the two bad effects below.
    engine::LogCapture log;
    EXPECT_EQ(CPC::GetCardEffectAmount(CardEffect::None, CardGrade::Gold), 0.0f);  // an empty slot
    EXPECT_EQ(CPC::GetCardEffectAmount(static_cast<CardEffect>(11), CardGrade::Gold), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// The wave is taken from the save. An odd number of waves shows the rounding: 544.5 becomes 545,
// whereas video income drops its fraction.
TEST_F(Config, OfferPackGoldIsHalfTheWavesGoldRoundedUp) {
    save->wave = 10;
    EXPECT_EQ(CPC::GetGoldAmountInOfferPack(3), 545);  // ceil(363 x 3 x 0.5)
    EXPECT_EQ(CPC::GetGoldAmountInOfferPack(2), 363);
    EXPECT_EQ(CPC::GetGoldAmountInOfferPack(0), 0);
}

// The first two keys are crossed, index 0 using italian1 and index 1 italian0, so a key can't be
// derived from its index. Indexes outside 0 to 8 give an empty name.
TEST_F(Config, MercenaryNames) {
    EXPECT_EQ(CPC::GetMercenaryNameKey(0), "MAP/invasion_unit_italian1");
    EXPECT_EQ(CPC::GetMercenaryNameKey(1), "MAP/invasion_unit_italian0");
    EXPECT_EQ(CPC::GetMercenaryNameKey(8), "MAP/invasion_unit_cart1");
    EXPECT_EQ(CPC::GetMercenaryName(9), "");
    EXPECT_EQ(CPC::GetMercenaryName(-1), "");
    // The name arrays are empty after a reset, so this call must come before they are read. The
    // expected values pass through the same Localization::Get, which keeps the checks independent
    // of the translated wording.
    CPC::PrepareTranslations();
    EXPECT_EQ(CPC::unitsStats_Mercenary_Name[0], engine::Localization::Get("MAP/invasion_unit_italian1"));
    EXPECT_EQ(CPC::unitsStats_Soldier_Name[0], engine::Localization::Get("MAP/invasion_unit_dravikanranged"));
    EXPECT_EQ(CPC::unitsStats_Soldier_Name[4], engine::Localization::Get("MAP/invasion_unit_dravikansiege"));
    for (const std::string& name : CPC::unitsStats_Mercenary_Name) EXPECT_FALSE(name.empty());
}

// Transcription checks of the built-in defaults, a few per group.
TEST_F(Config, BuiltInDefaults) {
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas inside
    // braces, but not inside parentheses.
    EXPECT_EQ(CPC::waveUnitsEnemy_Amount_Increment, (CPC::Floats<4>{0.8f, 0.287f, 0.15f, 0.0934f}));
    EXPECT_EQ(CPC::waveDravikanEachTime, (CPC::Floats<3>{10, 35, 61}));
    EXPECT_EQ(CPC::unitStats_Dravikan_Siege_Hp_Upgrade, 150);
    EXPECT_EQ(CPC::unitStats_Dravikan_Ranged_Type, CohortSubType::Javaline);
    EXPECT_EQ(CPC::unitStats_Dravikan_Mounted_Defence, 12);
    EXPECT_EQ(CPC::generalPowerUnlock_Boulders, (CPC::Ints<10>{32, 44, 60, 74, 96, 118, 128, 140, 150, 160}));
    EXPECT_EQ(CPC::storeHeroUpgradePrices, (CPC::Ints<15>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(CPC::storePriceMercenary, (CPC::Ints<9>{10, 20, 35, 45, 60, 80, 120, 140, 175}));
    EXPECT_EQ(CPC::storeRequirementMercenary[0], 1.6f);
    EXPECT_EQ(CPC::cardsEffectGold, (CPC::Floats<10>{210, 150, 150, 150, 150, 180, 180, 180, 120, 60}));
    EXPECT_EQ(CPC::eventHeroHealthBonuses, (CPC::Ints<6>{0, 1, 3, 5, 7, 9}));
    EXPECT_EQ(CPC::eventSiegeHealthBonuses, (CPC::Ints<6>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(CPC::eventFactionOrder, (CPC::FactionOrder{Faction::Italian, Faction::Gallic, Faction::Iberian}));
    EXPECT_EQ(CPC::pandemoniumCounterKey, "pandemoniumCnt");
    EXPECT_EQ(CPC::pandemoniumRepeatedKey, "pandemoniumRepeat");
    EXPECT_EQ(CPC::store_heroripper_price, -1);
    EXPECT_EQ(CPC::adsVideoCounterLoseWave, 2);
    EXPECT_TRUE(CPC::offerspacks_enabled);
    EXPECT_TRUE(CPC::offerPacks.empty());
    EXPECT_TRUE(CPC::calendarRewardsJson.empty());
    EXPECT_EQ(CPC::serverTimeHttps, "https://localhost/GetDravikTimestamp");
    EXPECT_EQ(CPC::levelsPerSoldier, 12);
    EXPECT_EQ(CPC::maxAmountOfSoldiers, 8);
    EXPECT_EQ(CPC::CARD_MAX_COUNT, 3);
    // Bank: 0.10 + 0.03 x level, and 0 then 15 + 2 x (level - 1).
    for (int level = 0; level < 21; ++level) {
        // The multiplier is computed in float and may differ from the stored literal in its last
        // bits, hence the tolerant comparison. Prices are integers and compare exactly: level 3
        // costs 15 + 2 x 2 = 19.
        EXPECT_FLOAT_EQ(CPC::bankMultiplier[static_cast<size_t>(level)], 0.10f + 0.03f * static_cast<float>(level)) << level;
        EXPECT_EQ(CPC::bankPrice[static_cast<size_t>(level)], level == 0 ? 0 : 15 + 2 * (level - 1)) << level;
    }
}

// Each run holds consecutive numbers, so entry i equals value + (i - first): entry 55 is 64 and
// entry 76 is 64 + 21 = 85. Entries 120 to 149 form no such run and are listed one by one.
TEST_F(Config, ColonyCostIndexRuns) {
    const auto& t = CPC::colonyCostIndex_hardcoded;
    struct Run { size_t first, last; int value; };
    const Run runs[] = {{0, 54, 0}, {55, 76, 64}, {77, 98, 92}, {99, 107, 55}, {108, 113, 86}, {114, 119, 114}, {150, 154, 151}};
    for (const Run& r : runs)
        for (size_t i = r.first; i <= r.last; ++i) EXPECT_EQ(t[i], r.value + static_cast<int>(i - r.first)) << i;
    const int second[] = {12, 13, 14, 22, 26, 30, 32, 35, 40, 42, 45, 49, 51, 55, 61,
                          68, 70, 74, 78, 80, 84, 90, 94, 96, 100, 104, 106, 109, 114, 120};
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(t[120 + i], second[i]) << 120 + i;
    // A set drops duplicates. With 120 distinct values, none negative and the largest 119, the
    // first 120 entries must hold each cost index from 0 to 119 exactly once.
    std::set<int> firstRegion(t.begin(), t.begin() + 120);
    EXPECT_EQ(firstRegion.size(), 120u);
    EXPECT_EQ(*firstRegion.rbegin(), 119);
}

// The changed fields differ in storage: plain numbers, array elements, a flag, strings, a list and
// an enum. A static field that the reset missed would carry its value from one test into the next.
TEST_F(Config, ResetToDefaultsRestoresEveryKindOfField) {
    CPC::ITALIAN_WAVE_END = 5;
    CPC::waveUnitsEnemy_Gold_Base[2] = 99.0f;
    CPC::pandemoniumActivated = true;
    CPC::adsInterstitialCounter = 12;
    CPC::adsVideoMoneyPerWave = 3.0;
    CPC::calendarRewardsJson = "{}";
    CPC::unitsStats_Mercenary_Name[3] = "x";
    CPC::offerPacks.push_back(nullptr);
    CPC::eventFactionOrder[0] = Faction::Egyptian;
    CPC::ResetToDefaults();
    EXPECT_EQ(CPC::ITALIAN_WAVE_END, 100);
    EXPECT_EQ(CPC::waveUnitsEnemy_Gold_Base[2], 3.0f);
    EXPECT_FALSE(CPC::pandemoniumActivated);
    EXPECT_EQ(CPC::adsInterstitialCounter, 0);
    EXPECT_EQ(CPC::adsVideoMoneyPerWave, static_cast<double>(0.9f));
    EXPECT_TRUE(CPC::calendarRewardsJson.empty());
    EXPECT_TRUE(CPC::unitsStats_Mercenary_Name[3].empty());
    EXPECT_TRUE(CPC::offerPacks.empty());
    EXPECT_EQ(CPC::eventFactionOrder[0], Faction::Italian);
}

// Each entry pairs a key with a pointer to the static field it sets. The size, both ends of the
// order and the uniqueness of the keys are pinned, so adding a field means updating the count
// here.
TEST_F(Config, RemoteFieldsInApplyOrder) {
    const auto& fields = CPC::RemoteFields();
    ASSERT_EQ(fields.size(), 56u);  // 66 keys less the ten JSON payloads handed to other code
    std::set<std::string> keys;
    for (const auto& f : fields) EXPECT_TRUE(keys.insert(f.key).second) << f.key;
    EXPECT_EQ(fields.front().key, "time_retriever_https");
    EXPECT_EQ(fields.back().key, "colliseum_events_max_tickets");

    // A FieldRef is a typed pointer, so equality demands both the same type and the same address.
    // This catches a key bound to a neighbouring array element.
    struct Case { const char* key; CPC::FieldRef field; };
    const Case cases[] = {
        {"time_retriever_https", &CPC::serverTimeHttps},
        {"store_confirm_timeout", &CPC::storeConfirmTimeout},
        {"unlock_hero", &CPC::heroTutorialWaveUnlock},
        {"store_herovesta_price", &CPC::store_herovesta_price},
        {"hero_upgradecost_0", &CPC::storeHeroUpgradePrices[0]},
        {"hero_upgradecost_9", &CPC::storeHeroUpgradePrices[9]},
        {"store_merc8_price", &CPC::storePriceMercenary[8]},
        {"offerspacks_enabled", &CPC::offerspacks_enabled},
        {"offer_packs_amount", &CPC::amountOfOfferPacks},
        {"ads_video_money_per_wave", &CPC::adsVideoMoneyPerWave},
        {"intervals_waves_lost_show_ad_health_wall", &CPC::intervalsWavesLostShowAdHealthWall},
        {"expPotionCost", &CPC::expPotionCost},
        {"cardpack_advanced", &CPC::cardAdvancedChanceString},
        {"store_cardpack_advanced_price", &CPC::storePriceCardPack[1]},
        {"calendar", &CPC::calendarRewardsJson},
        {"dailyMissions", &CPC::missionsConfigJson},
        {"store_potions", &CPC::potions_json},
        {"potions_reward", &CPC::potionsReward},
    };
    for (const Case& c : cases) {
        const auto* field = CPC::FindRemoteField(c.key);
        // An unknown key yields null, so the test must stop here before the pointer is
        // dereferenced.
        ASSERT_NE(field, nullptr) << c.key;
        EXPECT_TRUE(field->field == c.field) << c.key;
    }
    for (const char* payload : {"masterChest", "egiptianChest", "gemsPromotion", "offer_pack_1"})
        EXPECT_EQ(CPC::FindRemoteField(payload), nullptr) << payload;
    EXPECT_EQ(CPC::OfferPackKey(12), "offer_pack_12");

    // An override lands in the field the formulas read.
    *std::get<int*>(CPC::FindRemoteField("hero_upgradecost_0")->field) = 40;
    // Level 5 uses price entry 0, the one just set to 40 through the table.
    save->heroLevels[0] = 5;
    EXPECT_EQ(CPC::GetHeroPrice(0), 40);
    *std::get<double*>(CPC::FindRemoteField("ads_video_money_per_wave")->field) = static_cast<double>(0.5f);
    // 0.5 x 363 = 181.5, cut to 181.
    EXPECT_EQ(CPC::GetVideosIncome(10), 181);
}

// With a null reader installed, SaveReader still returns a usable object that describes a new
// player. City 0 is the home city, which pays nothing, so the colony income is 0.
TEST(ConfigSaveReader, FreshPlayerAnswersWithoutASaveModel) {
    ConfigPrefsController::SetSaveReader(nullptr);
    const ConfigSaveReader& save = ConfigPrefsController::SaveReader();
    EXPECT_EQ(save.playerLevel(), 1);
    EXPECT_EQ(save.playerWave(), 1);
    EXPECT_EQ(save.CitiesConquered().size(), 156u);
    EXPECT_TRUE(save.CitiesConquered()[0]);
    EXPECT_EQ(save.UnitsTech(UnitType::Sword).size(), 10u);
    EXPECT_EQ(save.UnitsTech(UnitType::Spear).size(), 7u);
    EXPECT_EQ(save.UnitsTech(UnitType::Archer).size(), 5u);
    EXPECT_EQ(ConfigPrefsController::GetColoniesIncome(), 0);
    EXPECT_EQ(ConfigPrefsController::GetSoldierAmmount(0), 2);
}

// The repeat count is read from PlayerPrefs at each call, so a value stored after the first query
// shows up in the second.
TEST(ConfigSaveReader, PandemoniumRepeatsComeFromTheStore) {
    engine::PlayerPrefs::OpenInMemory();
    ConfigPrefsController::ResetToDefaults();
    ConfigPrefsController::SetSaveReader(nullptr);
    EXPECT_EQ(ConfigPrefsController::SaveReader().PandemoniumRepeated(), 0);
    engine::PlayerPrefs::SetInt("pandemoniumRepeat", 2);
    EXPECT_EQ(ConfigPrefsController::SaveReader().PandemoniumRepeated(), 2);
    ConfigPrefsController::pandemoniumActivated = true;
    EXPECT_FLOAT_EQ(ConfigPrefsController::GetBalanceMultiplier(105), 0.95f * 1.15f);
    // No fixture restores the state here. A flag left on or a stored count of 2 could change what
    // later tests in the same process see.
    ConfigPrefsController::ResetToDefaults();
    engine::PlayerPrefs::DeleteAll();
}
