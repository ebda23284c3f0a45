/*
 * Loads, changes and saves the player's state and compares the static fields of the controller
 * with the key-value store behind them. Most load tests follow one path: write rows into the
 * store, call LoadInitial, then check the fields and any row the load wrote back. The round trip
 * goes the other way, filling the fields, saving every group and reading the file again. Fields
 * and event signals are static and therefore shared, so a test that wants a true reload has to
 * call ResetStaticState first. The remaining tests cover the setters with their signals, derived
 * values, versions and the hooks called at the end of a load.
 */
#include "state/PlayerSaveController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "liveops/EventDefinition.h"
#include "progression/CardBase.h"
#include "state/ChangelogData.h"
#include "tests/state/StateTestSupport.h"

using P = PlayerSaveController;
using engine::PlayerPrefs;

namespace {

using PlayerSave = test::StateTest;

// The cast lets one template print ints, bools and scoped enums as numbers. A comma follows every
// value, the last one too, so seven zeros read "0,0,0,0,0,0,0," and an empty list gives an empty
// string.
template <class C>
std::string Join(const C& values) {
    std::string out;
    for (const auto& v : values) out += std::to_string(static_cast<long long>(v)) + ",";
    return out;
}

// Every loaded field of the save model as text, so two states compare field by field.
std::map<std::string, std::string> Snapshot() {
    // A field missing from this map is not compared at all, so a new saved field has to be added
    // here and given a value in PlayAWhile. Floats are printed with six decimals, and smaller
    // differences do not show.
    std::map<std::string, std::string> s;
    s["playerMoney"] = std::to_string(P::playerMoney());
    s["playerGems"] = std::to_string(P::playerGems());
    s["playerXpPotions"] = std::to_string(P::playerXpPotions());
    s["ColliseumTickets"] = std::to_string(P::ColliseumTickets());
    s["playerExpPoints"] = std::to_string(P::playerExpPoints());
    s["playerWave"] = std::to_string(P::playerWave());
    s["vipUser"] = std::to_string(P::vipUser());
    s["cardWasDrawed"] = std::to_string(P::cardWasDrawed());
    s["playerLevel"] = std::to_string(P::playerLevel);
    s["playerExp"] = std::to_string(P::playerExp);
    s["WallLvl"] = std::to_string(P::WallLvl);
    s["BankLvl"] = std::to_string(P::BankLvl);
    s["ArchersLvl"] = std::to_string(P::ArchersLvl);
    s["TowerLvl"] = std::to_string(P::TowerLvl);
    s["TowerAmmoSmallLvl"] = std::to_string(P::TowerAmmoSmallLvl);
    s["TowerAmmoBigLvl"] = std::to_string(P::TowerAmmoBigLvl);
    s["TowerAmmo"] = Join(P::TowerAmmo);
    s["CatapultLvl"] = std::to_string(P::CatapultLvl);
    s["CatapultAmmoSmallLvl"] = std::to_string(P::CatapultAmmoSmallLvl);
    s["CatapultAmmoBigLvl"] = std::to_string(P::CatapultAmmoBigLvl);
    s["CatapultAmmo"] = Join(P::CatapultAmmo);
    s["heroeSelected"] = Join(P::heroeSelected);
    s["heroeLvl"] = Join(P::heroeLvl);
    s["UnitsTechMercenary"] = Join(P::UnitsTechMercenary);
    s["UnitsTechSpear"] = Join(P::UnitsTechSpear);
    s["UnitsTechMelee"] = Join(P::UnitsTechMelee);
    s["UnitsTechRanged"] = Join(P::UnitsTechRanged);
    s["UnitsTechMounted"] = Join(P::UnitsTechMounted);
    s["UnitsTechSiege"] = Join(P::UnitsTechSiege);
    s["CitiesConquered"] = Join(P::CitiesConquered);
    s["CitiesLevel"] = Join(P::CitiesLevel);
    s["CitiesStars"] = Join(P::CitiesStars);
    s["tutorialSteps"] = Join(P::tutorialSteps);
    s["tutorialSpecialArmy"] = std::to_string(P::tutorialSpecialArmy);
    s["tutorialSpecialElephants"] = std::to_string(P::tutorialSpecialElephants);
    s["isSfx"] = std::to_string(P::isSfx);
    s["isMusic"] = std::to_string(P::isMusic);
    s["isFastForward"] = std::to_string(P::isFastForward);
    s["cardEffectArray"] = Join(P::cardEffectArray);
    s["cardGradeArray"] = Join(P::cardGradeArray);
    // The order matches the list in PlayAWhile, where the skills get the values 1 to 19. Two
    // skills with swapped keys therefore change the joined text.
    const std::vector<int> skills = {
        P::GeneralTechBase_TowerDamage,   P::GeneralTechBase_CatapultDamage,   P::GeneralTechBase_ArchersRange,
        P::GeneralTechBase_ArchersDamage, P::GeneralTechBase_WallHp,           P::GeneralTechBase_IncomeColony,
        P::GeneralTechBase_IncomeKill,    P::GeneralTechBase_ExperienceKill,   P::GeneralTechArmy_MeleeDamage,
        P::GeneralTechArmy_RangedDamage,  P::GeneralTechArmy_SiegeDamage,      P::GeneralTechArmy_SiegeHealth,
        P::GeneralTechArmy_SpawnCooldown, P::GeneralTechArmy_HeroHealth,       P::GeneralTechArmy_HeroDamage,
        P::GeneralTechArmy_MercenaryCost, P::GeneralTechPowers_WarCry,         P::GeneralTechPowers_CatapultsShower,
        P::GeneralTechPowers_ArchersShower};
    s["skills"] = Join(skills);
    // These two lists are built from the skill fields. Recording them checks that a load rebuilds
    // them as well as the fields.
    s["generalTechBaseArmyList"] = Join(P::generalTechBaseArmyList);
    s["generalTechPowersList"] = Join(P::generalTechPowersList);
    return s;
}

// A player far into the game: every field away from its default.
void PlayAWhile() {
    // The values set by a call go through setters that write to the store at once. The plain
    // fields further down reach it only when their group is saved.
    P::playerMoney(12345.5f);
    P::playerGems(321);
    P::playerXpPotions(17);
    // The setter cuts the tickets to the configured maximum, so a large number here might not come
    // back as written.
    P::ColliseumTickets(2);
    P::playerExpPoints(6);
    P::playerWave(87);
    P::vipUser(true);
    P::cardWasDrawed(true);
    P::playerLevel = 12;
    P::playerExp = 433.25f;
    P::WallLvl = 40;
    P::BankLvl = 5;
    P::ArchersLvl = 22;
    P::TowerLvl = 9;
    P::TowerAmmoSmallLvl = 7;
    P::TowerAmmoBigLvl = 8;
    P::TowerAmmo = {TowerAmmoType::Small, TowerAmmoType::Big, TowerAmmoType::Small,
                    TowerAmmoType::Small, TowerAmmoType::Big, TowerAmmoType::Small};
    P::CatapultLvl = 4;
    P::CatapultAmmoSmallLvl = 3;
    P::CatapultAmmoBigLvl = 5;
    P::CatapultAmmo = {CatapultAmmoType::Small, CatapultAmmoType::Big};
    P::heroeSelected = {HeroeType::Vesta, HeroeType::Arcani};
    P::heroeLvl = {1, 0, 30, 0, 12, 55, 0};
    P::UnitsTechMercenary = {true, false, true, false, false, true, false, false, true};
    // The last unit of each line stays below 4, because a load lowers a higher level there to 3
    // and the round trip would no longer match.
    P::UnitsTechSpear = {3, 3, 2, 1, 0, 0, 0};
    P::UnitsTechMelee = {3, 3, 3, 3, 2, 1, 0, 0, 0, 0};
    P::UnitsTechRanged = {3, 1, 0, 0, 0};
    P::UnitsTechMounted = {2, 0, 0, 0};
    P::UnitsTechSiege = {1, 0, 0, 0};
    // City 0 keeps the conquered, three-star state a fresh load gives it. Of the others, every
    // seventh from 1 on is conquered: city 8 gets level 8 % 5 = 3 and 8 % 4 = 0 stars, city 15
    // level 0 and 3 stars. The remainder by 4 keeps the stars within 0 to 3, where a load does not
    // repair them.
    for (int i = 0; i < P::kCities; ++i) {
        const auto k = static_cast<size_t>(i);
        P::CitiesConquered[k] = i == 0 || i % 7 == 1;
        P::CitiesLevel[k] = P::CitiesConquered[k] && i > 0 ? i % 5 : 0;
        P::CitiesStars[k] = i == 0 ? 3 : (P::CitiesConquered[k] ? i % 4 : 0);
    }
    // A single false step among true ones makes a shift by one index visible.
    for (int i = 0; i < P::kTutorialSteps; ++i) P::tutorialSteps[static_cast<size_t>(i)] = i != 5;
    P::tutorialSpecialArmy = true;
    P::tutorialSpecialElephants = true;
    P::isSfx = false;
    P::isMusic = false;
    P::isFastForward = true;
    // TowerDamage with Gold appears twice on purpose: equal cards are separate entries, and both
    // have to come back in their places.
    P::cardEffectArray = {CardEffect::TowerDamage, CardEffect::HeroesDamage, CardEffect::ExtraWallLife,
                          CardEffect::TowerDamage};
    P::cardGradeArray = {CardGrade::Gold, CardGrade::Bronze, CardGrade::Silver, CardGrade::Gold};
    // Each skill gets its own number, 1 for the first and 19 for the last, so no two can be
    // confused.
    int v = 1;
    for (int* skill :
         {&P::GeneralTechBase_TowerDamage, &P::GeneralTechBase_CatapultDamage, &P::GeneralTechBase_ArchersRange,
          &P::GeneralTechBase_ArchersDamage, &P::GeneralTechBase_WallHp, &P::GeneralTechBase_IncomeColony,
          &P::GeneralTechBase_IncomeKill, &P::GeneralTechBase_ExperienceKill, &P::GeneralTechArmy_MeleeDamage,
          &P::GeneralTechArmy_RangedDamage, &P::GeneralTechArmy_SiegeDamage, &P::GeneralTechArmy_SiegeHealth,
          &P::GeneralTechArmy_SpawnCooldown, &P::GeneralTechArmy_HeroHealth, &P::GeneralTechArmy_HeroDamage,
          &P::GeneralTechArmy_MercenaryCost, &P::GeneralTechPowers_WarCry, &P::GeneralTechPowers_CatapultsShower,
          &P::GeneralTechPowers_ArchersShower})
        *skill = v++;
    // This has to follow the loop. Snapshot also records the two skill lists, and they must
    // reflect the new levels before they are compared with the reloaded ones.
    P::UpdateSkills();
}

// Between them these calls cover every field Snapshot records. Leaving one out would let its group
// fall back to defaults after the reload.
void SaveEveryGroup() {
    // A whole number passes the flooring of a checkpoint unchanged, so the test can expect exactly
    // 600 in the store.
    P::playTime = 600.0f;
    P::SaveCitiesConquered();
    P::SaveBoughtBuilding();
    P::SaveBoughtGeneralTech();
    P::SaveBoughtUnitTech();
    P::SaveTutorial();
    P::SaveSoundPrefs();
    P::SaveSpeedPrefs();
    P::SaveCards();
}

} // namespace

