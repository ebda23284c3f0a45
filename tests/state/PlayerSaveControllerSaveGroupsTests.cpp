// The save groups, the checkpoint, the skill-tree refunds and the progress reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "framework/TarvelTimeManager.h"
#include "state/PlayerSaveController.h"
#include "tests/state/StateTestSupport.h"

using P = PlayerSaveController;

namespace {

using SaveGroups = test::StateTest;

// The index is appended without padding, so Key("heroLevel_", 6) gives "heroLevel_6". The ranges
// in DeleteList depend on this exact spelling.
std::string Key(const std::string& prefix, int i) { return prefix + std::to_string(i); }

// --- checkpoint -------------------------------------------------------------------------

TEST_F(SaveGroups, CheckpointFloorsAndStoresThePlayTime) {
    // 123.7 tells flooring from rounding: rounding would give 124. The floored value goes to the
    // field as well as to the store, so the two agree after a checkpoint.
    P::playTime = 123.7f;
    P::CheckpointSave();
    EXPECT_EQ(P::playTime, 123.0f);
    EXPECT_EQ(store().GetFloat("playTime"), 123.0f);
    EXPECT_EQ(P::lastCheckpointPlayTime, 123.0f);
    EXPECT_FALSE(store().HasPendingChanges());

    // No play time since: the play time is not written again.
    store().SetFloat("playTime", 1.0f);   // a marker the next checkpoint would overwrite
    // Flushing the marker leaves the store with no pending change. The field still equals
    // lastCheckpointPlayTime at 123, so the next checkpoint leaves the marker alone.
    store().Save();
    P::CheckpointSave();
    EXPECT_EQ(store().GetFloat("playTime"), 1.0f);

    // 130.2 differs from the 123 of the last checkpoint, so the play time is written again,
    // floored to 130, and replaces the marker.
    P::playTime = 130.2f;
    P::CheckpointSave();
    EXPECT_EQ(store().GetFloat("playTime"), 130.0f);
}

TEST_F(SaveGroups, CheckpointWithUnchangedPlayTimeStillFlushes) {
    P::playTime = 50.0f;
    P::CheckpointSave();
    // The count is taken as a baseline, and later checks compare against it, so saves made earlier
    // in the test do not matter.
    const int saves = store().SaveCount();
    P::CheckpointSave();   // nothing written since: nothing to flush
    EXPECT_EQ(store().SaveCount(), saves);

    // This write goes straight to the store, past the controller. The play time is still 50, yet
    // the checkpoint has to flush the pending row, at the cost of exactly one more save.
    store().SetInt("wallLvl", 9);
    P::CheckpointSave();
    EXPECT_FALSE(store().HasPendingChanges());
    EXPECT_EQ(store().SaveCount(), saves + 1);
    // A second store opened on the same path reads the file itself, so finding 9 there shows that
    // the value left memory.
    engine::KeyValueStore disk(store().Path());
    EXPECT_EQ(disk.GetInt("wallLvl"), 9);
}

TEST_F(SaveGroups, CompositeSavesLeaveEveryGroupOnDisk) {
    P::playTime = 10.0f;
    P::WallLvl = 7;
    P::playerLevel = 3;
    P::playerExp = 12.5f;
    P::SaveBoughtBuilding();
    EXPECT_FALSE(store().HasPendingChanges());
    engine::KeyValueStore disk(store().Path());
    EXPECT_EQ(disk.GetInt("wallLvl"), 7);
    EXPECT_EQ(disk.GetInt("playerLevel"), 3);
    EXPECT_EQ(disk.GetFloat("playerExp"), 12.5f);
}

// The store holds 900 while this test sets no play time in memory. The checkpoint has to take over
// the stored 900; writing the field instead would wipe the time already played.
TEST_F(SaveGroups, FirstCheckpointOfARunReadsTheStoredPlayTime) {
    store().SetFloat("playTime", 900.0f);
    P::lastCheckpointPlayTime = -1.0f;   // force past the unchanged test
    P::CheckpointSave();
    EXPECT_EQ(P::playTime, 900.0f);

    // The timer component is created after the first checkpoint, so the counter sees the second
    // one alone.
    int timerSaves = 0;
    auto* timers = engine::GameObject::Create("Timers")->AddComponent<TarvelTimeManager>();
    timers->onTimeSave.AddCallback([&] { ++timerSaves; });
    // 901.5 floors to 901, which differs from 900, so this is a checkpoint with new play time. It
    // has to raise onTimeSave once.
    P::playTime = 901.5f;
    P::CheckpointSave();
    EXPECT_EQ(timerSaves, 1);
}

// --- groups -----------------------------------------------------------------------------

TEST_F(SaveGroups, GroupsWriteTheirKeys) {
    P::playTime = 1.0f;
    // Heroes are stored by slot as their enum number: Ripper in slot 0 becomes 7 and Vesta in slot
    // 1 becomes 6.
    P::heroeSelected = {HeroeType::Ripper, HeroeType::Vesta};
    P::heroeLvl[6] = 9;
    P::TowerAmmo[5] = TowerAmmoType::Small;
    P::CatapultAmmo[1] = CatapultAmmoType::Small;
    // -1 is the bank's level before it is built. The check reads with a default of 5, so a missing
    // key cannot pass for a stored -1.
    P::BankLvl = -1;
    P::SaveDefenceStats();
    EXPECT_EQ(store().GetInt("heroSelected_0"), 7);
    EXPECT_EQ(store().GetInt("heroSelected_1"), 6);
    EXPECT_EQ(store().GetInt("heroLevel_6"), 9);
    EXPECT_EQ(store().GetInt("towerAmmo_5"), 1);
    EXPECT_EQ(store().GetInt("catapultAmmo_1"), 1);
    EXPECT_EQ(store().GetInt("bankLvl", 5), -1);

    // The two skill families use different key prefixes: a power is stored under
    // "generalPowers...", a base skill under plain "general...".
    P::GeneralTechPowers_ArchersShower = 4;
    P::GeneralTechBase_ArchersRange = 2;
    P::SaveGeneralBonus();
    EXPECT_EQ(store().GetInt("generalPowersArchersShower"), 4);
    EXPECT_EQ(store().GetInt("generalArchersRange"), 2);

    // 155 is the last of the 156 cities, so a save loop that stops one short would fail here.
    P::CitiesConquered[155] = true;
    P::CitiesLevel[155] = 4;
    P::CitiesStars[155] = 2;
    P::SaveMap();
    EXPECT_EQ(store().GetInt("citiesConquered_155"), 1);
    EXPECT_EQ(store().GetInt("citiesLevel_155"), 4);
    EXPECT_EQ(store().GetInt("citiesStars_155"), 2);
    // A city that is not conquered is still written, as 0. The default of -1 tells that 0 from a
    // key that was skipped.
    EXPECT_EQ(store().GetInt("citiesConquered_154", -1), 0);

    P::UnitsTechMercenary[8] = true;
    P::SaveJustCharacters();
    EXPECT_EQ(store().GetInt("mercenary_8"), 1);

    // 27 is the last tutorial step. Step 26 stays false and has to be stored as 0, which also
    // shows that the flag did not land one slot too low.
    P::tutorialSteps[27] = true;
    P::tutorialSpecialElephants = true;
    P::SaveTutorial();
    EXPECT_EQ(store().GetInt("tutorialStep_27"), 1);
    EXPECT_EQ(store().GetInt("tutorialStep_26", -1), 0);
    EXPECT_EQ(store().GetInt("tutorialSpecialElephants"), 1);

    P::isSfx = true;
    P::isMusic = false;
    P::isFastForward = true;
    P::SaveSoundPrefs();
    P::SaveSpeedPrefs();
    EXPECT_EQ(store().GetInt("isSfx"), 1);
    EXPECT_EQ(store().GetInt("isMusic", -1), 0);
    EXPECT_EQ(store().GetInt("isSpeedFast"), 1);

    // The two lists run in parallel, one entry per slot. LoadAttackFormation(0, slot) returns the
    // type number and (1, slot) the index, so slot 2 reads back as 3 for Mercenary and 5. The
    // empty slot in the middle must keep its place, or slot 2 would move to 1.
    P::SaveStartInvasion({ArmyType::Heroe, ArmyType::None, ArmyType::Mercenary}, {3, -1, 5});
    EXPECT_EQ(P::LoadAttackFormation(0, 0), 1);
    EXPECT_EQ(P::LoadAttackFormation(1, 0), 3);
    EXPECT_EQ(P::LoadAttackFormation(0, 2), 3);
    EXPECT_EQ(P::LoadAttackFormation(1, 2), 5);
    EXPECT_FALSE(store().HasPendingChanges());
}

// The first save writes five card slots. The second writes a count of 3 and leaves slots 3 and 4
// in the store, where slot 4 still holds 10 for ExtraWallLife. The count, not the presence of
// rows, decides what a load reads.
TEST_F(SaveGroups, ShrunkCardListKeepsTheOldSlotsUnloaded) {
    P::playTime = 1.0f;
    P::cardEffectArray = {CardEffect::HeroesDamage, CardEffect::MeleeDamage, CardEffect::SpearDamage,
                          CardEffect::TowerDamage, CardEffect::ExtraWallLife};
    P::cardGradeArray = {CardGrade::Bronze, CardGrade::Silver, CardGrade::Gold, CardGrade::Gold, CardGrade::Silver};
    P::SaveCards();
    P::cardEffectArray.resize(3);
    P::cardGradeArray.resize(3);
    P::SaveCards();
    EXPECT_EQ(store().GetInt("playerCards"), 3);
    EXPECT_EQ(store().GetInt("playerCardsEffect_4"), 10);
    // A store without gold is loaded as a new player's, so a gold amount makes this an ordinary
    // load.
    store().SetFloat("playerMoney", 1.0f);
    P::LoadInitial(false);
    EXPECT_EQ(P::cardEffectArray.size(), 3u);
}

// The shorter list sets the number of pairs. Two effects with one grade give a count of 1, and the
// effect without a grade is not written, so no half card can be loaded later.
TEST_F(SaveGroups, MismatchedListsSaveOnlyThePairs) {
    P::playTime = 1.0f;
    P::cardEffectArray = {CardEffect::HeroesDamage, CardEffect::MeleeDamage};
    P::cardGradeArray = {CardGrade::Gold};
    P::SaveJustCards();
    EXPECT_EQ(store().GetInt("playerCards"), 1);
    EXPECT_FALSE(store().HasKey("playerCardsEffect_1"));

    // The formation follows the same rule: Heroe has no index to go with it, so slot 1 gets no
    // type row either.
    P::SaveAttackFormation({ArmyType::Soldier, ArmyType::Heroe}, {4});
    EXPECT_EQ(store().GetInt("attackFormation_Index_0"), 4);
    EXPECT_FALSE(store().HasKey("attackFormation_Type_1"));
}

// --- skill tree -----------------------------------------------------------------------------

TEST_F(SaveGroups, LevelUpAddsThePointsOfALevel) {
    P::playTime = 1.0f;
    P::playerLevel = 4;
    P::playerExp = 77.0f;
    // Called with an argument, playerExpPoints sets the points; called without one, it reads them.
    P::playerExpPoints(2);
    P::SaveLevelUp();
    EXPECT_EQ(P::playerLevel, 5);
    EXPECT_EQ(P::playerExp, 0.0f);
    // One level brings 3 points, so the 2 held before become 5. The 77 experience is dropped to 0
    // and not carried into the new level.
    EXPECT_EQ(P::playerExpPoints(), 5);
    EXPECT_EQ(store().GetInt("playerLevel"), 5);
    EXPECT_EQ(store().GetFloat("playerExp", -1.0f), 0.0f);
    EXPECT_EQ(store().GetInt("playerExpPoints"), 5);
    EXPECT_FALSE(store().HasPendingChanges());
}

TEST_F(SaveGroups, RefundingTheSkillTree) {
    // With no skill bought there is nothing to refund, so a reset is refused.
    EXPECT_FALSE(P::CanResetXP());
    P::GeneralTechBase_TowerDamage = 2;
    P::GeneralTechBase_CatapultDamage = 1;
    P::GeneralTechArmy_MeleeDamage = 3;
    P::GeneralTechPowers_WarCry = 1;
    // The total counts points spent, not levels: the four skills hold 2 + 1 + 3 + 1 = 7 levels but
    // cost 9 points.
    EXPECT_EQ(P::CalculateTotalGeneralXP(), 9);
    EXPECT_TRUE(P::CanResetXP());

    // The -1 values show whether the hook ran at all, since the test expects wave 33 and price 50.
    struct Recorder : PlayerSaveAnalytics {
        int wave = -1, price = -1;
        void SpentGemsResetAbilities(int w, int p) override { wave = w, price = p; }
    };
    auto recorder = std::make_shared<Recorder>();
    PlayerSaveAnalytics::Install(recorder);
    std::vector<int> spent;
    // The callback is in place before the gems are set to 120, but that is a gain and raises a
    // different signal. The list therefore holds the price of the reset alone.
    TarvelEventHandler::onCurrencySpent.AddCallback([&](int v) { spent.push_back(v); });
    P::playerWave(33);
    P::playerExpPoints(4);
    P::playerGems(120);
    P::playTime = 3.0f;

    P::ResetXP(50);

    // The 9 refunded points are added to the 4 still unspent. The price of 50 takes the gems from
    // 120 to 70, and the spent signal carries it as -50.
    EXPECT_EQ(P::playerExpPoints(), 13);
    EXPECT_EQ(P::playerGems(), 70);
    EXPECT_THAT(spent, ::testing::ElementsAre(-50));
    EXPECT_EQ(P::CalculateTotalGeneralXP(), 0);
    // All 19 skills have to be stored as 0, including those that were never bought. A key left out
    // would keep an old level in the store and bring the skill back on the next load.
    for (const char* key :
         {"generalTowerDamage", "generalCatapultDamage", "generalWallHp", "generalArchersDamage",
          "generalArchersRange", "generalIncomeColony", "generalIncomeKill", "generalExperienceKill",
          "generalMeleeDamage", "generalRangedDamage", "generalSiegeDamage", "generalSiegeHealth",
          "generalSpawnCooldown", "generalHeroHealth", "generalHeroDamage", "generalMercenaryCost",
          "generalPowersWarCry", "generalPowersCatapultsShower", "generalPowersArchersShower"}) {
        ASSERT_TRUE(store().HasKey(key)) << key;
        EXPECT_EQ(store().GetInt(key, -1), 0) << key;
    }
    EXPECT_EQ(recorder->wave, 33);
    EXPECT_EQ(recorder->price, 50);
    EXPECT_FALSE(store().HasPendingChanges());
}

// --- reset ------------------------------------------------------------------------------------

std::vector<std::string> DeleteList() {
    // The keys are written out here by hand and not taken from the controller, so the reset is
    // checked against an independent list. A key added to or dropped from the reset has to be
    // changed here too.
    std::vector<std::string> keys = {
        "ColliseumUnlocked", "nextTimeSecondOfferChanges", "new_offers_to_see", "secondOfferId",
        "greatestOfferPackPurchased", "waves_offer", "currentEvent", "catapultSupportBonus", "catapultDamageBonus",
        "towerDamageBonus", "wallHealthBonus", "heroHealthBonus", "siegeHealthBonus", "ChallengeInvertInput",
        "ChallengeTutorialDone", "currentOfferWave", "currentOfferRatio", "offerTimeLeft", "lastOffer", "offerIndex",
        "iapIndex", "offerWave", "rateReminder", "videosSeen", "selectedLanguage", "showInterstitial", "legacyUser",
        "lastVersionMajor", "lastVersionMinor", "lastVersionMicro", "playerMoney", "playerGems", "colliseumTickets",
        "ColliseumTimer", "playerXpPotions", "playerWave", "playerExpPoints", "playerVictories",
        "playerVictoriesMap", "bankLvl", "ratedGame", "isSfx", "isMusic", "playerLevel", "playerExp", "wallLvl",
        "archersLvl", "heroSelected_0", "heroSelected_1", "towerLvl", "towerAmmoSmallLvl", "towerAmmoBigLvl",
        "catapultLvl", "catapultAmmoSmallLvl", "catapultAmmoBigLvl", "generalTowerDamage", "generalCatapultDamage",
        "generalArchersRange", "generalArchersDamage", "generalWallHp", "generalIncomeColony", "generalIncomeKill",
        "generalExperienceKill", "generalMeleeDamage", "generalRangedDamage", "generalSiegeDamage",
        "generalSiegeHealth", "generalSpawnCooldown", "generalHeroHealth", "generalHeroDamage",
        "generalMercenaryCost", "generalPowersWarCry", "generalPowersCatapultsShower", "generalPowersArchersShower",
        "playerCards", "tutorialSpecialArmy", "tutorialSpecialElephants", "isSpeedFast", "tutorialDefendMode",
        "tutorialBank", "bankCheckTimeStamp", "bankCheckLevel", "bankCheckColoniesIncome", "bankCheckPendingReward",
        "bankNotification", "cardWasDrawedKey", "pandemoniumCnt", "pandemoniumRepeat", "xpPotionRewardGranted",
        "DailyRewardTimer", "DailyRewardTimerTimeout", "MissionsTimer", "ConceededSeals", "SealConceded",
        "CycleTotalDays", "ChestClaimeable", "ChestEventsCurrentCycle", "CurrentChestClaimed",
        "PendingClaimChestFaction", "tutorialGoToEgypt", "hasSeenUnlockEgyptPopup", "unlockBankKey",
        "currentDayInMonthKey"};
    // Both bounds are included: add("heroLevel_", 0, 6) makes seven keys.
    auto add = [&](const char* prefix, int from, int to) {
        for (int i = from; i <= to; ++i) keys.push_back(Key(prefix, i));
    };
    // "TutorialStep_" and "tutorialStep_" are two different families, told apart by the capital
    // letter alone. The capital one has 34 keys and goes only when the reset flag is set; the
    // other has 28.
    add("TutorialStep_", 0, 33);
    add("Reset_TutorialStep_", 0, 33);
    add("heroLevel_", 0, 6);
    add("towerAmmo_", 0, 5);
    add("catapultAmmo_", 0, 1);
    add("unitsTechSpear_", 0, 6);
    add("unitsTechMelee_", 0, 9);
    add("unitsTechRanged_", 0, 4);
    add("unitsTechMounted_", 0, 3);
    add("unitsTechSiege_", 0, 3);
    add("citiesConquered_", 0, 155);
    add("citiesLevel_", 0, 155);
    add("citiesStars_", 0, 155);
    add("mercenary_", 0, 8);
    add("playerCardsEffect_", 0, 2);   // the stored count is 3
    add("playerCardsGrade_", 0, 2);
    add("tutorialStep_", 0, 27);
    add("tutorial_hero_", 0, 3);
    add("tutorial_mercenary_", 0, 8);
    // The formation has 50 slots, so 49 is the last index deleted. kKeepList holds slot 50 to
    // check that the loop ends there.
    add("attackFormation_Type_", 0, 49);
    add("attackFormation_Index_", 0, 49);
    keys.push_back("Vesta_Awaken_unlocked");   // an owned skin that is not a base skin
    return keys;
}

// These keys have to outlive a reset. The last ones are near misses of deleted keys: "offerWave_"
// beside "offerWave", card slot 3 just past the stored count of 3, and formation slot 50 just past
// the last one.
const std::vector<std::string> kKeepList = {
    "playTime", "vipUser", "wavesLostConsecutive", "allowCalendarNotifications", P::kFirstTimeSignInKey,
    "openedOffer", "useLegacyTimeRetriever", "lastSavedVersion", "hasBoughtStarterPack",
    "HasSeenNewUnitsAndCivlizationPopup", "HasSeenEgyptArrivalPopup", "spring_winsAmount",
    // keys other subsystems keep for themselves
    "PlayerCalendar", "PlayerMission", "Colliseum_PlayerViewedAds", "TarvelTimeManagerLastLoginTimestamp",
    "tarvelEnginePrivacyAccept", "offerWave_", "playerCardsEffect_3", "playerCardsGrade_3", "attackFormation_Type_50"};

TEST_F(SaveGroups, ResetDeletesExactlyTheDeleteList) {
    // The unlock row is written before the first call of Instance(), and the assertion below
    // confirms that the skin counts as owned.
    store().SetInt("Vesta_Awaken_unlocked", 1);
    ASSERT_NE(HeroesSkinsManager::Instance(), nullptr);   // the skin service starts and owns the base skins
    ASSERT_TRUE(HeroesSkinsManager::Instance()->IsSkinUnlocked("Vesta_Awaken"));
    // A skin other than the base one is selected, so the later check for "Vesta_Base" shows that
    // the reset changed the choice.
    store().SetString("Vesta_SelectedSkin", "Vesta_Awaken");

    const auto deleteList = DeleteList();
    // Only the presence of a key matters here, so even float and text keys are filled with the
    // integer 1.
    for (const auto& key : deleteList) store().SetInt(key, 1);
    // This must follow the loop, which has just set the count to 1. The reset deletes as many card
    // slots as the count says, so slots 1 and 2 would survive otherwise.
    store().SetInt("playerCards", 3);
    for (const auto& key : kKeepList) store().SetInt(key, 7);
    // The keys are read from the store and not assumed, so rows written by the skin service are
    // part of the expected result.
    const auto keysBefore = store().Keys();

    P::ResetStats(true);

    // Expected is what was there, minus the delete list, plus a selected skin for seven heroes.
    // Comparing whole sets catches a key deleted by mistake as well as one left behind.
    std::set<std::string> expected(keysBefore.begin(), keysBefore.end());
    for (const auto& key : deleteList) expected.erase(key);
    for (const char* hero :
         {"Arcani", "Vesta", "BarbarianCommander", "Gladiator", "Gladiatrix", "Ripper", "DravikanCommander"})
        expected.insert(std::string(hero) + "_SelectedSkin");
    const auto keysAfter = store().Keys();
    EXPECT_EQ(std::set<std::string>(keysAfter.begin(), keysAfter.end()), expected);

    for (const auto& key : kKeepList) EXPECT_EQ(store().GetInt(key), 7) << key;
    EXPECT_EQ(store().GetString("Vesta_SelectedSkin"), "Vesta_Base");
    EXPECT_EQ(store().GetInt("Vesta_Base_unlocked"), 1);
}

TEST_F(SaveGroups, ResetWithoutTheResetFlagKeepsTheOldTutorialKeys) {
    store().SetInt("TutorialStep_3", 1);
    store().SetInt("Reset_TutorialStep_3", 1);
    store().SetFloat("playerMoney", 5.0f);
    // The flag guards just the two old tutorial families. The gold goes in either case, which
    // shows that the reset did run.
    P::ResetStats(false);
    EXPECT_TRUE(store().HasKey("TutorialStep_3"));
    EXPECT_TRUE(store().HasKey("Reset_TutorialStep_3"));
    EXPECT_FALSE(store().HasKey("playerMoney"));
}

// With the flag set, the load clears the progress before reading it, so gold, wave and level come
// back as their defaults 0, 1 and 1. The VIP flag and the play time are on the keep list and
// survive.
TEST_F(SaveGroups, LoadWithResetStartsOver) {
    store().SetFloat("playerMoney", 5000.0f);
    store().SetInt("playerWave", 40);
    store().SetInt("playerLevel", 8);
    store().SetInt("vipUser", 1);
    store().SetFloat("playTime", 3600.0f);
    P::LoadInitial(true);
    EXPECT_EQ(P::playerMoney(), 0.0f);
    EXPECT_EQ(P::playerWave(), 1);
    EXPECT_EQ(P::playerLevel, 1);
    EXPECT_TRUE(P::vipUser());
    EXPECT_EQ(store().GetFloat("playTime"), 3600.0f);
}

} // namespace
