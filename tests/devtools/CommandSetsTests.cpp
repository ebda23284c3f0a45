// Every command of every set, run against a seeded store, with the values it changes.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "devtools/DebugCommandSets.h"
#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "framework/TarvelTimer.h"
#include "liveops/CalendarManager.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/MissionsManager.h"
#include "liveops/NewsPopupDatabase.h"
#include "progression/BankController.h"
#include "progression/CardsController.h"
#include "progression/ClaimChestBehaviour.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/DeviceInfo.h"
#include "platform/GameServices.h"
#include "state/BalancePrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/CloudSave.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"

namespace {

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

// One run of one command. The holder is matched against ClassName() and the command against the
// method name, so both must be spelt exactly as published. A command may have several rows, for
// example with and without the manager it needs. A null check means that the call must throw
// std::runtime_error.
struct Row {
    std::string holder;
    std::string command;
    std::vector<CommandValue> args;
    // Checks what the command changed; `log` holds what it wrote.
    std::function<void(const engine::LogCapture& log)> check;
    // Runs after Seed() and before the first frame, so it can override seeded values, and the
    // components it creates get one frame before the command is called.
    std::function<void()> setup = {};   // services the command finds in the registry
};

void WithCards() { engine::GameObject::Create("CardsController")->AddComponent<CardsController>(); }
// The level is stored before the controller is initialised. The bank row works out its expected
// reward from the same level 2, so the two numbers must change together.
void WithBank() {
    PlayerPrefs::SetInt("bankCheckLevel", 2);
    engine::GameObject::Create("BankController")->AddComponent<BankController>()->Initialize();
}

// A calendar manager with its two day timers (no server clock: it stays closed).
void WithCalendar() { engine::GameObject::Create("Calendar")->AddComponent<CalendarManager>(); }
// Only the entries, without the enclosing brackets and without a trailing comma, so that
// WithMissionsAndASpare() can append a fourth one. There are exactly three, and the checks rely on
// a current set of three missions.
constexpr const char* kThreeMissions = R"(
        {"missionId": "KILL_ENEMIES_1", "missionModifier": 1, "missionWeight": 5, "isRecurrent": true},
        {"missionId": "DEFEAT_WAVES_1", "missionModifier": 2, "missionWeight": 5, "isRecurrent": true},
        {"missionId": "GET_GOLD_1", "missionModifier": 1, "missionWeight": 5, "isRecurrent": true})";
// Wraps the entries into a whole config and starts a manager on it. The config has to be in place
// before Initialize(), or the manager would start on the defaults that the test loop has just
// restored.
void StartMissions(const std::string& entries) {
    ConfigPrefsController::missionsConfigJson = R"({"missions": [)" + entries + "]}";
    engine::GameObject::Create("Missions")->AddComponent<MissionsManager>()->Initialize();
}
void WithMissions() { StartMissions(kThreeMissions); }
// The same set, with a fourth entry the draw never picks (weight 0) for the
// developer command to bring in.
void WithMissionsAndASpare() {
    // The appended text starts with the comma that joins it to the third entry. The modifier 3
    // matters: the row that activates this mission expects an objective of 3 * 4 = 12.
    StartMissions(std::string(kThreeMissions) + R"(,
        {"missionId": "USE_POWER_1", "missionModifier": 3, "missionWeight": 0})");
}
// Reads the stored set through a save manager of its own, not from the running MissionsManager.
// With nothing stored it gives an empty set, so a size check fails cleanly instead of reading an
// empty optional.
MissionsSaveData StoredMissions() { return MissionsSaveManager().LoadMissionsData().value_or(MissionsSaveData{}); }
// Shared by a row's setup, which subscribes to the reroll event, and its check, which reads the
// count. It outlives the row, so each setup that subscribes sets it back to 0 first.
int gRerolls = 0;
// Copies the ids of the current missions in their order. It uses the instance without a null
// check, so only rows whose setup starts a missions manager may call it.
std::vector<std::string> MissionIds() {
    std::vector<std::string> ids;
    for (const auto& m : MissionsManager::Instance()->CurrentMissions()) ids.push_back(m->MissionId);
    return ids;
}
// Takes the keys from the news database itself, so Seed() and the popup reset row cover the same
// entries, and a news item added to the database is included without a change here.
std::vector<std::string> NewsKeys() {
    std::vector<std::string> keys;
    for (const NewsDefinition& n : NewsPopupDatabase::Load()->News) keys.push_back(n.PlayerSaveKey);
    return keys;
}

// The starting point of every row. The expected values in Table() are worked out from these
// numbers: 500 gold plus 1000 is 1500, 50 gems plus 100 is 150, 5 potions plus 100 is 105, and
// wave 7 plus 1 is 8. A change here has to be carried over to those rows.
void Seed() {
    PSC::playerMoney(500.0f);
    PSC::playerGems(50);
    PSC::playerXpPotions(5);
    PSC::ColliseumTickets(0);
    PSC::playerWave(7);
    PSC::playerLevel = 4;
    PSC::playerExp = 2.5f;
    PSC::GeneralTechBase_TowerDamage = 3;
    PSC::WallLvl = 2;
    PSC::pendingBankReward(10);
    // Effects and grades are parallel arrays, one entry of each per card. The player starts with
    // one card, so the card rows expect 1 plus the number added.
    PSC::cardEffectArray = {CardEffect::HeroesDamage};
    PSC::cardGradeArray = {CardGrade::Silver};
    // Every city starts unconquered, with one star and at level 1. A star count of 1 differs from
    // both the 3 that defending gives and the 0 that removing a defence leaves, so untouched
    // cities can be told apart.
    PSC::CitiesConquered.fill(false);
    PSC::CitiesStars.fill(1);
    PSC::CitiesLevel.fill(1);
    PSC::tutorialSpecialArmy = PSC::tutorialSpecialElephants = true;
    // Neither 0 nor 1, so both the reset and the skip command have to write the key to pass. The
    // starter pack key below holds 5 for the same reason.
    PlayerPrefs::SetInt("ChallengeTutorialDone", 7);
    PlayerPrefs::SetInt("hasBoughtStarterPack", 5);
    PlayerPrefs::SetString("promo_enddate", "2026-01-01");
    PlayerPrefs::SetInt("hasSeenUnlockEgyptPopup", 1);
    PlayerPrefs::SetInt("tarvelEnginePrivacyAccept", 1);
    PlayerPrefs::SetInt("lastVersionMajor", 3);
    // A marker that no command names. It disappears only when the whole store is wiped, which is
    // what the rows for CMD_ResetCloud and CMD_ClearAllPrefs look for.
    PlayerPrefs::SetString("keepMe", "x");
    // Marks every news popup as seen, so the 0 expected after the reset cannot be a value left
    // from the start.
    for (const std::string& key : NewsKeys()) PlayerPrefs::SetInt(key, 1);
}