// --- load ------------------------------------------------------------------------------

TEST_F(PlayerSave, FreshStoreLoadsEveryDefault) {
    P::LoadInitial(false);

    EXPECT_EQ(P::playerWave(), 1);
    EXPECT_EQ(P::playerMoney(), 0.0f);
    EXPECT_EQ(P::playerGems(), 0);
    EXPECT_EQ(P::playerXpPotions(), 0);
    EXPECT_EQ(P::ColliseumTickets(), 0);
    EXPECT_EQ(P::playerExpPoints(), 0);
    EXPECT_FALSE(P::vipUser());
    EXPECT_FALSE(P::cardWasDrawed());
    EXPECT_EQ(P::playerLevel, 1);
    // A new player starts with 50 experience, not 0. A level-up, by contrast, leaves 0.
    EXPECT_EQ(P::playerExp, 50.0f);
    EXPECT_EQ(P::WallLvl, 0);
    // -1 stands for no bank yet, since 0 is already a valid level.
    EXPECT_EQ(P::BankLvl, -1);
    EXPECT_EQ(P::ArchersLvl, 0);
    // Tower, catapult and their ammunition start at level 1, unlike the wall and the archers,
    // which start at 0.
    for (int level : {P::TowerLvl, P::TowerAmmoSmallLvl, P::TowerAmmoBigLvl, P::CatapultLvl, P::CatapultAmmoSmallLvl,
                      P::CatapultAmmoBigLvl})
        EXPECT_EQ(level, 1);
    for (auto ammo : P::TowerAmmo) EXPECT_EQ(ammo, TowerAmmoType::Big);
    for (auto ammo : P::CatapultAmmo) EXPECT_EQ(ammo, CatapultAmmoType::Big);
    EXPECT_EQ(P::heroeSelected[0], HeroeType::None);
    EXPECT_EQ(P::heroeSelected[1], HeroeType::None);
    EXPECT_EQ(Join(P::heroeLvl), "0,0,0,0,0,0,0,");
    // City 0 belongs to the player from the start with full stars, so the count of conquered
    // cities begins at 1.
    EXPECT_TRUE(P::CitiesConquered[0]);
    EXPECT_EQ(P::CitiesStars[0], 3);
    EXPECT_EQ(P::GetCitiesConqueredCount(), 1);
    EXPECT_TRUE(P::isSfx);
    EXPECT_TRUE(P::isMusic);
    EXPECT_FALSE(P::isFastForward);
    EXPECT_TRUE(P::cardEffectArray.empty());
    EXPECT_TRUE(P::cardGradeArray.empty());
    // Eight base skills and eight army skills share the first list; the three powers have their
    // own.
    EXPECT_EQ(P::generalTechBaseArmyList.size(), 16u);
    EXPECT_EQ(P::generalTechPowersList.size(), 3u);

    // Store-only values and what the load writes.
    EXPECT_TRUE(P::AllowCalendarNotifications());
    EXPECT_TRUE(P::firstTimeSignIn());
    EXPECT_FALSE(P::openOffer());
    EXPECT_EQ(P::currentDayInMonth(), 1);
    EXPECT_EQ(P::SecondOfferId(), -1);
    EXPECT_EQ(P::NextTimeSecondOfferChanges(), 0);
    EXPECT_EQ(P::GetIfUnlockedBank(), 0);
    // For an empty slot the type falls back to 0 and the index to -1. A first argument other than
    // 0 or 1 also gives -1.
    EXPECT_EQ(P::LoadAttackFormation(0, 3), 0);
    EXPECT_EQ(P::LoadAttackFormation(1, 3), -1);
    EXPECT_EQ(P::LoadAttackFormation(2, 3), -1);
    // The defaults of -1 differ from the expected values, so these lines prove that the load
    // itself wrote the rows.
    EXPECT_EQ(store().GetInt("videosSeen", -1), 0);
    EXPECT_EQ(store().GetInt("playerWave", -1), 1);
    EXPECT_EQ(store().KindOf("playerMoney"), engine::PrefKind::Float);
    EXPECT_EQ(store().GetInt("cardWasDrawedKey", -1), 0);
}

