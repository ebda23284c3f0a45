/*
 * Runs the cloud save against an in-memory preference store, the player's static fields and a few
 * hooks for skins, arena events and the archery setting. Writing gathers these into one text;
 * reading puts them back, and a later LoadInitial picks them up as a new start would. The main
 * rules are that a good text restores the same player on an empty device and that a bad one
 * changes neither store nor fields. The older format, a list of pieces parted by semicolons, is
 * held to the same rules.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "challenge/ChallengeGameManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/GameObject.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelTimeManager.h"
#include "state/CloudSave.h"
#include "state/CloudSaveJson.h"
#include "state/ConfigPrefsController.h"
#include "state/LegacyCloudSave.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"

namespace {

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

// Every key of the store with its kind and value, for "nothing changed" checks.
std::map<std::string, std::string> StoreSnapshot() {
    // Each value gets a letter for its kind, so an integer 1 ("i:1") and a text 1 ("s:1") count as
    // different. Without it, a read that changed only the kind of a key would go unnoticed.
    std::map<std::string, std::string> out;
    auto& store = PlayerPrefs::Store();
    for (const std::string& key : store.Keys()) {
        // The keys come from the store itself, so each has a kind and the matching getter has a
        // value; that is why the results are used without a check.
        switch (*store.KindOf(key)) {
        case engine::PrefKind::Int: out[key] = "i:" + engine::Numbers::Int(*store.TryGetInt(key)); break;
        case engine::PrefKind::Float: out[key] = "f:" + engine::Numbers::Float(*store.TryGetFloat(key)); break;
        case engine::PrefKind::String: out[key] = "s:" + *store.TryGetString(key); break;
        }
    }
    return out;
}

std::map<std::string, std::string> Members(const std::string& text) {
    std::map<std::string, std::string> out;
    auto parsed = engine::Json::ParseObject(text);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    // The value is kept as JSON text, quotes included, so "\"1\"" is a string and "0" a bare
    // number. The callers rely on this to check the encoding as well as the value.
    for (const auto& m : parsed.value.Members()) out[m.key] = m.value.Dump();
    return out;
}

class CloudSaveTest : public ::testing::Test {
protected:
    // The store is opened and emptied before the rest. Player fields, configuration, events and
    // hooks are static, so whatever an earlier case left there has to be reset too.
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::DeleteAll();
        PSC::ResetStaticState();
        ConfigPrefsController::ResetToDefaults();
        TarvelEventHandler::ResetForTests();
        CloudSaveHooks::Install(std::make_shared<ScriptedHooks>());
    }
    void TearDown() override {
        // The hooks are shared by the whole program and are put back before the store they read
        // from is closed.
        CloudSaveHooks::Reset();
        PlayerPrefs::Close();
    }

    // Skins as the skin service would report them (the base skin and those marked
    // unlocked), two arena events, and the archery's own setting.
    class ScriptedHooks : public CloudSaveHooks {
    public:
        // The base skin is listed although the store has no marker for it. Gold and Red depend on
        // their markers, so a restored marker is seen by the next write.
        std::vector<std::string> UnlockedSkinKeys(const std::string& hero) override {
            std::vector<std::string> keys{hero + "Base"};
            for (const char* skin : {"Gold", "Red"})
                if (PlayerPrefs::GetInt(hero + skin + "_unlocked", 0) == 1) keys.push_back(hero + skin);
            return keys;
        }
        std::vector<std::string> ArenaEventIds() override { return {"arenaA", "arenaB"}; }
        // Both directions go to the archery game's own setting and not to a copy, so the round
        // trip shows that the real setting is restored.
        std::optional<bool> InvertInput() override { return ChallengeGameManager::invertInput(); }
        void SetInvertInput(bool value) override { ChallengeGameManager::invertInput(value); }
    };

    // A player well into the game.
    static void MakeVeteran() {
        // Comes first because it fills the player fields; called later, it could replace the
        // values set below.
        PSC::LoadInitial(false);
        PSC::playerMoneyDirect(15234.0f);
        PSC::playerGemsDirect(310);
        PSC::playerXpPotionsDirect(12);
        PSC::playerWave(57);
        PSC::playerExpPoints(4);
        PSC::playerLevel = 9;
        PSC::playerExp = 420.0f;
        PSC::playTime = 98765.0f;
        PSC::WallLvl = 14;
        PSC::BankLvl = 3;
        PSC::ArchersLvl = 6;
        PSC::heroeSelected = {HeroeType::Vesta, HeroeType::Arcani};
        PSC::heroeLvl = {5, 0, 12, 0, 0, 30, 0};
        PSC::TowerAmmo = {TowerAmmoType::Small, TowerAmmoType::Big, TowerAmmoType::Small,
                          TowerAmmoType::Big,   TowerAmmoType::Big, TowerAmmoType::Small};
        PSC::TowerLvl = 7;
        PSC::CatapultAmmo = {CatapultAmmoType::Small, CatapultAmmoType::Big};
        PSC::CatapultLvl = 4;
        PSC::UnitsTechMelee[9] = 3;
        PSC::UnitsTechSpear[2] = 2;
        PSC::UnitsTechMercenary[3] = true;
        PSC::GeneralTechBase_WallHp = 2;
        PSC::GeneralTechArmy_HeroDamage = 5;
        PSC::GeneralTechPowers_ArchersShower = 1;
        // A few cities spread over the range, including 155, the last of the 156. Level and stars
        // follow from the number: city 155 gets level 155 % 4 = 3 and 1 + 155 % 3 = 3 stars.
        for (int i : {1, 2, 3, 40, 155}) {
            PSC::CitiesConquered[static_cast<size_t>(i)] = true;
            PSC::CitiesLevel[static_cast<size_t>(i)] = i % 4;
            PSC::CitiesStars[static_cast<size_t>(i)] = 1 + i % 3;
        }
        PSC::cardEffectArray = {CardEffect::TowerDamage, CardEffect::ExtraWallLife};
        PSC::cardGradeArray = {CardGrade::Gold, CardGrade::Bronze};
        PSC::tutorialSpecialArmy = true;
        // The values above were mostly put straight into fields. Each of these calls writes one
        // group of them to the store, so the assignments have to stand before the calls.
        PSC::SaveBoughtBuilding();
        PSC::SaveGeneralBonus();
        PSC::SaveUnitsTech();
        PSC::SaveMap();
        PSC::SaveCharacters();
        PSC::SaveJustCards();
        // The steps are filled just before their own save, since a save made earlier would store
        // them as unfinished.
        PSC::tutorialSteps.fill(true);
        PSC::SaveJustTutorial();
        PSC::ColliseumTicketsDirect(2);
        PSC::rateReminder(3);
        PSC::firstTimeSignIn(false);
        PSC::isXpPotionRewardGranted(true);
        ChallengeGameManager::invertInput(true);
        // These values are set directly in the store under their keys, so the write has to look
        // for them there.
        PlayerPrefs::SetInt("playerVictories", 40);
        PlayerPrefs::SetString("selectedLanguage", "de");
        PlayerPrefs::SetFloat("offerTimeLeft", 3600.0f);
        PlayerPrefs::SetFloat("DailyRewardTimer", 0.5f);
        PlayerPrefs::SetFloat("MissionsTimer", 2.0e7f);
        PlayerPrefs::SetInt("tutorial_mercenary_2", 1);
        PlayerPrefs::SetInt("hasBoughtStarterPack", 1);
        PlayerPrefs::SetInt("VestaGold_unlocked", 1);
        PlayerPrefs::SetInt("arenaA_winsAmount", 2);
        PSC::CheckpointSave();
    }
};

TEST_F(CloudSaveTest, FreshPlayersObject) {
    PSC::LoadInitial(false);
    auto m = Members(CloudSave::CloudSaveWrite());
    // The quotes inside the expected text are part of it: the wave is written as a string, while
    // tutorialStep_0 below is a bare number.
    EXPECT_EQ(m["playerWave"], "\"1\"");
    EXPECT_EQ(m["bankLvl"], "\"-1\"");
    // A new player already owns city 0 with full stars.
    EXPECT_EQ(m["cityConquered_0"], "\"1\"");
    EXPECT_EQ(m["cityStars_0"], "\"3\"");
    EXPECT_EQ(m["tutorialStep_0"], "0");
    EXPECT_EQ(m["greatestOfferPackPurchased"], "\"-1\"");
    EXPECT_EQ(m[std::string(PSC::kFirstTimeSignInKey)], "\"True\"");
    EXPECT_EQ(m["tutorialMercenary_8"], "\"0\"");
    // Mercenary tutorials run from 0 to 8, nine in all. They are written even when they are zero,
    // as are the wins of an arena event never played.
    EXPECT_EQ(m.count("tutorialMercenary_9"), 0u);
    EXPECT_EQ(m["arenaB_winsAmount"], "\"0\"");
}

TEST_F(CloudSaveTest, FullRoundTripRestoresTheSamePlayerOnAnEmptyDevice) {
    MakeVeteran();
    const std::string text = CloudSave::CloudSaveWrite();
    auto before = Members(text);
    EXPECT_EQ(before["VestaGold_unlocked"], "1");
    // The base skin is among the unlocked keys but has no marker in the store, and writing one
    // would make it look like a skin that had been earned.
    EXPECT_EQ(before.count("VestaBase_unlocked"), 0u);

    // Another device: nothing stored, the loader scene's zero fields.
    PlayerPrefs::DeleteAll();
    PSC::ResetStaticState();
    ASSERT_TRUE(CloudSave::CloudSaveRead(text));
    // The fields are loaded again from the store, so a value that the read kept only in memory
    // could be lost here and show up as a difference.
    PSC::LoadInitial(false);
    auto after = Members(CloudSave::CloudSaveWrite());

    // The reader does not take these (offer bookkeeping and arena bonuses).
    for (const char* ignored : {"secondOfferId", "nextTimeSecondOfferChanges", "new_offers_to_see",
                                "greatestOfferPackPurchased", "catapultSupportBonus", "catapultDamageBonus",
                                "towerDamageBonus", "wallHealthBonus", "heroHealthBonus", "siegeHealthBonus"}) {
        // Taken out of both sides: the old device has its own values for them and the new one its
        // defaults, so they may differ even after a good restore.
        before.erase(ignored);
        after.erase(ignored);
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(PSC::playerMoney(), 15234.0f);
    EXPECT_EQ(PSC::heroeSelected[0], HeroeType::Vesta);
    EXPECT_EQ(PSC::cardEffectArray.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetString("selectedLanguage"), "de");
    EXPECT_TRUE(ChallengeGameManager::invertInput());
}

TEST_F(CloudSaveTest, GoldIsCarriedAsWholeGold) {
    PSC::LoadInitial(false);
    PSC::playerMoneyDirect(12.9f);
    auto m = Members(CloudSave::CloudSaveWrite());
    EXPECT_EQ(m["playerMoney"], "\"12\"");
    // The fraction is lost when writing: 12.9 becomes "12" and comes back as 12. Both the field
    // and the store must then hold 12, or the two would disagree after the next load.
    ASSERT_TRUE(CloudSave::CloudSaveRead(CloudSave::CloudSaveWrite()));
    EXPECT_EQ(PSC::playerMoney(), 12.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("playerMoney"), 12.0f);
}

TEST_F(CloudSaveTest, BrokenTextsLeaveTheLocalStateAsItWas) {
    MakeVeteran();
    const std::string good = CloudSave::CloudSaveWrite();
    const auto storeBefore = StoreSnapshot();
    // Builds a broken text from the good one by changing a single member. If the searched part is
    // not there, find gives npos and replace throws, so a case can't quietly test the unchanged
    // text.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Some faults are seen while parsing the JSON and others only when a member is read.
    // 4294967296 is 2 to the 32nd and would wrap to 0 if cut to 32 bits. The bad towerAmmo index
    // stands at the very end, after all the good members have been read.
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut before the brace", good.substr(0, good.size() - 1)},
        {"wrong type", replace("\"playerGems\":\"310\"", "\"playerGems\":310")},
        {"object value", replace("\"wallLvl\":\"14\"", "\"wallLvl\":{\"v\":14}")},
        {"duplicate key", replace("\"wallLvl\":\"14\"", "\"wallLvl\":\"14\",\"wallLvl\":\"99\"")},
        {"huge integer", replace("\"playerGems\":\"310\"", "\"playerGems\":\"4294967296\"")},
        {"huge float", replace("\"playerMoney\":\"15234\"", "\"playerMoney\":\"3.5e38000\"")},
        {"index out of range at the end", good.substr(0, good.size() - 1) + ",\"towerAmmo_9\":\"1\"}"},
        {"not an object", "[" + good + "]"},
        {"garbage", "\x01\x02\xff"},
    };
    for (const auto& [what, text] : broken) {
        // A new capture for each case, so that the message of an earlier one can't satisfy the
        // check.
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(CloudSave::CloudSaveRead(text, false, {}, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "local progress is kept")) << what;
        EXPECT_EQ(StoreSnapshot(), storeBefore) << what;
        // The snapshot covers only the store. Writing the save again also covers the fields in
        // memory, which must give the same text as before.
        EXPECT_EQ(CloudSave::CloudSaveWrite(), good) << what;
    }
}

TEST_F(CloudSaveTest, AReadFinishesTheTutorialAndDropsFormations) {
    PSC::LoadInitial(false);
    PSC::SaveAttackFormation({ArmyType::Heroe, ArmyType::Soldier}, {2, 5});
    int calls = 0;
    // The text says that step 0 is not done, yet the restore marks all 28 as done: a player who
    // brings progress along is not sent through the tutorial.
    ASSERT_TRUE(CloudSave::CloudSaveRead(R"({"tutorialStep_0":0,"playerGems":"3"})", false, [&] { ++calls; }));
    // The callback has already run by the time the read returns, and exactly once.
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(PlayerPrefs::GetInt("tutorialStep_" + std::to_string(i)), 1) << i;
    // The saved formation had two entries, with keys for type and index. Both kinds have to go,
    // since the formation may name troops that the restored player doesn't have.
    EXPECT_FALSE(PlayerPrefs::HasKey("attackFormation_Type_0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("attackFormation_Index_1"));
    EXPECT_EQ(PSC::playerGems(), 3);
}

TEST_F(CloudSaveTest, MembersTheObjectLacksKeepTheLoaderScenesValues) {
    // In the loader scene nothing is loaded yet: the bank level is the zero field.
    ASSERT_TRUE(CloudSave::CloudSaveRead(R"({"wallLvl":"3"})"));
    // The default of -5 tells a stored zero from a missing key. The text never mentions the bank
    // level, so the zero shows that a read stores the current fields along with the members it was
    // given.
    EXPECT_EQ(PlayerPrefs::GetInt("bankLvl", -5), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("wallLvl"), 3);
}

// --- the old format -------------------------------------------------------------

LegacyCloudSaveData OldPlayer() {
    // The old format knows fewer things: four hero levels and 100 cities, and neither stars nor a
    // bank level are set here. Neighbouring entries of the general upgrades differ, so a piece
    // read one place off gives a wrong number.
    LegacyCloudSaveData d;
    d.gold = 250.5f;
    d.wave = 44;
    d.expPoints = 2;
    d.level = 6;
    d.exp = 130.25f;
    d.wallLvl = 9;
    d.archersLvl = 4;
    d.heroSelected = {2, 4};
    d.heroLvl = {10, 20, 0, 5};
    d.towerAmmo = {1, 0, 1, 0, 1, 0};
    d.towerLvl = 5;
    d.towerAmmoSmallLvl = 2;
    d.towerAmmoBigLvl = 3;
    d.catapultAmmo = {1, 1};
    d.catapultLvl = 3;
    d.techMelee[9] = 2;
    d.mercenary[0] = true;
    d.generalBase = {1, 2, 3, 4, 5, 6, 7, 8};
    d.generalArmy = {8, 7, 6, 5, 4, 3, 2, 1};
    d.generalPowers = {1, 0, 2};
    for (size_t i = 0; i < 100; ++i) {
        // The first 30 cities are conquered, which makes 29 and 30 the two sides of the border to
        // check later.
        d.citiesConquered[i] = i < 30;
        d.citiesLevel[i] = i < 30 ? static_cast<int32_t>(i % 5) : 0;
    }
    d.tutorialSpecialArmy = true;
    return d;
}

TEST_F(CloudSaveTest, OldFormatRestoresWhatTheOldGameHad) {
    test::HeadlessGame game;   // with the running timers, which the restore stops
    PSC::LoadInitial(false);
    // Leftovers of a newer game: levels for heroes 4 to 6 and stars for city 5, which the old text
    // can't carry. They are saved so that the restore has something to clear.
    PSC::heroeLvl = {1, 1, 1, 1, 9, 9, 9};
    PSC::CitiesStars[5] = 3;
    PSC::SaveDefenceStats();
    PSC::SaveMap();
    PSC::ResetStaticState();   // the loader scene

    auto* timers = engine::GameObject::Create("Timers")->AddComponent<TarvelTimeManager>();
    timers->timers = {std::make_shared<TarvelTimer>()};
    std::vector<float> gained;
    // Collects what the gold event reports. The listener has to be in place before the read, as
    // the restore is what sets the gold.
    TarvelEventHandler::onMoneyGained.AddCallback([&](float v) { gained.push_back(v); });

    ASSERT_TRUE(CloudSave::CloudSaveRead_Legacy(LegacyCloudSave::Write(OldPlayer())));
    EXPECT_TRUE(timers->timers.empty());
    // The whole amount is reported in one call, and the old format keeps the half, unlike the
    // newer one, which carries only whole gold.
    EXPECT_EQ(gained, std::vector<float>{250.5f});
    EXPECT_EQ(PSC::playerMoney(), 250.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("playerWave"), 44);
    EXPECT_EQ(PlayerPrefs::GetInt("playerLevel"), 6);
    EXPECT_EQ(PlayerPrefs::GetFloat("playerExp"), 130.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("heroLevel_1"), 20);
    // Heroes that the old game didn't have are stored as 0. Reading with a default of -1 shows
    // that the key was written, so the 9 saved before can't come back on the next load.
    for (int i = 4; i < 7; ++i) EXPECT_EQ(PlayerPrefs::GetInt("heroLevel_" + std::to_string(i), -1), 0) << i;
    EXPECT_EQ(PlayerPrefs::GetInt("citiesConquered_29"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("citiesConquered_30"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("citiesLevel_4"), 4);
    // City 120 lies beyond the 100 cities of the old text and must be written as not conquered,
    // not left out.
    EXPECT_EQ(PlayerPrefs::GetInt("citiesConquered_120", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("citiesStars_5", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("bankLvl", -5), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("generalArchersRange"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("generalMercenaryCost"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("generalPowersArchersShower"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("mercenary_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("tutorialSpecialArmy"), 1);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(PlayerPrefs::GetInt("tutorialStep_" + std::to_string(i)), 1);
}

TEST_F(CloudSaveTest, ShortOrBadOldTextsLeaveTheLocalStateAsItWas) {
    test::HeadlessGame game;
    MakeVeteran();
    const auto storeBefore = StoreSnapshot();
    const std::string full = LegacyCloudSave::Write(OldPlayer());
    // Cutting at the last semicolon takes away just the final piece, so the text is one piece
    // short of complete.
    const std::string shortText = full.substr(0, full.rfind(';'));   // 288 pieces
    // Has the right number of pieces again, but the last one is not a number, so a reader that
    // applied pieces as it went would have changed nearly everything by then.
    std::string badLast = shortText + ";x";
    auto* timers = engine::GameObject::Create("Timers")->AddComponent<TarvelTimeManager>();
    timers->timers = {std::make_shared<TarvelTimer>()};
    // The last text puts 1e99, far beyond the range of a float, in the place of the gold and
    // leaves the other pieces as they were. Here the very first piece has to stop the read.
    for (const std::string& text : {shortText, badLast, std::string(), std::string("1e99;") + full.substr(full.find(';') + 1)}) {
        EXPECT_FALSE(CloudSave::CloudSaveRead_Legacy(text));
        EXPECT_EQ(StoreSnapshot(), storeBefore);
    }
    EXPECT_EQ(timers->timers.size(), 1u) << "a rejected text stops no timer";
    // The snapshots cover the store; this checks that the gold held in memory was kept as well.
    EXPECT_EQ(PSC::playerMoney(), 15234.0f);
}

} // namespace