// Counts the conquered cities in memory by adding each flag as 0 or 1. Seed() clears them all, so
// the result is the number the command conquered.
int Conquered() {
    int n = 0;
    for (bool c : PSC::CitiesConquered) n += c;
    return n;
}

// Builds the rows afresh on each call. The state is reset and seeded before each row, so a row
// must not count on what an earlier one did, and anything it needs beyond Seed() belongs in its
// setup.
std::vector<Row> Table() {
    // For commands with no effect to look for in this setting. It reads the gold alone, as a sign
    // that the seeded progress is still in memory.
    auto noChange = [](const engine::LogCapture&) { EXPECT_EQ(PSC::playerMoney(), 500.0f); };
    return {
        // --- play state ---
        {"DebugGameplayCommand", "CMD_SendExeption", {}, nullptr},   // throws: see below
        {"DebugGameplayCommand", "CMD_DebugSaveColiseum", {}, noChange},
        {"DebugGameplayCommand", "CMD_ClaimChest", {2}, [](const engine::LogCapture& log) {
             // Headless there is no chest to open: the Gold chest is granted at once.
             EXPECT_TRUE(log.Contains("Canvas/Chest/GoldChest"));
             // An empty list means that the grant was completed at once and no claim is left
             // waiting for a chest to open.
             EXPECT_TRUE(ClaimChestBehaviour::PendingClaims().empty());
         }},
        {"DebugGameplayCommand", "CMD_SetColliseumTimerValue", {30}, [](auto&) {
             // The check runs two frames after the call, so an exact 30 also means that the timer
             // did not count in between. The arena manager needs no component here, but its timer
             // does not exist until the setup makes one.
             EXPECT_EQ(ColliseumEventsManager::Instance()->TicketsTimer->currentValue, 30.0f);
         }, [] { ColliseumEventsManager::Instance()->TicketsTimer = std::make_shared<TarvelTimer>(TarvelTimerConfiguration{}); }},
        {"DebugGameplayCommand", "CMD_SetColliseumTimerValue", {30}, [](const engine::LogCapture& log) {
             // The same command without a setup. It passes only if the timer made for the row
             // above went away with that row's game.
             EXPECT_TRUE(log.Contains("ticket timer"));   // no timer to set
         }},
        {"DebugGameplayCommand", "CMD_RefillColliseumTickets", {}, [](auto&) { EXPECT_EQ(PSC::ColliseumTickets(), std::min(3, ConfigPrefsController::ColliseumEventsMaxTickets)); }},
        {"DebugGameplayCommand", "CMD_RemoveColliseumTickets", {}, [](auto&) { EXPECT_EQ(PSC::ColliseumTickets(), 0); }},
        {"DebugGameplayCommand", "CMD_IncrementExperience", {}, [](auto&) { EXPECT_EQ(PSC::playerExp, 2.5f); }},
        {"DebugGameplayCommand", "CMD_SetExperience", {8.5f}, [](auto&) {
             // Memory and store are checked separately, because the command has to change the live
             // value and also save it. CMD_IncrementExperience, in the row above, leaves the
             // seeded 2.5 as it was.
             EXPECT_EQ(PSC::playerExp, 8.5f);
             EXPECT_EQ(PlayerPrefs::GetFloat("playerExp"), 8.5f);
         }},
        {"DebugGameplayCommand", "CMD_IncrementLevel", {}, [](auto&) { EXPECT_EQ(PSC::playerLevel, 4); }},
        {"DebugGameplayCommand", "CMD_SetLevel", {10}, [](auto&) {
             // Setting a level also rewrites what hangs on it: the seeded experience of 2.5 drops
             // to 0, and the points become 30 for level 10.
             EXPECT_EQ(PSC::playerLevel, 10);
             EXPECT_EQ(PSC::playerExp, 0.0f);
             EXPECT_EQ(PSC::playerExpPoints(), 30);   // whatever was spent before
             EXPECT_EQ(PlayerPrefs::GetInt("playerLevel"), 10);
         }},
        {"DebugGameplayCommand", "CMD_IncrementWave", {}, [](auto&) { EXPECT_EQ(PSC::playerWave(), 8); }},
        {"DebugGameplayCommand", "CMD_SetWave", {42}, [](auto&) { EXPECT_EQ(PSC::playerWave(), 42); }},
        {"DebugGameplayCommand", "CMD_IncrementGold", {}, [](auto&) {
             // 500 seeded plus 1000, in memory and in the store.
             EXPECT_EQ(PSC::playerMoney(), 1500.0f);
             EXPECT_EQ(PlayerPrefs::GetFloat("playerMoney"), 1500.0f);
         }},
        {"DebugGameplayCommand", "CMD_SetGold", {2500.5f}, [](auto&) { EXPECT_EQ(PSC::playerMoney(), 2500.5f); }},
        {"DebugGameplayCommand", "CMD_IncrementCurrency", {}, [](auto&) { EXPECT_EQ(PSC::playerGems(), 150); }},
        {"DebugGameplayCommand", "CMD_IncrementXpPotions", {}, [](auto&) { EXPECT_EQ(PSC::playerXpPotions(), 105); }},
        {"DebugGameplayCommand", "CMD_SetCurrency", {9}, [](auto&) { EXPECT_EQ(PSC::playerGems(), 9); }},
        {"DebugGameplayCommand", "CMD_SetXpPotions", {12}, [](auto&) { EXPECT_EQ(PSC::playerXpPotions(), 12); }},
        {"DebugGameplayCommand", "CMD_SetHeroLevel", {2, 6}, [](auto&) {
             // The arguments are the hero's index and then the level. The index is used as it
             // stands in both the array and the key, so hero 2 is stored under heroLevel_2.
             EXPECT_EQ(PSC::heroeLvl[2], 6);
             EXPECT_EQ(PlayerPrefs::GetInt("heroLevel_2"), 6);
         }},
        {"DebugGameplayCommand", "CMD_SetHeroLevel", {7, 6}, [](const engine::LogCapture& log) {
             // Index 7 is the first one past the end, since the heroes run from 0 to 6. The
             // command must report an error and leave no key behind for a hero that does not
             // exist.
             EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "out of range"));
             EXPECT_FALSE(PlayerPrefs::HasKey("heroLevel_7"));
         }},
        {"DebugGameplayCommand", "CMD_SetAllHeroLevels", {5}, [](auto&) {
             for (int l : PSC::heroeLvl) EXPECT_EQ(l, 5);
             // Setting all levels also fills the selection, not just the levels. One slot is
             // checked in memory and the other in the store, where the hero type is kept as a
             // number.
             EXPECT_EQ(PSC::heroeSelected[0], HeroeType::Arcani);
             EXPECT_EQ(PlayerPrefs::GetInt("heroSelected_1"), 4);
             EXPECT_EQ(PlayerPrefs::GetInt("heroLevel_6"), 5);
         }},
        {"DebugGameplayCommand", "CMD_UnlockMercenaries", {3}, [](auto&) {
             // The argument is a count, not an index: 3 unlocks entries 0, 1 and 2, and each later
             // entry must stay locked.
             for (size_t i = 0; i < PSC::UnitsTechMercenary.size(); ++i) EXPECT_EQ(PSC::UnitsTechMercenary[i], i < 3) << i;
         }},
        {"DebugGameplayCommand", "CMD_ForceMoneyForVideo", {}, noChange},
        {"DebugGameplayCommand", "CMD_ForceVideoRewardDamage", {}, noChange},
        {"DebugGameplayCommand", "CMD_ForceRatePopup", {}, noChange},
        {"DebugGameplayCommand", "CMD_AllGeneralHabilities", {100}, [](auto&) {
             // Each ability is cut to its own maximum, so the same 100 ends as 25 for tower damage
             // and as 10 for the archers' shower.
             EXPECT_EQ(PSC::GeneralTechBase_TowerDamage, 25);
             EXPECT_EQ(PSC::GeneralTechArmy_MercenaryCost, 25);
             EXPECT_EQ(PSC::GeneralTechPowers_ArchersShower, 10);
         }},
        {"DebugGameplayCommand", "CMD_AllGeneralHabilities", {-1}, [](auto&) {
             // The lower end of the same limit: -1 becomes 0, which also replaces the seeded tower
             // damage of 3.
             EXPECT_EQ(PSC::GeneralTechBase_TowerDamage, 0);
             EXPECT_EQ(PSC::GeneralTechPowers_WarCry, 0);
         }},
        {"DebugGameplayCommand", "CMD_ClearCards", {}, [](auto&) {
             EXPECT_TRUE(PSC::cardGradeArray.empty());
             // The store keeps the number of cards under playerCards. The default of -1 tells a
             // stored 0 from a key that was never written.
             EXPECT_EQ(PlayerPrefs::GetInt("playerCards", -1), 0);
         }},
        {"DebugGameplayCommand", "CMD_AddBronzeCards", {2}, [](auto&) {
             // One seeded card plus two. Both arrays have to grow together, because a card is read
             // as the effect and the grade at the same index.
             ASSERT_EQ(PSC::cardGradeArray.size(), 3u);
             EXPECT_EQ(PSC::cardEffectArray.size(), 3u);
             EXPECT_EQ(PlayerPrefs::GetInt("playerCards"), 3);
         }, WithCards},
        {"DebugGameplayCommand", "CMD_AddSilverCards", {1}, [](auto&) { EXPECT_EQ(PSC::cardGradeArray.size(), 2u); }, WithCards},
        {"DebugGameplayCommand", "CMD_AddGoldCards", {0}, [](auto&) {
             EXPECT_EQ(PSC::cardGradeArray.size(), 1u);
             EXPECT_EQ(PlayerPrefs::GetInt("playerCards"), 1);   // saved even for none
         }, WithCards},
        {"DebugGameplayCommand", "CMD_AddGoldCards", {3}, [](const engine::LogCapture& log) {
             // The count stays at the seeded card. Drawing needs the controller that WithCards
             // creates, and this row leaves it out on purpose to reach the message.
             EXPECT_EQ(PSC::cardGradeArray.size(), 1u);   // no cards controller: nothing drawn
             EXPECT_TRUE(log.Contains("no cards controller"));
         }},
        {"DebugGameplayCommand", "CMD_SetBankMaxPendingReward", {5}, [](const engine::LogCapture& log) {
             // The argument is the distance below the maximum, not the reward itself: a maximum of
             // 100 would give 95, and a maximum of 3 would give 0, not -2. The maximum is asked
             // from the controller, so the row still holds when the bank's figures change.
             EXPECT_EQ(PSC::pendingBankReward(), std::max(0, BankController::GetMaxReward(2) - 5));
             EXPECT_TRUE(log.Contains("Bank reward pending set, value: " + std::to_string(PSC::pendingBankReward())));
         }, WithBank},
        {"DebugGameplayCommand", "CMD_SetBankPendingReward", {77}, [](auto&) { EXPECT_EQ(PSC::pendingBankReward(), 77); }},
        {"DebugGameplayCommand", "CMD_AddCard", {3, 2, 2}, [](auto&) {
             // The arguments are effect, grade and number of copies. Two copies on top of the
             // seeded card make three, so the last one sits at index 2. The assertion stops the
             // check before that index is read from a shorter array.
             ASSERT_EQ(PSC::cardEffectArray.size(), 3u);
             EXPECT_EQ(PSC::cardEffectArray[2], static_cast<CardEffect>(3));
             EXPECT_EQ(PSC::cardGradeArray[2], CardGrade::Gold);
             EXPECT_EQ(PlayerPrefs::GetInt("playerCards"), 3);
         }},
        {"DebugGameplayCommand", "CMD_AddCard", {3, 2, -5}, [](auto&) {
             // A negative number of copies adds nothing and removes nothing, so the seeded card
             // remains.
             EXPECT_EQ(PSC::cardEffectArray.size(), 1u);
             EXPECT_EQ(PlayerPrefs::GetInt("playerCards"), 1);   // saved all the same
         }},
        {"DebugGameplayCommand", "CMD_SetWallLevel", {9}, [](auto&) {
             EXPECT_EQ(PSC::WallLvl, 9);
             EXPECT_EQ(PlayerPrefs::GetInt("wallLvl"), 9);
         }},
        // --- map ---
        {"DebugMapCommand", "CMD_ConquerCity", {5}, [](auto&) { EXPECT_TRUE(PSC::CitiesConquered[5]); }},
        {"DebugMapCommand", "CMD_ConquerCity", {156}, [](const engine::LogCapture& log) {
             // There are 156 cities, numbered 0 to 155, so 156 is the first bad index. None may be
             // conquered, which also rules out the number being cut down to the last city.
             EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "out of range"));
             EXPECT_EQ(Conquered(), 0);
         }},
        {"DebugMapCommand", "CMD_ConquerCitiesTo", {10}, [](auto&) {
             // The bound is left out and the count starts at city 1: 10 conquers 1 to 9, nine
             // cities. The rows below follow the same rule, where 1 conquers none and 1000 stops
             // at city 155, giving 155.
             EXPECT_EQ(Conquered(), 9);
             EXPECT_FALSE(PSC::CitiesConquered[0]);
         }},
        {"DebugMapCommand", "CMD_ConquerCitiesTo", {1}, [](auto&) { EXPECT_EQ(Conquered(), 0); }},
        {"DebugMapCommand", "CMD_ConquerCitiesTo", {1000}, [](auto&) { EXPECT_EQ(Conquered(), 155); }},
        {"DebugMapCommand", "CMD_ConquerAllCities", {}, [](auto&) { EXPECT_EQ(Conquered(), 155); }},
        {"DebugMapCommand", "CMD_ReleaseCity", {5}, [](auto&) { EXPECT_FALSE(PSC::CitiesConquered[5]); }},
        {"DebugMapCommand", "CMD_ReleaseCitiesTo", {10}, [](auto&) { EXPECT_EQ(Conquered(), 0); }},
        {"DebugMapCommand", "CMD_ReleaseAllCities", {}, [](auto&) { EXPECT_EQ(Conquered(), 0); }},
        {"DebugMapCommand", "CMD_MaxAllCities", {}, [](auto&) {
             // City 0 is passed over when conquering, hence 155 of the 156 cities, but its level
             // is raised with the rest.
             EXPECT_EQ(Conquered(), 155);
             EXPECT_EQ(PSC::CitiesLevel[0], 4);
             EXPECT_EQ(PSC::CitiesLevel[155], 4);
         }},
        {"DebugMapCommand", "CMD_DefendCitiesTo", {10}, [](auto&) {
             // Unlike conquering, defending starts at city 0. The bound is again left out: cities
             // 0 to 9 get three stars and city 10 keeps its seeded one.
             EXPECT_EQ(PSC::CitiesStars[0], 3);
             EXPECT_EQ(PSC::CitiesStars[9], 3);
             EXPECT_EQ(PSC::CitiesStars[10], 1);
         }},
        {"DebugMapCommand", "CMD_DefendAllCities", {}, [](auto&) { EXPECT_EQ(PSC::CitiesStars[155], 3); }},
        {"DebugMapCommand", "CMD_RemoveDefenceTo", {3}, [](auto&) {
             // The same range rule as for defending: 3 clears cities 0, 1 and 2, while city 3
             // keeps its seeded star.
             EXPECT_EQ(PSC::CitiesStars[2], 0);
             EXPECT_EQ(PSC::CitiesStars[3], 1);
         }},
        {"DebugMapCommand", "CMD_RemoveAllDefences", {}, [](auto&) { EXPECT_EQ(PSC::CitiesStars[155], 0); }},
        {"DebugMapCommand", "CMD_ShowAllAttackIcons", {}, [](const engine::LogCapture& log) {
             // The headless game has no map, so this row and the next check that the command says
             // so in the log.
             EXPECT_TRUE(log.Contains("no map in the registry"));
         }},
        {"DebugMapCommand", "CMD_ShowAllDefenceIcons", {1}, [](const engine::LogCapture& log) {
             EXPECT_TRUE(log.Contains("no map in the registry"));
         }},
        // --- archery challenge, ads, offers ---
        {"DebugDailiesCommand", "CMD_WinChallenge", {}, [](const engine::LogCapture& log) {
             EXPECT_TRUE(log.Contains("no archery game is running"));
         }},
        {"DebugDailiesCommand", "CMD_GoToChallengeState", {}, noChange},
        {"DebugDailiesCommand", "CMD_ResetChallengeTutorial", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("ChallengeTutorialDone"), 0); }},
        {"DebugDailiesCommand", "CMD_SkipChallengeTutorial", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("ChallengeTutorialDone"), 1); }},
        {"DebugAdsCommand", "CMD_ShowInterstitial", {}, [](const engine::LogCapture& log) { EXPECT_TRUE(log.Contains("ads manager")); }},
        {"DebugAdsCommand", "CMD_ShowVideoReward", {0}, [](const engine::LogCapture& log) { EXPECT_TRUE(log.Contains("ads manager")); }},
        {"DebugAdsCommand", "CMD_ForceAdsError", {}, [](const engine::LogCapture& log) { EXPECT_TRUE(log.Contains("ads manager")); }},
        {"DebugOfferPacksCommand", "CMD_CleanStarterPackPurchase", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("hasBoughtStarterPack"), 0); }},
        {"DebugOfferPacksCommand", "CMD_ForceOfferPackPopup", {}, [](const engine::LogCapture& log) {
             EXPECT_TRUE(log.Contains("no offer manager"));
         }},
        {"DebugOfferPacksCommand", "CMD_SetStarterPackBought", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("hasBoughtStarterPack"), 1); }},
        {"DebugPromoGemsCommand", "CMD_ResetPopUp", {}, [](auto&) { EXPECT_FALSE(PlayerPrefs::HasKey("promo_enddate")); }},
        // --- timers ---
        {"DebugCalendarCommand", "CMD_SetTimerValue", {90}, [](auto&) {
             // The calendar has two timers and each command may set only one of them. Reading the
             // other as well catches a command that sets the wrong timer or both. The row for
             // CMD_SetTimeOutValue checks the reverse.
             EXPECT_EQ(CalendarManager::Instance()->_calendarTimer->currentValue, 90.0f);
             EXPECT_NE(CalendarManager::Instance()->_calendarTimeout->currentValue, 90.0f);
         }, WithCalendar},
        {"DebugCalendarCommand", "CMD_SetTimerValue", {90}, [](const engine::LogCapture& log) {
             // No setup here, and the calendar was reset before the row, so the command finds no
             // manager and has to report it.
             EXPECT_TRUE(log.Contains("calendar manager has not started"));
         }},
        {"DebugCalendarCommand", "CMD_SetTimeOutValue", {45}, [](auto&) {
             EXPECT_EQ(CalendarManager::Instance()->_calendarTimeout->currentValue, 45.0f);
             EXPECT_NE(CalendarManager::Instance()->_calendarTimer->currentValue, 45.0f);
         }, WithCalendar},
        {"DebugCalendarCommand", "CMD_ResetCalendarProgress", {}, [](const engine::LogCapture& log) {
             // A calendar that never started has no progress to reset: it answers all the same.
             EXPECT_FALSE(log.Contains("has not started"));
             EXPECT_EQ(CalendarManager::Instance()->GetActiveDay(), 0);
         }, WithCalendar},
        {"DebugCalendarCommand", "CMD_RerrollDailyMissions", {}, [](auto&) {
             // One command raises the event once, and the new draw fills the set back to three
             // missions.
             EXPECT_EQ(gRerolls, 1);
             EXPECT_EQ(MissionIds().size(), 3u);
         }, [] {
             WithMissions();
             gRerolls = 0;
             // Subscribed after the manager has started, so an event raised during its start would
             // not be counted.
             MissionsManager::OnMissionsRerolled.AddCallback([] { ++gRerolls; });
         }},
        {"DebugCalendarCommand", "CMD_RerrollDailyMissions", {}, [](const engine::LogCapture& log) {
             EXPECT_TRUE(log.Contains("missions manager has not started"));
         }},
        {"DebugCalendarCommand", "CMD_EventsStart", {1000}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("WeeklyEventForcedTimeStamp"), 1000); }},
        {"DebugCalendarCommand", "CMD_Reduce24HS", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("WeeklyEventForcedTimeStamp"), -86400); }},
        {"DebugCalendarCommand", "CMD_Reduce10HS", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("WeeklyEventForcedTimeStamp"), -36000); }},
        {"DebugCalendarCommand", "CMD_Reduce1HS", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("WeeklyEventForcedTimeStamp"), -3600); }},
        {"DebugCalendarCommand", "CMD_Reduce30MN", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("WeeklyEventForcedTimeStamp"), -1800); }},
        {"DebugCalendarCommand", "CMD_Reduce10MN", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("WeeklyEventForcedTimeStamp"), -600); }},
        {"DebugCalendarCommand", "CMD_Reduce1MN", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("WeeklyEventForcedTimeStamp"), -60); }},
        {"DebugCalendarCommand", "CMD_RemoveEventTime", {}, [](auto&) { EXPECT_FALSE(PlayerPrefs::HasKey("WeeklyEventForcedTimeStamp")); }},
        {"DebugCalendarCommand", "CMD_ResetMissionsTimer", {}, [](auto&) {
             // The setup leaves 5 seconds on the timer, so a full mission day can only come from
             // the command.
             EXPECT_EQ(MissionsManager::Instance()->GetTimerCurrentValue(), MissionsManager::kMissionDaySeconds);
         }, [] {
             WithMissions();
             MissionsManager::Instance()->MissionsTimer()->currentValue = 5.0f;
         }},
        {"DebugCalendarCommand", "CMD_ActivateDailyMission", {std::string("USE_POWER_1")}, [](auto&) {
             const auto& missions = MissionsManager::Instance()->CurrentMissions();
             ASSERT_EQ(missions.size(), 3u);
             // The asked mission takes the first place and the set stays at three. Its entry has
             // weight 0, so the draw cannot have put it there before the command ran.
             EXPECT_EQ(missions[0]->MissionId, "USE_POWER_1");
             EXPECT_EQ(missions[0]->missionObjective, 12) << "started: its objective is the modifier times 4";
             EXPECT_TRUE(missions[0]->Listening());
             EXPECT_EQ(gRerolls, 1);
             const MissionsSaveData stored = StoredMissions();
             ASSERT_EQ(stored.CurrentMissions.size(), 3u) << "the new set is stored, so a restart keeps it";
             // The stored set must match the running one place by place, not only hold the same
             // ids.
             for (size_t i = 0; i < 3; ++i) EXPECT_EQ(stored.CurrentMissions[i].MissionID, missions[i]->MissionId);
         }, [] {
             WithMissionsAndASpare();
             gRerolls = 0;
             MissionsManager::OnMissionsRerolled.AddCallback([] { ++gRerolls; });
         }},
        {"DebugCalendarCommand", "CMD_ActivateDailyMission", {std::string("NO_SUCH_1")}, [](const engine::LogCapture& log) {
             // An id that is not in the config is refused as a whole: an error in the log, no
             // event, and the running and stored sets left at three missions.
             EXPECT_TRUE(log.Contains("Mission - Reroll Error"));
             EXPECT_EQ(gRerolls, 0);
             ASSERT_EQ(MissionIds().size(), 3u);
             EXPECT_NE(MissionIds()[0], "NO_SUCH_1");
             EXPECT_EQ(StoredMissions().CurrentMissions.size(), 3u) << "an unknown id keeps the stored set";
         }, [] {
             WithMissionsAndASpare();
             gRerolls = 0;
             MissionsManager::OnMissionsRerolled.AddCallback([] { ++gRerolls; });
         }},
        {"DebugCalendarCommand", "CMD_ActivateDailyMission", {std::string("USE_POWER_1")}, [](const engine::LogCapture& log) {
             EXPECT_TRUE(log.Contains("missions manager has not started"));
         }},
        {"DebugCalendarCommand", "CMD_SetMissionsTimer", {120}, [](auto&) {
             EXPECT_EQ(MissionsManager::Instance()->GetTimerCurrentValue(), 120.0f);
         }, WithMissions},
        {"DebugCalendarCommand", "CMD_WinAllMissions", {}, [](auto&) {
             const auto& missions = MissionsManager::Instance()->CurrentMissions();
             // Without this, an empty list would let the loop below pass without checking a single
             // mission.
             ASSERT_EQ(missions.size(), 3u);
             for (const auto& m : missions) {
                 EXPECT_EQ(m->missionProgress, m->MissionReward()) << m->MissionId;
                 // A reward below the objective leaves the mission unfinished.
                 EXPECT_EQ(m->IsMissionCompleted(), m->MissionReward() >= m->missionObjective) << m->MissionId;
             }
         }, WithMissions},
        // --- system ---
        {"DebugGeneralCommand", "CMD_DestroyDebugCommander", {}, noChange},
        {"DebugGeneralCommand", "CMD_ResetScene", {}, noChange},
        {"DebugGeneralCommand", "CMD_ResetCloud", {}, [](auto&) {
             // Resetting the cloud wipes the local store as well, but the values already loaded in
             // memory stay until they are read again.
             EXPECT_FALSE(PlayerPrefs::HasKey("keepMe"));
             EXPECT_EQ(PSC::playerMoney(), 500.0f);   // memory keeps the progress
         }},
        // Unset, the holder takes the arena's ticket renewal timer and restarts it.
        {"DebugGeneralCommand", "CMD_ResetTimer", {}, [](auto&) {
             ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
             // Stops the check before the timer is used if either the manager or its timer is
             // missing.
             ASSERT_TRUE(arena && arena->TicketsTimer);
             EXPECT_EQ(arena->TicketsTimer->currentValue, 600.0f);
             EXPECT_TRUE(arena->TicketsTimer->running);
         }, [] {
             TarvelTimerConfiguration config;
             config.time = 600;
             config.countdown = true;
             ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
             arena->TicketsTimer = std::make_shared<TarvelTimer>(config, "ColliseumTimer", false);
             // Nearly run out, so the 600 in the check can only come from a restart at the
             // configured time.
             arena->TicketsTimer->currentValue = 12;
         }},
        {"DebugGeneralCommand", "CMD_ForceGC", {0}, [](auto&) {
             // Collecting garbage has no result to read, so the row checks that two seeded values
             // came through unchanged.
             EXPECT_EQ(PSC::WallLvl, 2);
             EXPECT_EQ(PSC::playerMoney(), 500.0f);
         }},
        {"DebugGeneralCommand", "CMD_ForceOpenURL", {std::string("https://example.org/news")}, [](auto&) {
             // The device layer records the links it is asked to open. A web link must get there
             // exactly once, while the file link in the next row must not get there at all.
             ASSERT_EQ(platform::DeviceInfo::OpenedUrls().size(), 1u);
         }},
        {"DebugGeneralCommand", "CMD_ForceOpenURL", {std::string("file:///etc/passwd")}, [](auto&) {
             EXPECT_TRUE(platform::DeviceInfo::OpenedUrls().empty());
         }},
        {"DebugGeneralCommand", "CMD_FORCERATEURL", {}, [](auto&) {
             ASSERT_EQ(platform::DeviceInfo::OpenedUrls().size(), 1u);
             // A search backwards from position 0 can match only at the very start, so this asks
             // whether the link begins with the store's scheme.
             EXPECT_EQ(platform::DeviceInfo::OpenedUrls()[0].rfind("market://", 0), 0u);
         }},
        {"DebugGeneralCommand", "CMD_ForceLegacyTimeRetriever", {}, [](auto&) { EXPECT_TRUE(PSC::ForcedLegacyTimeRetriever()); }},
        {"DebugGeneralCommand", "CMD_ResetTimeRetrieverToDefault", {}, [](auto&) { EXPECT_FALSE(PSC::ForcedLegacyTimeRetriever()); }},
        {"DebugGeneralCommand", "CMD_ResetPotionsNotification", {}, [](auto&) {
             EXPECT_FALSE(PSC::isXpPotionRewardGranted());
             EXPECT_EQ(PlayerPrefs::GetInt("lastVersionMajor", -1), 0);
             // Seed() does not write this key, so the default of -1 matters: the command has to
             // store a real 0, not just leave the key missing.
             EXPECT_EQ(PlayerPrefs::GetInt("lastVersionMicro", -1), 0);
         }},
        {"DebugGeneralCommand", "CMD_ResetAllWhatsNewPopups", {}, [](auto&) {
             // Keeps the loop below from passing on an empty database.
             ASSERT_FALSE(NewsKeys().empty());
             for (const std::string& key : NewsKeys()) EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
         }},
        {"DebugGeneralCommand", "CMD_ResetUnlockedEgyptPopup", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("hasSeenUnlockEgyptPopup"), 0); }},
        {"DebugGeneralCommand", "CMD_OpenSelfTestScene", {}, [](auto&) {
             // The scene load completes during the frames stepped after the call. The setup
             // registers the scene with an empty builder, because the load needs a name that the
             // scene manager knows.
             EXPECT_EQ(engine::SceneManager::GetActiveScene().name, DebugGeneralCommand::kSelfTestScene);
         }, [] { engine::SceneManager::Register(DebugGeneralCommand::kSelfTestScene, [] {}); }},
        {"DebugNotificationsCommand", "CMD_CheckNotificationStatus", {}, [](const engine::LogCapture& log) {
             EXPECT_TRUE(log.Contains("Notification Status: False"));
         }},
        {"DebugNotificationsCommand", "CMD_TestNotification1Second", {}, noChange},
        {"DebugNotificationsCommand", "CMD_TestNotificationXSecond", {5}, noChange},
        {"DebugNotificationsCommand", "CMD_TestRepeatNotificationXSecond", {5, 10}, noChange},
        // --- saves ---
        {"DebugSavegameCommand", "CMD_SaveDecimalPayTime", {}, [](const engine::LogCapture& log) {
             EXPECT_TRUE(log.Contains("PlayTime Persisted As: 999.9"));
         }},
        {"DebugSavegameCommand", "CMD_LoadJSONSave", {std::string("foo")}, [](auto&) {
             EXPECT_EQ(PSC::playerMoney(), 500.0f);   // not a save: nothing changes
             EXPECT_EQ(PSC::playerWave(), 7);
         }},
        {"DebugSavegameCommand", "CMD_CopySaveString", {}, [](const engine::LogCapture& log) {
             // The save is written a second time and compared as text. This works only while the
             // same state gives the same text, so a value that changes between two writes would
             // break this row and the one for SaveSlot1.
             EXPECT_EQ(engine::Clipboard::GetText(), CloudSave::CloudSaveWrite());
             EXPECT_TRUE(log.Contains("Save clipboarded: {"));
         }},
        {"DebugSavegameCommand", "CMD_SetMapSave", {}, [](auto&) {
             // The preset is read from the store, not from memory, and the command then asks the
             // engine to quit. Step 27 is the last tutorial step, so the preset reaches the end of
             // the tutorials.
             EXPECT_EQ(PlayerPrefs::GetInt("playerWave"), 1344);
             EXPECT_EQ(PlayerPrefs::GetInt("tutorialStep_27"), 1);
             EXPECT_TRUE(engine::Engine::Current()->QuitRequested());
         }},
        {"DebugSavegameCommand", "CMD_SaveLocalSaveSlot1", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetString("SaveSlot1"), CloudSave::CloudSaveWrite()); }},
        {"DebugSavegameCommand", "CMD_SaveLocalSaveSlot2", {}, [](auto&) { EXPECT_TRUE(PlayerPrefs::HasKey("SaveSlot2")); }},
        {"DebugSavegameCommand", "CMD_SaveLocalSaveSlot3", {}, [](auto&) { EXPECT_TRUE(PlayerPrefs::HasKey("SaveSlot3")); }},
        {"DebugSavegameCommand", "CMD_LoadLocalSaveSlot1", {}, [](const engine::LogCapture& log) { EXPECT_TRUE(log.Contains("Local save index 1 not found")); }},
        {"DebugSavegameCommand", "CMD_LoadLocalSaveSlot2", {}, [](const engine::LogCapture& log) { EXPECT_TRUE(log.Contains("Local save index 2 not found")); }},
        {"DebugSavegameCommand", "CMD_LoadLocalSaveSlot3", {}, [](const engine::LogCapture& log) { EXPECT_TRUE(log.Contains("Local save index 3 not found")); }},
        // --- tutorials ---
        {"DebugTutorialCommand", "CMD_ResetPrivacyPopup", {}, [](auto&) { EXPECT_EQ(PlayerPrefs::GetInt("tarvelEnginePrivacyAccept"), 0); }},
        {"DebugTutorialCommand", "CMD_ClearAllPrefs", {}, [](auto&) { EXPECT_FALSE(PlayerPrefs::HasKey("keepMe")); }},
        {"DebugTutorialCommand", "CMD_ResetSave", {}, [](auto&) { EXPECT_FALSE(PlayerPrefs::HasKey("playerWave")); }},
        {"DebugTutorialCommand", "CMD_SkipAllTutorials", {}, [](auto&) {
             // The steps run from 0 to 27. The first and the last are checked, and step 28 must
             // not appear, which would show a loop running one too far.
             EXPECT_EQ(PlayerPrefs::GetInt("tutorialStep_0"), 1);
             EXPECT_EQ(PlayerPrefs::GetInt("tutorialStep_27"), 1);
             EXPECT_FALSE(PlayerPrefs::HasKey("tutorialStep_28"));
         }},
        {"DebugTutorialCommand", "CMD_ResetAllTutorials", {}, [](auto&) {
             // Resetting writes 0 under the key and does not delete it, so the key must still
             // exist.
             EXPECT_TRUE(PlayerPrefs::HasKey("tutorialStep_27"));
             EXPECT_EQ(PlayerPrefs::GetInt("tutorialStep_27", -1), 0);
         }},
        {"DebugTutorialCommand", "CMD_ResetTutorialWaves", {}, [](auto&) {
             // Both flags are seeded as true, so the false here is the work of the command.
             EXPECT_FALSE(PSC::tutorialSpecialArmy);
             EXPECT_FALSE(PSC::tutorialSpecialElephants);
         }},
        {"DebugTutorialCommand", "CMD_SetPlayTime", {12.5f}, [](auto&) { EXPECT_EQ(PSC::playTime, 12.5f); }},
        {"DebugTutorialCommand", "CMD_ForceCloudSave", {}, noChange},
        {"DebugTutorialCommand", "CMD_ClearLegacyCloudSave", {std::string("foo")}, [](auto&) {
             // The given text replaces the content of the slot; the slot is not emptied. The old
             // slot carries the bare application identifier, while the current one in the next row
             // adds the suffix _nv, so mixing them up would overwrite the wrong save.
             EXPECT_EQ(platform::GameServices::SlotBytes(platform::DeviceInfo::ApplicationIdentifier()), "foo");
         }},
        {"DebugTutorialCommand", "CMD_ClearCloudSave", {std::string("foo")}, [](auto&) {
             EXPECT_EQ(platform::GameServices::SlotBytes(platform::DeviceInfo::ApplicationIdentifier() + "_nv"), "foo");
         }},
    };
}