TEST_F(PlayerSave, FullyPlayedStateSurvivesSaveAndReload) {
    PlayAWhile();
    SaveEveryGroup();
    // The snapshot is taken before the static fields are cleared, as it reads from them.
    const auto before = Snapshot();
    // Every group ended in a flush: nothing waits in memory.
    EXPECT_FALSE(store().HasPendingChanges());

    // Without this the fields would still hold the played state, and the comparison would pass
    // even if nothing had been saved.
    P::ResetStaticState();
    // Opening the store again drops its copy in memory, so the load can see only what reached the
    // file.
    engine::PlayerPrefs::Open(game->dataDir());   // read back from the file
    P::LoadInitial(false);

    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(P::playTime, 0.0f) << "play time is loaded by the engine, not here";
    EXPECT_EQ(store().GetFloat("playTime"), 600.0f);
}

// Reading 500 gold into a field that says 0 must not look like earning 500, or listeners would
// count the stored wealth as a gain on every start. The tickets are the exception and signal once
// during a load.
TEST_F(PlayerSave, LoadRaisesNoMoneySignalsForStoredAmounts) {
    store().SetFloat("playerMoney", 500.0f);
    store().SetInt("playerGems", 40);
    store().SetInt("playerXpPotions", 3);
    int raised = 0;
    TarvelEventHandler::onMoneyGained.AddCallback([&](float) { ++raised; });
    TarvelEventHandler::onMoneySpent.AddCallback([&](float) { ++raised; });
    TarvelEventHandler::onCurrencyGained.AddCallback([&](int) { ++raised; });
    TarvelEventHandler::onCurrencySpent.AddCallback([&](int) { ++raised; });
    TarvelEventHandler::onXpPotionsGained.AddCallback([&](int) { ++raised; });
    int tickets = 0;
    TarvelEventHandler::onColliseumTicketsChanged.AddCallback([&] { ++tickets; });

    P::LoadInitial(false);

    EXPECT_EQ(raised, 0);
    EXPECT_EQ(tickets, 1);
    EXPECT_EQ(P::playerMoney(), 500.0f);
    EXPECT_EQ(P::playerGems(), 40);
}

TEST_F(PlayerSave, GoldRepairs) {
    // Negative gold is replaced by level x 2000 and written back.
    store().SetFloat("playerMoney", -10.0f);
    store().SetInt("playerLevel", 4);
    P::LoadInitial(false);
    // Level 4 gives 4 x 2000 = 8000. The repaired amount is also stored, so the next load finds
    // valid gold.
    EXPECT_EQ(P::playerMoney(), 8000.0f);
    EXPECT_EQ(store().GetFloat("playerMoney"), 8000.0f);

    // A store without gold restarts the wave count.
    store().DeleteKey("playerMoney");
    // The missing gold marks a new player, so the stored wave 12 is given up and 1 is written in
    // its place.
    store().SetInt("playerWave", 12);
    P::LoadInitial(false);
    EXPECT_EQ(P::playerWave(), 1);
    EXPECT_EQ(store().GetInt("playerWave"), 1);

    // Gold that is no number at all is treated like negative gold.
    store().SetFloat("playerMoney", std::numeric_limits<float>::quiet_NaN());
    // A NaN is neither below nor above 0, so a plain test for negative gold would let it through.
    // The level is still 4, hence 8000 again.
    P::LoadInitial(false);
    EXPECT_EQ(P::playerMoney(), 8000.0f);
}

// A gold row another program wrote with a blob: the player is no new player.
TEST_F(PlayerSave, AnUnreadableGoldRowKeepsTheWaveAndIsRepairedAlone) {
    store().SetInt("playerWave", 9);
    store().SetInt("playerLevel", 3);
    // The rows have to be in the file before another connection changes it.
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string file = store().Path();
    sqlite3* db = nullptr;
    // A separate SQLite connection writes the row, because the store's own setters would not put a
    // blob in a float value.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES('playerMoney', 'float', x'00ff')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The store was opened before the blob was written, so it has to be opened again to meet the
    // bad row.
    PlayerPrefs::Open(game->dataDir());
    ASSERT_EQ(store().BrokenKeys(), std::vector<std::string>{"playerMoney"});

    P::LoadInitial(false);
    // The row is unreadable but present, so the player keeps wave 9. The gold becomes 0, not the 3
    // x 2000 that negative gold would bring.
    EXPECT_EQ(P::playerWave(), 9);
    EXPECT_EQ(P::playerMoney(), 0.0f);
    // Saving replaces the bad row with a proper float. The second store below reads the file and
    // shows that wave and level were left as they were.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(store().BrokenKeys().empty());
    engine::KeyValueStore after(file);
    EXPECT_EQ(after.KindOf("playerMoney"), engine::PrefKind::Float);
    EXPECT_EQ(after.GetFloat("playerMoney", -1.0f), 0.0f);
    EXPECT_EQ(after.GetInt("playerWave"), 9);
    EXPECT_EQ(after.GetInt("playerLevel"), 3);
}

TEST_F(PlayerSave, OnlyTheLastUnitOfALineLosesAStrayFourthLevel) {
    // Index 9 is the last melee unit and index 3 the last siege unit, so 4 and 7 both drop to 3.
    // Melee unit 2 is not last in its line and keeps its 4. The lowered level is written back too.
    store().SetInt("unitsTechMelee_9", 4);
    store().SetInt("unitsTechMelee_2", 4);
    store().SetInt("unitsTechSiege_3", 7);
    P::LoadInitial(false);
    EXPECT_EQ(P::UnitsTechMelee[9], 3);
    EXPECT_EQ(store().GetInt("unitsTechMelee_9"), 3);
    EXPECT_EQ(P::UnitsTechMelee[2], 4);
    EXPECT_EQ(P::UnitsTechSiege[3], 3);
}

TEST_F(PlayerSave, CardDrawnFlagDefaultsFromTheLevel) {
    // The store has no flag, so the load derives it: a player at level 3 counts as having drawn a
    // card, and the answer is stored as 1. A fresh player at level 1 gets 0.
    store().SetInt("playerLevel", 3);
    P::LoadInitial(false);
    EXPECT_TRUE(P::cardWasDrawed());
    EXPECT_EQ(store().GetInt("cardWasDrawedKey"), 1);

    store().SetInt("cardWasDrawedKey", 2);   // only 1 counts
    // The key exists this time, so its value decides and the level, still 3, is not consulted.
    P::LoadInitial(false);
    EXPECT_FALSE(P::cardWasDrawed());
}