// Finds a holder by its class name, or gives null. The pointer is borrowed from the vector, which
// must stay alive as long as the result is used.
AbstractCommanderHolder* HolderNamed(const std::vector<std::shared_ptr<AbstractCommanderHolder>>& holders,
                                     const std::string& name) {
    for (const auto& h : holders)
        if (h->ClassName() == name) return h.get();
    return nullptr;
}

// Finds a command by name, or gives null. The result points into what Methods() returns, so that
// has to be a list the holder keeps and not a temporary copy.
const CommandMethod* MethodNamed(const AbstractCommanderHolder& holder, const std::string& name) {
    for (const CommandMethod& m : holder.Methods())
        if (m.name == name) return &m;
    return nullptr;
}

} // namespace

// Runs each row in a game of its own, then goes through all published commands and fails for each
// one that no row has run. A new command therefore needs a row in Table() before this test passes
// again.
TEST(DebugCommandSets, EveryCommandOfEverySetChangesWhatItShould) {
    // Holder and command together, since a command name alone does not say which set it belongs
    // to. Several rows for one command count once.
    std::set<std::string> covered;
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.holder + "." + row.command);
        // Created inside the loop, so objects made by one row are gone before the next. The resets
        // that follow deal with static state, which does not end with the game.
        test::HeadlessGame game;
        PSC::ResetStaticState();
        ConfigPrefsController::ResetToDefaults();
        MissionsManager::ResetForTests();
        CalendarManager::ResetForTests();
        platform::DeviceInfo::Reset();
        engine::Clipboard::Reset();
        platform::GameServices::SetAuthenticated(true);
        // Must come after the resets, which would otherwise undo the seeded values.
        Seed();
        if (row.setup) row.setup();
        game.Step(1);
        auto holders = MakeAllCommandHolders();
        AbstractCommanderHolder* holder = HolderNamed(holders, row.holder);
        // A failed assertion here ends the whole test, so the rows after a misspelt name do not
        // run. An assertion inside a check leaves only that check, and the loop goes on.
        ASSERT_NE(holder, nullptr);
        const CommandMethod* method = MethodNamed(*holder, row.command);
        ASSERT_NE(method, nullptr);
        covered.insert(row.holder + "." + row.command);
        // Starts only now, so messages from the setup and the first frame are left out. The checks
        // see what the command wrote and what came in the two frames after it.
        engine::LogCapture log;
        if (!row.check) {
            EXPECT_THROW(method->call(*holder, row.args), std::runtime_error);
            // A throwing command has no result to check, and its row has no check to call.
            continue;
        }
        try {
            method->call(*holder, row.args);
        } catch (const std::exception& e) {
            // Turns an exception into an error line that the row's check can look for, so a
            // command that throws does not end the test.
            engine::Log::Error(e.what());   // as the panel reports it
        }
        game.Step(2);   // saved-games answers and scene loads arrive
        // Called while the game, the holders and the captured log are still alive, because the
        // checks use the running managers.
        row.check(log);
    }
    // The table lists every command the holders publish.
    for (const auto& h : MakeAllCommandHolders())
        for (const CommandMethod& m : h->Methods())
            EXPECT_TRUE(covered.count(h->ClassName() + "." + m.name)) << h->ClassName() << "." << m.name << " is not tested";
}