TEST_F(PlayerSave, CardsLoadByTheStoredCount) {
    // The count of 3 is taken at its word although slot 2 has no rows. The gap becomes a card with
    // effect None and grade Bronze, so the list keeps its length.
    store().SetInt("playerCards", 3);
    store().SetInt("playerCardsEffect_0", 7);
    store().SetInt("playerCardsGrade_0", 2);
    store().SetInt("playerCardsEffect_1", 2);
    store().SetInt("playerCardsGrade_1", 1);
    store().SetInt("playerCardsEffect_3", 9);   // beyond the count: ignored
    P::LoadInitial(false);
    ASSERT_EQ(P::cardEffectArray.size(), 3u);
    EXPECT_EQ(P::cardEffectArray[0], CardEffect::TowerDamage);
    EXPECT_EQ(P::cardGradeArray[0], CardGrade::Gold);
    EXPECT_EQ(P::cardEffectArray[2], CardEffect::None);
    EXPECT_EQ(P::cardGradeArray[2], CardGrade::Bronze);
}

// A damaged store: wrong kinds and values outside their range load repaired,
// with a log line, and the load goes on.
struct RepairCase {
    // The name becomes part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    // Runs before the load and writes the bad rows; check runs after it and looks at the fields.
    std::function<void(engine::KeyValueStore&)> damage;
    std::function<void()> check;
};

// GoogleTest finds this function by the type of its argument and prints the case's name with it,
// instead of the raw bytes of the struct.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class PlayerSaveRepairs : public test::StateTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(PlayerSaveRepairs, LoadsRepairedAndLogged) {
    GetParam().damage(store());
    // The capture starts after the damage is done, so what it counts comes from the load.
    engine::LogCapture log;
    P::LoadInitial(false);
    GetParam().check();
    // A repair must not be silent. Either level will do, as the cases differ in how serious the
    // damage is.
    EXPECT_GT(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

// Every case becomes its own test, named by the lambda at the end. The level shows the rule for a
// wrong kind: 4.0 is a whole number and is taken as 4, while 4.5 and text fall back to the default
// 1. Numbers out of range are pulled to the nearest bound, as bank level 99 to 20, and unknown
// enum numbers become the default entry.
INSTANTIATE_TEST_SUITE_P(
    DamagedStores, PlayerSaveRepairs,
    ::testing::Values(
        RepairCase{"LevelAsText", [](auto& s) { s.SetString("playerLevel", "abc"); },
                   [] { EXPECT_EQ(P::playerLevel, 1); }},
        RepairCase{"LevelAsWholeFloat", [](auto& s) { s.SetFloat("playerLevel", 4.0f); },
                   [] { EXPECT_EQ(P::playerLevel, 4); }},
        RepairCase{"LevelAsFraction", [](auto& s) { s.SetFloat("playerLevel", 4.5f); },
                   [] { EXPECT_EQ(P::playerLevel, 1); }},
        RepairCase{"NegativeWallLevel", [](auto& s) { s.SetInt("wallLvl", -3); }, [] { EXPECT_EQ(P::WallLvl, 0); }},
        RepairCase{"ZeroPlayerLevel", [](auto& s) { s.SetInt("playerLevel", 0); },
                   [] { EXPECT_EQ(P::playerLevel, 1); }},
        RepairCase{"BankPastItsTable", [](auto& s) { s.SetInt("bankLvl", 99); }, [] { EXPECT_EQ(P::BankLvl, 20); }},
        RepairCase{"BankBelowNone", [](auto& s) { s.SetInt("bankLvl", -7); }, [] { EXPECT_EQ(P::BankLvl, -1); }},
        RepairCase{"UnknownHero", [](auto& s) { s.SetInt("heroSelected_0", 42); },
                   [] { EXPECT_EQ(P::heroeSelected[0], HeroeType::None); }},
        RepairCase{"UnknownAmmunition", [](auto& s) { s.SetInt("towerAmmo_2", 7); },
                   [] { EXPECT_EQ(P::TowerAmmo[2], TowerAmmoType::Big); }},
        RepairCase{"TooManyStars", [](auto& s) { s.SetInt("citiesStars_5", 9); },
                   [] { EXPECT_EQ(P::CitiesStars[5], 3); }},
        RepairCase{"NegativeColonyLevel", [](auto& s) { s.SetInt("citiesLevel_5", -1); },
                   [] { EXPECT_EQ(P::CitiesLevel[5], 0); }},
        RepairCase{"NegativeCardCount", [](auto& s) { s.SetInt("playerCards", -4); },
                   [] { EXPECT_TRUE(P::cardEffectArray.empty()); }},
        RepairCase{"UnknownCardEffect",
                   [](auto& s) {
                       // Both halves of the card are out of range. Each falls back on its own, and
                       // the card is kept, since the stored count says there is one.
                       s.SetInt("playerCards", 1);
                       s.SetInt("playerCardsEffect_0", 55);
                       s.SetInt("playerCardsGrade_0", -2);
                   },
                   [] {
                       // ASSERT stops this lambda if the list is empty, before the lines below
                       // index into it.
                       ASSERT_EQ(P::cardEffectArray.size(), 1u);
                       EXPECT_EQ(P::cardEffectArray[0], CardEffect::None);
                       EXPECT_EQ(P::cardGradeArray[0], CardGrade::Bronze);
                   }},
        RepairCase{"GoldAsText", [](auto& s) { s.SetString("playerMoney", "lots"); },
                   [] { EXPECT_EQ(P::playerMoney(), 0.0f); }},
        RepairCase{"GoldAsInteger", [](auto& s) { s.SetInt("playerMoney", 750); },
                   [] {
                       // The amount is kept, and the row is rewritten as a float, the kind the
                       // gold is stored in.
                       EXPECT_EQ(P::playerMoney(), 750.0f);
                       EXPECT_EQ(engine::PlayerPrefs::Store().KindOf("playerMoney"), engine::PrefKind::Float);
                   }},
        RepairCase{"ExperienceAsText", [](auto& s) { s.SetString("playerExp", "x"); },
                   [] { EXPECT_EQ(P::playerExp, 50.0f); }},
        RepairCase{"NegativeGems",
                   [](auto& s) { s.SetInt("playerGems", -7); },
                   [] {
                       // Negative gems become 0 in the field and in the store. Unlike negative
                       // gold, they are not replaced by an amount based on the level.
                       EXPECT_EQ(P::playerGems(), 0);
                       EXPECT_EQ(engine::PlayerPrefs::GetInt("playerGems", -1), 0);
                   }},
        RepairCase{"NegativeSkill", [](auto& s) { s.SetInt("generalWallHp", -2); },
                   [] { EXPECT_EQ(P::GeneralTechBase_WallHp, 0); }},
        RepairCase{"WaveBelowOne", [](auto& s) {
                       // The gold row keeps the load from treating this as a new player, which
                       // would set the wave to 1 anyway and hide the repair.
                       s.SetFloat("playerMoney", 1.0f);
                       s.SetInt("playerWave", -5);
                   },
                   [] { EXPECT_EQ(P::playerWave(), 1); }},
        RepairCase{"TutorialFlagAsText", [](auto& s) { s.SetString("tutorialStep_4", "1"); },
                   [] { EXPECT_TRUE(P::tutorialSteps[4]); }},
        RepairCase{"EventBonusPastItsTable",
                   [](auto& s) {
                       s.SetInt("towerDamageBonus", 99);
                       s.SetInt("siegeHealthBonus", -3);
                   },
                   [] {
                       // No skill is bought, so the getters return the event bonus alone: 99 gives
                       // 5 and -3 gives 0.
                       EXPECT_EQ(P::UpgradeTowerDamageLevel(), 5);
                       EXPECT_EQ(P::UpgradeSiegeHealthLevel(), 0);
                   }},
        RepairCase{"OfferDateNotANumber", [](auto& s) { s.SetString("nextTimeSecondOfferChanges", "soon"); },
                   [] { EXPECT_EQ(P::NextTimeSecondOfferChanges(), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- setters and the bus ------------------------------------------------------------------

TEST_F(PlayerSave, CurrencySettersRaiseTheDifference) {
    // Gains and losses arrive on separate signals, so each gets its own list and a value sent to
    // the wrong one shows.
    std::vector<float> goldGained, goldSpent;
    std::vector<int> gemsGained, gemsSpent, potionsGained, potionsSpent;
    TarvelEventHandler::onMoneyGained.AddCallback([&](float v) { goldGained.push_back(v); });
    TarvelEventHandler::onMoneySpent.AddCallback([&](float v) { goldSpent.push_back(v); });
    TarvelEventHandler::onCurrencyGained.AddCallback([&](int v) { gemsGained.push_back(v); });
    TarvelEventHandler::onCurrencySpent.AddCallback([&](int v) { gemsSpent.push_back(v); });
    TarvelEventHandler::onXpPotionsGained.AddCallback([&](int v) { potionsGained.push_back(v); });
    TarvelEventHandler::onXpPotionsSpent.AddCallback([&](int v) { potionsSpent.push_back(v); });

    // The steps are +100, +150, -150 and 0. Signals carry the difference and not the new amount,
    // losses are negative, and setting the same amount again raises nothing.
    P::playerMoney(100.0f);
    P::playerMoney(250.0f);
    P::playerMoney(100.0f);
    P::playerMoney(100.0f);
    EXPECT_THAT(goldGained, ::testing::ElementsAre(100.0f, 150.0f));
    EXPECT_THAT(goldSpent, ::testing::ElementsAre(-150.0f));
    EXPECT_EQ(store().GetFloat("playerMoney"), 100.0f);

    P::playerGems(10);
    P::playerGems(4);
    P::playerGems(4);
    EXPECT_THAT(gemsGained, ::testing::ElementsAre(10));
    EXPECT_THAT(gemsSpent, ::testing::ElementsAre(-6));
    EXPECT_EQ(store().GetInt("playerGems"), 4);

    P::playerXpPotions(3);
    P::playerXpPotions(1);
    EXPECT_THAT(potionsGained, ::testing::ElementsAre(3));
    EXPECT_THAT(potionsSpent, ::testing::ElementsAre(-2));

    // The direct writes used by the cloud reader raise nothing.
    P::playerMoneyDirect(9.0f);
    P::playerGemsDirect(99);
    // The total of five is what the calls above raised: three for gold and two for gems. The
    // direct writes must not add to it.
    EXPECT_EQ(goldGained.size() + goldSpent.size() + gemsGained.size() + gemsSpent.size(), 5u);
    EXPECT_EQ(P::playerGems(), 99);
}

TEST_F(PlayerSave, GoldSetterComparesWithTheStoredAmount) {
    std::vector<float> gained;
    TarvelEventHandler::onMoneyGained.AddCallback([&](float v) { gained.push_back(v); });
    store().SetFloat("playerMoney", 40.0f);   // the field still says 0
    // The gain is 100 - 40 = 60, measured from the store. Measured from the field, it would be
    // 100.
    P::playerMoney(100.0f);
    EXPECT_THAT(gained, ::testing::ElementsAre(60.0f));

    // An unreadable stored amount counts as 0.
    store().SetString("playerMoney", "junk");
    // The field holds 100 by now, so the gain of 30 shows again that the stored amount counts,
    // here read as 0.
    P::playerMoney(30.0f);
    EXPECT_THAT(gained, ::testing::ElementsAre(60.0f, 30.0f));
}

TEST_F(PlayerSave, TicketsAreClampedAndAlwaysSignalled) {
    // The limit comes from the configuration at run time, so the test sets its own.
    ConfigPrefsController::ColliseumEventsMaxTickets = 5;
    int raised = 0;
    TarvelEventHandler::onColliseumTicketsChanged.AddCallback([&] { ++raised; });
    // 8 is cut to 5 before it is kept, so the field and the store hold the same clamped number.
    P::ColliseumTickets(8);
    EXPECT_EQ(P::ColliseumTickets(), 5);
    EXPECT_EQ(store().GetInt("colliseumTickets"), 5);
    EXPECT_EQ(raised, 1);
    // Setting the same number signals again, unlike gold and gems. The signal carries no amount,
    // so listeners have to read the tickets themselves.
    P::ColliseumTickets(5);
    EXPECT_EQ(raised, 2);
    P::ColliseumTickets(-2);
    EXPECT_EQ(P::ColliseumTickets(), 0);
    EXPECT_EQ(store().GetInt("colliseumTickets"), 0);
}

TEST_F(PlayerSave, PlainSettersWriteTheirKeys) {
    P::playerExpPoints(4);
    P::wavesLostConsecutive(2);
    P::vipUser(true);
    // The reward is passed as a whole number but stored as a float, and readers have to ask for
    // that kind.
    P::pendingBankReward(1200);
    P::cardWasDrawed(true);
    P::openOffer(true);
    P::AllowCalendarNotifications(false);
    // This number exceeds the 32-bit range and has more digits than a float can hold, so it is
    // stored as text and parsed when read.
    P::NextTimeSecondOfferChanges(5249016237483647000LL);
    EXPECT_EQ(store().GetInt("playerExpPoints"), 4);
    EXPECT_EQ(store().GetInt("wavesLostConsecutive"), 2);
    EXPECT_EQ(store().GetInt("vipUser"), 1);
    EXPECT_EQ(store().KindOf("bankCheckPendingReward"), engine::PrefKind::Float);
    EXPECT_EQ(store().GetFloat("bankCheckPendingReward"), 1200.0f);
    EXPECT_EQ(store().GetInt("cardWasDrawedKey"), 1);
    EXPECT_EQ(store().GetInt("openedOffer"), 1);
    EXPECT_FALSE(P::AllowCalendarNotifications());
    EXPECT_EQ(store().GetString("nextTimeSecondOfferChanges"), "5249016237483647000");
    EXPECT_EQ(P::NextTimeSecondOfferChanges(), 5249016237483647000LL);
    // wavesLostConsecutive is never read back.
    P::ResetStaticState();
    P::LoadInitial(false);
    EXPECT_EQ(P::wavesLostConsecutive(), 0);
}

// --- derived values ---------------------------------------------------------------------

TEST_F(PlayerSave, MapCompletion) {
    P::LoadInitial(false);
    // Each city is worth four parts, one for owning it and one per star, so the whole map has 156
    // x 4 = 624. City 0 with three stars gives 4 of them, about 0.641 percent.
    EXPECT_NEAR(P::GetKovranCompleted(), 100.0f / 624.0f * 4.0f, 1e-5f);
    EXPECT_NEAR(P::GetKovranCompleted(), 0.641f, 0.001f);
    // With every city owned and at three stars, all 624 parts are reached and the result is 100.
    P::CitiesConquered.fill(true);
    P::CitiesStars.fill(3);
    EXPECT_NEAR(P::GetKovranCompleted(), 100.0f, 1e-3f);
    EXPECT_EQ(P::GetCitiesConqueredCount(), 156);
}

TEST_F(PlayerSave, SmallQueries) {
    P::heroeSelected = {HeroeType::Gladiator, HeroeType::None};
    EXPECT_TRUE(P::CheckHeroSelected(HeroeType::Gladiator));
    EXPECT_FALSE(P::CheckHeroSelected(HeroeType::Vesta));
    // Three entries but one active card: a default card has no effect and a null pointer is
    // skipped, so both are left out of the count.
    P::cardsActivated = {std::make_shared<CardBase>(CardEffect::TowerDamage, CardGrade::Gold),
                         std::make_shared<CardBase>(), nullptr};
    EXPECT_EQ(P::GetActiveCardCount(), 1);
    // The limit itself is allowed: a 3 passes with limit 3, and a single 4 fails the whole list.
    EXPECT_TRUE(P::ValidateList({3, 3, 2}, 3));
    EXPECT_FALSE(P::ValidateList({3, 4}, 3));
    P::SaveUnlockBank();
    EXPECT_EQ(P::GetIfUnlockedBank(), 1);
    P::GeneralTechBase_TowerDamage = 2;
    P::eventTowerDamageBonusLevel(3);
    // The event level is an index into a bonus table, and the entry found there is added to the
    // skill's level.
    EXPECT_EQ(P::UpgradeTowerDamageLevel(), 2 + ConfigPrefsController::eventTowerDamageBonuses[3]);
    P::GeneralTechArmy_HeroHealth = 1;
    P::eventHeroHealthBonusLevel(2);
    // Here the bonus differs from its level: event level 2 adds 3 to the skill level of 1.
    EXPECT_EQ(P::UpgradeHeroHealthLevel(), 1 + 3);
}

TEST_F(PlayerSave, ArenaWinsStopAtTheEventsSpan) {
    EventDefinition event;
    event.eventID = "spring";
    // The target is the end wave minus the start wave, 12 - 10 = 2, so the two bounds are not both
    // counted.
    event.eventStartWave = 10;
    event.eventEndWave = 12;
    P::playTime = 5.0f;
    // With false the call adds a win; with true, as at the end of this test, it clears the count.
    // The wins are stored under the event's ID followed by "_winsAmount".
    P::IncreasePlayerProgressForEvent(event, false);
    P::IncreasePlayerProgressForEvent(event, false);
    EXPECT_FALSE(store().HasPendingChanges());
    // The third win is past the target of 2, so the count stays there.
    P::IncreasePlayerProgressForEvent(event, false);
    EXPECT_EQ(P::GetPlayerProgressForEvent("spring"), 2);
    EXPECT_EQ(store().GetInt("spring_winsAmount"), 2);
    EXPECT_TRUE(P::IsEventCompleted(event));
    P::IncreasePlayerProgressForEvent(event, true);
    EXPECT_EQ(P::GetPlayerProgressForEvent("spring"), 0);
    EXPECT_FALSE(P::IsEventCompleted(event));
}

TEST_F(PlayerSave, Versions) {
    // The question has a side effect: the first call stores the version, so asking again gives
    // false until the version changes.
    P::applicationVersion = "2.4.1";
    EXPECT_TRUE(P::IsANewVersion());
    EXPECT_FALSE(P::IsANewVersion());
    EXPECT_EQ(store().GetString("lastSavedVersion"), "2.4.1");
    P::applicationVersion = "2.5.0";
    EXPECT_TRUE(P::IsANewVersion());

    // The result has exactly three parts. A fourth is dropped, and missing ones are filled with 0,
    // so "3" becomes "3.0.0".
    P::applicationVersion = "3.1.4.159";
    EXPECT_EQ(P::GetCurrentVersion(), "3.1.4");
    P::applicationVersion = "3";
    EXPECT_EQ(P::GetCurrentVersion(), "3.0.0");
    // Stored version numbers take precedence over the application's. The minor number is missing
    // and counts as 0, which gives 1.0.7.
    store().SetInt("lastVersionMajor", 1);
    store().SetInt("lastVersionMicro", 7);
    EXPECT_EQ(P::GetCurrentVersion(), "1.0.7");

    auto changelog = P::GetVersionChangelog("1.0.0");
    ASSERT_NE(changelog, nullptr);
    EXPECT_FALSE(changelog->whatsNewKeys.empty());
    // A version without a changelog gives null, and so does text that is no version number.
    // Callers have to test the pointer before using it.
    EXPECT_EQ(P::GetVersionChangelog("0.0.1"), nullptr);
    EXPECT_EQ(P::GetVersionChangelog("../../etc/passwd"), nullptr);
}

// The balance formulas read the player through SaveReader, not from the store. They see these
// values only once LoadInitial has filled the fields; the wave has no row and reads as its default
// 1.
TEST_F(PlayerSave, BalanceFormulasReadTheLoadedState) {
    store().SetFloat("playerMoney", 1.0f);
    store().SetInt("playerLevel", 9);
    store().SetInt("heroLevel_2", 25);
    P::LoadInitial(false);
    EXPECT_EQ(ConfigPrefsController::SaveReader().playerLevel(), 9);
    EXPECT_EQ(ConfigPrefsController::SaveReader().heroeLvl(2), 25);
    EXPECT_EQ(ConfigPrefsController::SaveReader().playerWave(), 1);
}

TEST_F(PlayerSave, LoadReportsToItsHooks) {
    struct Recorder : PlayerSaveAnalytics {
        // All hooks append to one list, so the test checks their order as well as their values.
        std::vector<std::string> lines;
        void WavesCompleted(int w) override { lines.push_back("waves " + std::to_string(w)); }
        void Hero1(const std::string& h) override { lines.push_back("hero1 " + h); }
        void Hero2(const std::string& h) override { lines.push_back("hero2 " + h); }
        void CitiesConquered(int c) override { lines.push_back("cities " + std::to_string(c)); }
        void Mercenaries(int m) override { lines.push_back("mercenaries " + std::to_string(m)); }
        void VipUser(const std::string& v) override { lines.push_back("vip " + v); }
    };
    auto recorder = std::make_shared<Recorder>();
    PlayerSaveAnalytics::Install(recorder);
    int completes = 0;
    P::onLoadInitialComplete = [&] { ++completes; };
    // Without gold the load would reset the wave to 1, and the first line would not read "waves
    // 14".
    store().SetFloat("playerMoney", 1.0f);
    store().SetInt("playerWave", 14);
    store().SetInt("heroSelected_1", 6);
    // Together with city 0, which the player owns from the start, this makes the two cities
    // reported.
    store().SetInt("citiesConquered_3", 1);
    store().SetInt("mercenary_2", 1);
    store().SetInt("vipUser", 1);

    P::LoadInitial(false);

    // An empty hero slot is reported by the name None and not left out. The VIP flag is passed as
    // the text "True", not as a number.
    EXPECT_THAT(recorder->lines, ::testing::ElementsAre("waves 14", "hero1 None", "hero2 Vesta", "cities 2",
                                                        "mercenaries 1", "vip True"));
    // The completion hook has to run once per load, since whatever waits for it would otherwise
    // start twice or not at all.
    EXPECT_EQ(completes, 1);
}