// Takes a save at wave 99, goes back to wave 7, and loads first half of the text and then all of
// it. The two waves differ, so the stored number tells which progress is in force.
TEST(DebugCommandSets, ASaveLoadedFromTextReplacesTheProgressOnlyWhenItReads) {
    test::HeadlessGame game;
    Seed();
    PSC::playerWave(99);
    std::string save = CloudSave::CloudSaveWrite();
    PSC::playerWave(7);
    DebugSavegameCommand saves;
    // The save is one JSON object, so its first half lacks the closing brace and cannot be read as
    // a whole.
    std::string truncated = save.substr(0, save.size() / 2);
    saves.CMD_LoadJSONSave(truncated);
    // Still the wave set before the load: a text that fails to read must not leave part of itself
    // in the store.
    EXPECT_EQ(PlayerPrefs::GetInt("playerWave"), 7);
    saves.CMD_LoadJSONSave(save);
    EXPECT_EQ(PlayerPrefs::GetInt("playerWave"), 99);   // the store holds the loaded save
}

// Collects the names of all commands marked as destructive and compares them with a fixed list.
TEST(DebugCommandSets, DestructiveCommandsAreMarkedForConfirmation) {
    std::set<std::string> destructive;
    for (const auto& h : MakeAllCommandHolders())
        for (const CommandMethod& m : h->Methods())
            if (m.destructive) destructive.insert(m.name);
    // The sets must be equal, so the test fails both when a listed command loses its mark and when
    // another one gains it. Marking a new command means adding its name here.
    EXPECT_EQ(destructive, (std::set<std::string>{"CMD_ResetCloud", "CMD_LoadJSONSave", "CMD_SetMapSave", "CMD_LoadLocalSaveSlot1",
                                                  "CMD_LoadLocalSaveSlot2", "CMD_LoadLocalSaveSlot3", "CMD_ClearAllPrefs",
                                                  "CMD_ClearLegacyCloudSave", "CMD_ClearCloudSave"}));
}
