/*
 * Keeps the player's progress in static fields and mirrors it in the key-value preference store.
 * LoadInitial fills the fields from the store, repairs rows that are out of range and then has the
 * balance tables built, whose formulas see the fields through SaveModelReader. During play the
 * currency setters write store and field together, while levels, map, cards and switches change in
 * memory first and reach the store through the Save groups. Those groups end in CheckpointSave,
 * which stores play time and flushes. SkillKeys and UnitLines give load, save and reset the same
 * key names, so the three cannot drift apart.
 */
#include "state/PlayerSaveController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelTimeManager.h"
#include "liveops/EventDefinition.h"
#include "progression/CardBase.h"
#include "progression/HeroesSkinsManager.h"
#include "state/BalancePrefsController.h"
#include "state/ChangelogData.h"
#include "state/ConfigPrefsController.h"
#include "state/ConfigSaveReader.h"
#include "state/SaveStoreReader.h"

using engine::PlayerPrefs;
using save_store::ReadFlag;
using save_store::ReadFlagOnly1;
using save_store::ReadFloat;
using save_store::ReadInt;
using save_store::ReadIntClamped;

namespace {

// Builds the key of one array element, so prefix "heroLevel_" with index 3 gives "heroLevel_3".
// Load, save and reset must use the same prefix text, since the store matches keys by their full
// name.
std::string Indexed(std::string_view prefix, int i) { return std::string(prefix) + std::to_string(i); }

// Enums are stored as plain numbers. The caller passes the highest number it accepts, for example
// 1 for the two ammunition types, because the enum itself carries no such limit and an unchecked
// cast could yield a value no switch expects.
template <class E>
E ReadEnum(const std::string& key, E fallback, int maxValue) {
    return static_cast<E>(save_store::ReadIntInRange(key, EnumValue(fallback), 0, maxValue));
}

// Switches are stored as the ints 1 and 0, the form the flag readers look for.
int Flag(bool value) { return value ? 1 : 0; }

// The balance formulas' view of the saved state.
class SaveModelReader final : public ConfigSaveReader {
public:
    using P = PlayerSaveController;
    int playerLevel() const override { return P::playerLevel; }
    int playerWave() const override { return P::playerWave(); }
    // A hero index outside 0 to kHeroes - 1 counts as level 0 instead of reading past the array.
    int heroeLvl(int heroIndex) const override {
        return heroIndex >= 0 && heroIndex < P::kHeroes ? P::heroeLvl[static_cast<size_t>(heroIndex)] : 0;
    }
    std::vector<bool> CitiesConquered() const override {
        return std::vector<bool>(P::CitiesConquered.begin(), P::CitiesConquered.end());
    }
    std::vector<int> CitiesLevel() const override {
        return std::vector<int>(P::CitiesLevel.begin(), P::CitiesLevel.end());
    }
    // Returns a copy of the levels of one unit line. The names differ between the two sides: Sword
    // maps to the melee array and Archer to the ranged one.
    std::vector<int> UnitsTech(UnitType line) const override {
        switch (line) {
            case UnitType::Sword: return {P::UnitsTechMelee.begin(), P::UnitsTechMelee.end()};
            case UnitType::Spear: return {P::UnitsTechSpear.begin(), P::UnitsTechSpear.end()};
            case UnitType::Archer: return {P::UnitsTechRanged.begin(), P::UnitsTechRanged.end()};
            case UnitType::Mounted: return {P::UnitsTechMounted.begin(), P::UnitsTechMounted.end()};
            case UnitType::Siege: return {P::UnitsTechSiege.begin(), P::UnitsTechSiege.end()};
        }
        // Reached only by a value outside the five lines; the caller then gets an empty list, not
        // a list of zeros.
        return {};
    }
    int GeneralTechBase_IncomeColony() const override { return P::GeneralTechBase_IncomeColony; }
    int GeneralTechArmy_MeleeDamage() const override { return P::GeneralTechArmy_MeleeDamage; }
    int GeneralTechArmy_RangedDamage() const override { return P::GeneralTechArmy_RangedDamage; }
    int GeneralTechArmy_SiegeDamage() const override { return P::GeneralTechArmy_SiegeDamage; }
    int GeneralTechArmy_HeroDamage() const override { return P::GeneralTechArmy_HeroDamage; }
    // The two health levels include the event bonus, while the damage levels above are the bare
    // skill levels.
    int UpgradeSiegeHealthLevel() const override { return P::UpgradeSiegeHealthLevel(); }
    int UpgradeHeroHealthLevel() const override { return P::UpgradeHeroHealthLevel(); }
};

// The 19 skill levels with their keys, in the order the general group writes them.
struct SkillKey {
    // Pairs a store key with the address of the static level it belongs to, so one loop can read,
    // write, clear or delete the skills without naming them.
    const char* key;
    int* field;
};
// The pointers lead to static members, so a returned copy of the table stays usable after the
// call. A new skill needs a row here and also an entry in UpdateSkills and in
// CalculateTotalGeneralXP, which list the fields by hand. The array size has to follow as well.
std::array<SkillKey, 19> SkillKeys() {
    using P = PlayerSaveController;
    return {{
        {"generalTowerDamage", &P::GeneralTechBase_TowerDamage},
        {"generalCatapultDamage", &P::GeneralTechBase_CatapultDamage},
        {"generalWallHp", &P::GeneralTechBase_WallHp},
        {"generalArchersDamage", &P::GeneralTechBase_ArchersDamage},
        {"generalArchersRange", &P::GeneralTechBase_ArchersRange},
        {"generalIncomeColony", &P::GeneralTechBase_IncomeColony},
        {"generalIncomeKill", &P::GeneralTechBase_IncomeKill},
        {"generalExperienceKill", &P::GeneralTechBase_ExperienceKill},
        {"generalMeleeDamage", &P::GeneralTechArmy_MeleeDamage},
        {"generalRangedDamage", &P::GeneralTechArmy_RangedDamage},
        {"generalSiegeDamage", &P::GeneralTechArmy_SiegeDamage},
        {"generalSiegeHealth", &P::GeneralTechArmy_SiegeHealth},
        {"generalSpawnCooldown", &P::GeneralTechArmy_SpawnCooldown},
        {"generalHeroHealth", &P::GeneralTechArmy_HeroHealth},
        {"generalHeroDamage", &P::GeneralTechArmy_HeroDamage},
        {"generalMercenaryCost", &P::GeneralTechArmy_MercenaryCost},
        {"generalPowersWarCry", &P::GeneralTechPowers_WarCry},
        {"generalPowersCatapultsShower", &P::GeneralTechPowers_CatapultsShower},
        {"generalPowersArchersShower", &P::GeneralTechPowers_ArchersShower},
    }};
}

// The five unit lines in the order the load repairs them.
struct UnitLine {
    // One unit line: its key prefix, a pointer to its first level and the number of levels.
    // Writing through the pointer changes the controller's own data, not a copy.
    const char* prefix;
    int* values;
    int count;
};
// Counts are taken from the containers themselves, so a longer line is loaded, saved and deleted
// in full without a change here.
std::array<UnitLine, 5> UnitLines() {
    using P = PlayerSaveController;
    return {{
        {"unitsTechSpear_", P::UnitsTechSpear.data(), static_cast<int>(P::UnitsTechSpear.size())},
        {"unitsTechMelee_", P::UnitsTechMelee.data(), static_cast<int>(P::UnitsTechMelee.size())},
        {"unitsTechMounted_", P::UnitsTechMounted.data(), static_cast<int>(P::UnitsTechMounted.size())},
        {"unitsTechRanged_", P::UnitsTechRanged.data(), static_cast<int>(P::UnitsTechRanged.size())},
        {"unitsTechSiege_", P::UnitsTechSiege.data(), static_cast<int>(P::UnitsTechSiege.size())},
    }};
}

// Bonus level into a bonus table: a stored index past the table is clamped.
int BonusAt(const std::array<int, 6>& table, int level) {
    // With six entries, level 9 reads entry 5 and level -1 reads entry 0.
    return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
}
// The range 0 to 5 matches the six entries of the bonus tables, so a level read here is already a
// usable index.
int BonusLevel(const char* key) { return ReadIntClamped(key, 0, 0, 5); }

// The top level of a line priced by `table`, the level one past its last price
// (`offset` is 1 for lines that start at level 1). No bound while the table is
// not built, so a stored level is never cut down by mistake.
int TopLevel(const std::vector<int>& table, int offset) {
    // A table of 10 prices gives top level 10 with offset 0, where level 0 is the unbought state,
    // and 11 with offset 1, where the first price buys level 2.
    return table.empty() ? std::numeric_limits<int>::max() : static_cast<int>(table.size()) + offset;
}

// Before a setter compares with the stored amount, a value that the load had
// to repair goes into the store, so the repair itself raises no signal.
void StoreRepairedInt(const char* key, int value) {
    // The kind is tested as well as the number, because a row of another kind has to be replaced
    // by an int even if it reads as the right amount. A row that is already correct is left alone
    // and causes no pending change.
    if (PlayerPrefs::Store().KindOf(key) != engine::PrefKind::Int || PlayerPrefs::GetInt(key) != value)
        PlayerPrefs::SetInt(key, value);
}

} // namespace

// --- currencies and counters -------------------------------------------------------

void PlayerSaveController::playerMoney(float value) {
    // The old amount comes from the store and not from _playerMoney, because during a load the
    // field does not hold the stored amount yet. A missing row counts as 0 without a message; a
    // row that holds no number also counts as 0 but is logged.
    float stored = 0.0f;
    if (PlayerPrefs::HasKey("playerMoney")) {
        if (auto v = save_store::TryReadFloat("playerMoney")) stored = *v;
        else LogHelper::LogError("reading \"playerMoney\" failed: it holds no number; counted as 0");
    }
    // Raised before the write, with old and new amount. A listener that looks at the store or at
    // the field during this call still finds the old amount.
    TarvelEventHandler::RaiseMoneyChange(stored, value);
    PlayerPrefs::SetFloat("playerMoney", value);
    _playerMoney = value;
}

// Works like the gold setter: the change is announced first, from the stored amount to the new
// one, then store and field take the value. The amount is not limited here; AddGems and the load
// do that before they call.
void PlayerSaveController::playerGems(int value) {
    TarvelEventHandler::RaiseCurrencyChange(ReadInt("playerGems", 0), value);
    PlayerPrefs::SetInt("playerGems", value);
    _playerGems = value;
}

void PlayerSaveController::playerXpPotions(int value) {
    TarvelEventHandler::RaiseXpPotionsChange(ReadInt("playerXpPotions", 0), value);
    PlayerPrefs::SetInt("playerXpPotions", value);
    _playerXpPotions = value;
}

// Tickets are held between 0 and the configured maximum. The inner max keeps the upper bound from
// falling below 0, since std::clamp has undefined behaviour when its bounds are crossed. The
// signal carries no amounts and comes after the write, so listeners that ask for the tickets get
// the new number.
void PlayerSaveController::ColliseumTickets(int value) {
    _colliseumTickets = std::clamp(value, 0, std::max(0, ConfigPrefsController::ColliseumEventsMaxTickets));
    PlayerPrefs::SetInt("colliseumTickets", _colliseumTickets);
    TarvelEventHandler::onColliseumTicketsChanged.Dispatch();
}

// Skill points have no change signal; a display that shows them has to ask for the number.
void PlayerSaveController::playerExpPoints(int value) {
    PlayerPrefs::SetInt("playerExpPoints", value);
    _playerExpPoints = value;
}

namespace {
// Adds a change to a balance and holds the result between 0 and INT32_MAX. 100 with a change of
// -250 gives 0, and 2147483000 plus 1000 gives 2147483647. The change is first cut to twice the
// int range, so the 64-bit sum cannot overflow, yet it is still large enough to move a balance
// from one end of the range to the other.
int HeldBalance(int64_t current, int64_t delta) {
    const int64_t sum = current + std::clamp<int64_t>(delta, -int64_t{INT32_MAX} * 2, int64_t{INT32_MAX} * 2);
    return static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}
} // namespace

// The Add methods start from the cached balance, so they need a finished load, and they finish in
// the ordinary setter, which raises the signal and writes the store.
void PlayerSaveController::AddGems(int64_t delta) { playerGems(HeldBalance(_playerGems, delta)); }
void PlayerSaveController::AddXpPotions(int64_t delta) { playerXpPotions(HeldBalance(_playerXpPotions, delta)); }
void PlayerSaveController::AddExpPoints(int64_t delta) { playerExpPoints(HeldBalance(_playerExpPoints, delta)); }
// Adds in double so that a large balance does not lose a small change before the limit is applied.
// A NaN change counts as no change, and a NaN sum, such as infinity plus minus infinity, becomes
// 0. The test is needed because std::clamp passes NaN through. An infinite gain ends at kMaxMoney.
void PlayerSaveController::AddMoney(double delta) {
    double sum = static_cast<double>(_playerMoney) + (std::isnan(delta) ? 0.0 : delta);
    playerMoney(static_cast<float>(std::clamp(std::isnan(sum) ? 0.0 : sum, 0.0, static_cast<double>(kMaxMoney))));
}

// Takes the number as given. The limit of 1 to kMaxWave is applied by LoadInitial, so a wave
// counted up during play is only held to it at the next load.
void PlayerSaveController::playerWave(int value) {
    PlayerPrefs::SetInt("playerWave", value);
    _playerWave = value;
}

void PlayerSaveController::wavesLostConsecutive(int value) {
    PlayerPrefs::SetInt("wavesLostConsecutive", value);
    _wavesLostConsecutive = value;
}

void PlayerSaveController::vipUser(bool value) {
    PlayerPrefs::SetInt("vipUser", Flag(value));
    _vipUser = value;
}

// The row is a float although the amount is an int, so code that reads this key has to read a
// float.
void PlayerSaveController::pendingBankReward(int value) {
    PlayerPrefs::SetFloat("bankCheckPendingReward", static_cast<float>(value));
    _pendingBankReward = value;
}

void PlayerSaveController::cardWasDrawed(bool value) {
    PlayerPrefs::SetInt("cardWasDrawedKey", Flag(value));
    _cardWasDrawed = value;
}

// The Direct setters change store and field like the ordinary ones but raise no signal, so
// displays and listeners are not told of the new amount.
void PlayerSaveController::playerMoneyDirect(float value) {
    PlayerPrefs::SetFloat("playerMoney", value);
    _playerMoney = value;
}

void PlayerSaveController::playerGemsDirect(int value) {
    PlayerPrefs::SetInt("playerGems", value);
    _playerGems = value;
}

void PlayerSaveController::playerXpPotionsDirect(int value) {
    PlayerPrefs::SetInt("playerXpPotions", value);
    _playerXpPotions = value;
}

// Besides the missing signal, this one skips the limit to the configured maximum; the next
// LoadInitial applies it through the ordinary setter.
void PlayerSaveController::ColliseumTicketsDirect(int value) {
    PlayerPrefs::SetInt("colliseumTickets", value);
    _colliseumTickets = value;
}

// Copies the skill levels into two lists, 16 base and army levels and 3 powers. Being copies, they
// show a changed level only after the next call. Code that uses a position in the list depends on
// this order, so a new level belongs at the end.
void PlayerSaveController::UpdateSkills() {
    generalTechBaseArmyList = {GeneralTechBase_TowerDamage,   GeneralTechBase_CatapultDamage,
                               GeneralTechBase_WallHp,        GeneralTechBase_ArchersDamage,
                               GeneralTechBase_ArchersRange,  GeneralTechBase_IncomeColony,
                               GeneralTechBase_IncomeKill,    GeneralTechBase_ExperienceKill,
                               GeneralTechArmy_MeleeDamage,   GeneralTechArmy_RangedDamage,
                               GeneralTechArmy_SiegeDamage,   GeneralTechArmy_SiegeHealth,
                               GeneralTechArmy_SpawnCooldown, GeneralTechArmy_HeroHealth,
                               GeneralTechArmy_HeroDamage,    GeneralTechArmy_MercenaryCost};
    generalTechPowersList = {GeneralTechPowers_WarCry, GeneralTechPowers_CatapultsShower,
                             GeneralTechPowers_ArchersShower};
}

// --- values kept only in the store ----------------------------------------------------

bool PlayerSaveController::openOffer() { return ReadFlagOnly1("openedOffer", false); }
// The accessors in this group keep no field: a read goes to the store and a write changes the
// store at once. The write alone does not flush; it reaches the disk with the next Save or
// CheckpointSave.
void PlayerSaveController::openOffer(bool value) { PlayerPrefs::SetInt("openedOffer", Flag(value)); }
// A missing row means allowed, so notifications stay on until the player turns them off.
bool PlayerSaveController::AllowCalendarNotifications() { return ReadFlagOnly1("allowCalendarNotifications", true); }
void PlayerSaveController::AllowCalendarNotifications(bool value) {
    PlayerPrefs::SetInt("allowCalendarNotifications", Flag(value));
}
bool PlayerSaveController::isXpPotionRewardGranted() { return ReadFlagOnly1("xpPotionRewardGranted", false); }
void PlayerSaveController::isXpPotionRewardGranted(bool value) {
    PlayerPrefs::SetInt("xpPotionRewardGranted", Flag(value));
}
bool PlayerSaveController::ForcedLegacyTimeRetriever() { return ReadFlagOnly1("useLegacyTimeRetriever", false); }
void PlayerSaveController::ForcedLegacyTimeRetriever(bool value) {
    PlayerPrefs::SetInt("useLegacyTimeRetriever", Flag(value));
}
// A missing row reads as true, so the first sign-in is still ahead until false has been written.
bool PlayerSaveController::firstTimeSignIn() { return ReadFlagOnly1(kFirstTimeSignInKey, true); }
void PlayerSaveController::firstTimeSignIn(bool value) { PlayerPrefs::SetInt(kFirstTimeSignInKey, Flag(value)); }
int PlayerSaveController::rateReminder() { return ReadInt("rateReminder", 0); }
void PlayerSaveController::rateReminder(int value) { PlayerPrefs::SetInt("rateReminder", value); }
int PlayerSaveController::currentDayInMonth() { return ReadInt("currentDayInMonthKey", 1); }
void PlayerSaveController::currentDayInMonth(int value) { PlayerPrefs::SetInt("currentDayInMonthKey", value); }
int PlayerSaveController::indexPurchased() { return ReadInt("iapIndex", 0); }
void PlayerSaveController::indexPurchased(int value) { PlayerPrefs::SetInt("iapIndex", value); }
int PlayerSaveController::offerRatio() { return ReadInt("currentOfferRatio", 0); }
void PlayerSaveController::offerRatio(int value) { PlayerPrefs::SetInt("currentOfferRatio", value); }
int PlayerSaveController::offerWave() { return ReadInt("currentOfferWave", 0); }
void PlayerSaveController::offerWave(int value) { PlayerPrefs::SetInt("currentOfferWave", value); }
// The default -1 keeps "no offer chosen" apart from an offer with id 0.
int PlayerSaveController::SecondOfferId() { return ReadInt("secondOfferId", -1); }
void PlayerSaveController::SecondOfferId(int value) { PlayerPrefs::SetInt("secondOfferId", value); }

int64_t PlayerSaveController::NextTimeSecondOfferChanges() {
    // The packed date has 64 bits and the int rows are too narrow for it, so it is kept as decimal
    // text and parsed here.
    const std::string text = save_store::ReadString("nextTimeSecondOfferChanges", "");
    // all_of is true for a text without characters, so a missing row and one made of spaces or
    // tabs both give 0 without a warning.
    bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
    if (blank) return 0;
    if (auto v = engine::Numbers::ParseInt64(text)) return *v;
    // Text that is present but no number also gives 0, the minimum date, and is logged because it
    // points to a damaged row.
    LogHelper::LogWarning("\"nextTimeSecondOfferChanges\" holds \"" + text + "\", no date; the minimum date is used");
    return 0;
}
void PlayerSaveController::NextTimeSecondOfferChanges(int64_t packedDate) {
    PlayerPrefs::SetString("nextTimeSecondOfferChanges", engine::Numbers::Int(packedDate));
}

bool PlayerSaveController::NewOffersToSee() { return ReadFlagOnly1("new_offers_to_see", false); }
void PlayerSaveController::NewOffersToSee(bool value) { PlayerPrefs::SetInt("new_offers_to_see", Flag(value)); }
int PlayerSaveController::FixedOfferToShow() { return ReadInt("greatestOfferPackPurchased", 0); }
void PlayerSaveController::FixedOfferToShow(int value) { PlayerPrefs::SetInt("greatestOfferPackPurchased", value); }
// The setters of the bonus levels store the number unchanged; the limit of 0 to 5 is applied on
// reading. A stored 8 therefore reads back as 5 while the row still says 8.
int PlayerSaveController::eventTowerDamageBonusLevel() { return BonusLevel("towerDamageBonus"); }
void PlayerSaveController::eventTowerDamageBonusLevel(int value) { PlayerPrefs::SetInt("towerDamageBonus", value); }
int PlayerSaveController::eventCatapultDamageBonusLevel() { return BonusLevel("catapultDamageBonus"); }
void PlayerSaveController::eventCatapultDamageBonusLevel(int value) {
    PlayerPrefs::SetInt("catapultDamageBonus", value);
}
int PlayerSaveController::eventCatapultShowerBonusLevel() { return BonusLevel("catapultSupportBonus"); }
void PlayerSaveController::eventCatapultShowerBonusLevel(int value) {
    PlayerPrefs::SetInt("catapultSupportBonus", value);
}
int PlayerSaveController::eventWallBonusLevel() { return BonusLevel("wallHealthBonus"); }
void PlayerSaveController::eventWallBonusLevel(int value) { PlayerPrefs::SetInt("wallHealthBonus", value); }
int PlayerSaveController::eventHeroHealthBonusLevel() { return BonusLevel("heroHealthBonus"); }
void PlayerSaveController::eventHeroHealthBonusLevel(int value) { PlayerPrefs::SetInt("heroHealthBonus", value); }
int PlayerSaveController::eventSiegeHealthBonusLevel() { return BonusLevel("siegeHealthBonus"); }
void PlayerSaveController::eventSiegeHealthBonusLevel(int value) { PlayerPrefs::SetInt("siegeHealthBonus", value); }

// --- reads and derived values -----------------------------------------------------------

int PlayerSaveController::UpgradeTowerDamageLevel() {
    // The bonus level is an index and not the amount added: with skill level 4 and bonus level 2
    // the result is 4 plus entry 2 of the bonus table. The other Upgrade methods work the same way
    // with their own skill, table and key. The row is read on each call, so a changed bonus takes
    // effect at once.
    return GeneralTechBase_TowerDamage +
           BonusAt(ConfigPrefsController::eventTowerDamageBonuses, eventTowerDamageBonusLevel());
}
int PlayerSaveController::UpgradeCatapultDamageLevel() {
    return GeneralTechBase_CatapultDamage +
           BonusAt(ConfigPrefsController::eventCatapultDamageBonuses, eventCatapultDamageBonusLevel());
}
int PlayerSaveController::UpgradeCatapultShowerLevel() {
    return GeneralTechPowers_CatapultsShower +
           BonusAt(ConfigPrefsController::eventCatapultShowerBonuses, eventCatapultShowerBonusLevel());
}
int PlayerSaveController::UpgradeHeroHealthLevel() {
    return GeneralTechArmy_HeroHealth +
           BonusAt(ConfigPrefsController::eventHeroHealthBonuses, eventHeroHealthBonusLevel());
}
int PlayerSaveController::UpgradeWallHealthLevel() {
    return GeneralTechBase_WallHp + BonusAt(ConfigPrefsController::eventWallHealthBonuses, eventWallBonusLevel());
}
int PlayerSaveController::UpgradeSiegeHealthLevel() {
    return GeneralTechArmy_SiegeHealth +
           BonusAt(ConfigPrefsController::eventSiegeHealthBonuses, eventSiegeHealthBonusLevel());
}

// City 0 is the home city and counts even before a load has set its flag, so the result is at
// least 1.
int PlayerSaveController::GetCitiesConqueredCount() {
    int count = 0;
    for (int i = 0; i < kCities; ++i)
        if (i == 0 || CitiesConquered[static_cast<size_t>(i)]) ++count;
    return count;
}

// Progress over the map in percent. A conquered city gives one share plus one for each of its
// stars, and stars on a city that is not conquered count for nothing.
float PlayerSaveController::GetKovranCompleted() {
    const float n = static_cast<float>(kCities);
    // A city has four shares, one for the conquest and three for stars, so a share is 100 / (4n).
    // With 10 cities a share is 2.5 percent, a city with one star adds 5, and ten cities with
    // three stars make 100, apart from float rounding.
    const float a = 100.0f / (n + 3.0f * n);
    float total = 0.0f;
    for (int i = 0; i < kCities; ++i) {
        const auto k = static_cast<size_t>(i);
        if (i == 0 || CitiesConquered[k]) total += a * static_cast<float>(1 + CitiesStars[k]);
    }
    return total;
}

// Either of the two slots will do. Asking for None tells whether a slot is empty.
bool PlayerSaveController::CheckHeroSelected(HeroeType hero) {
    return heroeSelected[0] == hero || heroeSelected[1] == hero;
}

// Slots without a card and cards without an effect are both left out.
int PlayerSaveController::GetActiveCardCount() {
    int count = 0;
    for (const auto& card : cardsActivated)
        if (card && card->effect != CardEffect::None) ++count;
    return count;
}

// True when at least one entry lies below the reference: {3, 5} against 4 is true, {4, 5} is
// false. An empty list gives false.
bool PlayerSaveController::ValidateList(const std::vector<int>& list, int reference) {
    return std::any_of(list.begin(), list.end(), [reference](int v) { return v < reference; });
}

// dataIndex picks the half of the pair: 0 reads the unit type, with 0 for an unused slot, and 1
// reads the unit index, with -1 for an unused slot. Another dataIndex gives -1 without touching
// the store. SaveAttackFormation writes the same keys.
int PlayerSaveController::LoadAttackFormation(int dataIndex, int arrayIndex) {
    if (dataIndex == 0) return ReadInt(Indexed("attackFormation_Type_", arrayIndex), 0);
    if (dataIndex == 1) return ReadInt(Indexed("attackFormation_Index_", arrayIndex), -1);
    return -1;
}

// Each event has its own row, named by its id followed by the common suffix. An event that was
// never played counts 0 wins.
int PlayerSaveController::GetPlayerProgressForEvent(const std::string& eventID) {
    return ReadInt(eventID + EventsWinsKey, 0);
}

// Counts one more win, or starts over at 0 when reset is set. The count stops at the number of
// waves: with 5 waves, 4 becomes 5 and 5 stays 5. A number already past the end, for instance
// after an event got shorter, is left as it is.
void PlayerSaveController::IncreasePlayerProgressForEvent(const EventDefinition& eventDefinition, bool reset) {
    const std::string key = eventDefinition.eventID + EventsWinsKey;
    const int wins = ReadInt(key, 0);
    const int span = eventDefinition.WavesCount();
    PlayerPrefs::SetInt(key, reset ? 0 : (wins < span ? wins + 1 : wins));
    // Flushed at once so that the win is on disk before the checkpoint deals with timers and play
    // time.
    PlayerPrefs::Save();
    CheckpointSave();
}

// Compares with at-least, not equality, so an event whose wave count shrank below the stored wins
// is still completed. An event without waves is completed from the start.
bool PlayerSaveController::IsEventCompleted(const EventDefinition& eventDefinition) {
    return GetPlayerProgressForEvent(eventDefinition.eventID) >= eventDefinition.WavesCount();
}

void PlayerSaveController::SaveUnlockBank() { PlayerPrefs::SetInt(unlockBankKey, 1); }
int PlayerSaveController::GetIfUnlockedBank() { return ReadInt(unlockBankKey, 0); }

std::string PlayerSaveController::GetCurrentVersion() {
    // Stored version rows win over the running version. The major row decides; a missing minor or
    // micro row then reads as 0.
    if (PlayerPrefs::HasKey("lastVersionMajor")) {
        return std::to_string(ReadInt("lastVersionMajor", 0)) + "." + std::to_string(ReadInt("lastVersionMinor", 0)) +
               "." + std::to_string(ReadInt("lastVersionMicro", 0));
    }
    // The first three dot-separated parts; a short version text gets "0" parts.
    std::vector<std::string> parts;
    std::string current;
    for (char c : applicationVersion) {
        if (c == '.') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part has no dot behind it, so the loop leaves it in current and it has to be added
    // here.
    parts.push_back(current);
    while (parts.size() < 3) parts.push_back("0");
    return parts[0] + "." + parts[1] + "." + parts[2];
}

std::shared_ptr<const ChangelogData> PlayerSaveController::GetVersionChangelog(const std::string& version) {
    return ChangelogData::Load(ChangelogData::PathFor(version));
}

// Asking has an effect: a differing version is stored as seen, so the next call with the same
// version answers false. Call it once per start and keep the answer if several places need it.
bool PlayerSaveController::IsANewVersion() {
    if (save_store::ReadString("lastSavedVersion", "") == applicationVersion) return false;
    PlayerPrefs::SetString("lastSavedVersion", applicationVersion);
    return true;
}

void PlayerSaveController::ResetSkinsForHero(const std::string& heroName) {
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    if (!skins) {
        // No skin service (no running engine): only the stored selection can be reset.
        HeroesSkinsManager::StoreBaseSkinSelection(heroName);
        return;
    }
    // Takes back the unlocked skins of one hero by deleting their unlock rows. The selection is
    // reset afterwards, so it does not stay on a skin whose row is gone.
    for (const auto& skin : skins->GetUnlockedSkins(heroName)) {
        // A skin with "Base" anywhere in its key stays unlocked, because it is the one the hero
        // falls back to.
        if (skin->SkinKey.find("Base") != std::string::npos) continue;
        const std::string key = skin->SkinKey + HeroesSkinsManager::kUnlockedSuffix;
        if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
    }
    skins->ResetSelectedSkinForHero(heroName);
}

// --- load -------------------------------------------------------------------------------

void PlayerSaveController::InstallConfigReader() {
    // The reader has no data of its own and looks at the static fields on each call. Installing it
    // before the fields are filled is therefore fine, and later changes to the levels show without
    // installing it again.
    ConfigPrefsController::SetSaveReader(std::make_shared<SaveModelReader>());
}

// Fills the static fields from the store. The order matters: a wanted reset comes before the first
// read, the gold row is repaired before it goes through its setter, and the player level is read
// before the card flag that depends on it. Price limits come from the balance tables as they stand
// on entry, and a table still empty at that point sets no limit.
void PlayerSaveController::LoadInitial(bool shouldReset) {
    InstallConfigReader();
    // Deletes the stored rows first, so the reads below find nothing and give the defaults. With
    // false, the older capitalised tutorial rows stay.
    if (shouldReset) ResetStats(false);

    // Tutorial progress and the speed, sound and music switches; a missing row
    // reads as a fresh player's default.
    for (int i = 0; i < kTutorialSteps; ++i)
        tutorialSteps[static_cast<size_t>(i)] = ReadFlag(Indexed("tutorialStep_", i), false);
    tutorialSpecialArmy = ReadFlag("tutorialSpecialArmy", false);
    tutorialSpecialElephants = ReadFlag("tutorialSpecialElephants", false);
    isFastForward = ReadFlag("isSpeedFast", false);
    isSfx = ReadFlag("isSfx", true);
    isMusic = ReadFlag("isMusic", true);

    // The wave is held from 1 to kMaxWave (a wave number past it is damage, and the
    // waves after it would count past the int range).
    playerWave(ReadIntClamped("playerWave", 1, 1, kMaxWave));

    // Only a store without the gold row at all is a new player, who starts at
    // wave 1: a row that does not read (another program wrote it) keeps the wave
    // and reads as the default. A stored amount that is no number at all (NaN, infinite) is
    // as broken as a negative one and gets the same replacement.
    if (!PlayerPrefs::HasRow("playerMoney")) {
        // Creates the gold row, so the next load no longer takes this store for a new player.
        playerMoney(0.0f);
        playerWave(1);
    } else {
        const float gold = ReadFloat("playerMoney", 0.0f);
        if (!std::isfinite(gold) || gold < 0.0f) {
            // The level is read from the store here because the playerLevel field is filled only
            // further down. Level 7 gives 14000 gold.
            const int level = ReadIntClamped("playerLevel", 1, 1, std::numeric_limits<int>::max());
            LogHelper::LogWarning("stored gold " + engine::Numbers::Float(gold) + " replaced by level x 2000");
            playerMoney(static_cast<float>(level) * 2000.0f);
        }
    }

    // The analytics hear the waves completed (none at wave 1); the videos counter
    // is created once so that later reads find a number.
    PlayerSaveAnalytics::Get().WavesCompleted(playerWave() == 1 ? 0 : playerWave());
    if (!PlayerPrefs::HasKey("videosSeen")) PlayerPrefs::SetInt("videosSeen", 0);

    // Currencies through their setters; the amounts equal the stored ones, so
    // no gained or spent signal is raised.
    vipUser(ReadInt("vipUser", 0) == 1);
    const int maxInt = std::numeric_limits<int>::max();
    // A stored -5 reads as 0 here. StoreRepairedInt writes that 0 first, so the setter compares 0
    // with 0; without it the repair would look like a gain of 5 gems.
    const int gems = ReadIntClamped("playerGems", 0, 0, maxInt);
    StoreRepairedInt("playerGems", gems);
    playerGems(gems);
    // Needs no limits at the read, since the setter holds the number to the valid range.
    ColliseumTickets(ReadInt("colliseumTickets", 0));
    const int potions = ReadIntClamped("playerXpPotions", 0, 0, maxInt);
    StoreRepairedInt("playerXpPotions", potions);
    playerXpPotions(potions);
    playerExpPoints(ReadIntClamped("playerExpPoints", 0, 0, maxInt));
    // By now an unusable amount has been replaced in the store, so this second read brings the
    // final gold into the field.
    playerMoney(ReadFloat("playerMoney", 0.0f));

    // Experience stays 50 unless the store holds a usable amount; a broken row is
    // logged rather than taken.
    playerLevel = ReadIntClamped("playerLevel", 1, 1, maxInt);
    // Set before the row is examined, so the branches that only log keep it.
    playerExp = 50.0f;
    if (PlayerPrefs::HasKey("playerExp")) {
        auto exp = save_store::TryReadFloat("playerExp");
        if (!exp) {
            LogHelper::LogError("reading \"playerExp\" failed: it holds no number; experience stays 50");
        } else if (!std::isfinite(*exp)) {
            LogHelper::LogWarning("stored experience is no finite number; experience stays 50");
        } else if (*exp < 0.0f) {
            LogHelper::LogWarning("negative stored experience repaired to 0");
            playerExp = 0.0f;
        } else {
            playerExp = *exp;
        }
    }
    // A store without the row falls back on the level: a player above level 1 counts as having
    // drawn the card already.
    cardWasDrawed(PlayerPrefs::HasKey("cardWasDrawedKey") ? ReadInt("cardWasDrawedKey", 0) == 1 : playerLevel > 1);

    // Defences and heroes. Levels that index a price table are held to it
    // (the level one past the last price is the top level).
    WallLvl = ReadIntClamped("wallLvl", 0, 0, TopLevel(BalancePrefsController::price_Walls, 0));
    // The bank starts at -1, one below its first level, and its level is an index into bankPrice.
    // With 5 prices the range is -1 to 4.
    BankLvl = ReadIntClamped("bankLvl", -1, -1, static_cast<int>(ConfigPrefsController::bankPrice.size()) - 1);
    ArchersLvl = ReadIntClamped("archersLvl", 0, 0, TopLevel(BalancePrefsController::price_Archers, 0));
    // The accepted numbers run to kHeroes itself, one more than the highest index into heroeLvl,
    // so a selected hero's number must not be used as that index without care.
    for (int i = 0; i < 2; ++i)
        heroeSelected[static_cast<size_t>(i)] = ReadEnum(Indexed("heroSelected_", i), HeroeType::None, kHeroes);
    PlayerSaveAnalytics::Get().Hero1(std::string(EnumName(heroeSelected[0])));
    PlayerSaveAnalytics::Get().Hero2(std::string(EnumName(heroeSelected[1])));

    // Hero levels, ammunition types, the unit and skill lines; the skills' bonuses
    // are worked out from the levels just read.
    for (int i = 0; i < kHeroes; ++i)
        heroeLvl[static_cast<size_t>(i)] = ReadIntClamped(Indexed("heroLevel_", i), 0, 0, maxInt);
    for (int i = 0; i < kTowerSlots; ++i)
        TowerAmmo[static_cast<size_t>(i)] = ReadEnum(Indexed("towerAmmo_", i), TowerAmmoType::Big, 1);
    TowerLvl = ReadIntClamped("towerLvl", 1, 1, TopLevel(BalancePrefsController::price_Towers, 1));
    TowerAmmoSmallLvl =
        ReadIntClamped("towerAmmoSmallLvl", 1, 1, TopLevel(BalancePrefsController::price_TowerAmmoSmall, 1));
    TowerAmmoBigLvl = ReadIntClamped("towerAmmoBigLvl", 1, 1, TopLevel(BalancePrefsController::price_TowerAmmoBig, 1));
    for (int i = 0; i < kCatapultSlots; ++i)
        CatapultAmmo[static_cast<size_t>(i)] = ReadEnum(Indexed("catapultAmmo_", i), CatapultAmmoType::Big, 1);
    CatapultLvl = ReadIntClamped("catapultLvl", 1, 1, TopLevel(BalancePrefsController::price_Catapults, 1));
    CatapultAmmoSmallLvl =
        ReadIntClamped("catapultAmmoSmallLvl", 1, 1, TopLevel(BalancePrefsController::price_CatapultAmmoSmall, 1));
    CatapultAmmoBigLvl =
        ReadIntClamped("catapultAmmoBigLvl", 1, 1, TopLevel(BalancePrefsController::price_CatapultAmmoBig, 1));
    // Unit and skill levels have no upper limit at this point. Negative ones become 0, and the
    // last unit of each line is corrected after this.
    for (const UnitLine& line : UnitLines())
        for (int i = 0; i < line.count; ++i) line.values[i] = ReadIntClamped(Indexed(line.prefix, i), 0, 0, maxInt);
    for (const SkillKey& skill : SkillKeys()) *skill.field = ReadIntClamped(skill.key, 0, 0, maxInt);
    UpdateSkills();

    // Only the last unit of a line can hold a stray level 4.
    bool repaired = false;
    for (const UnitLine& line : UnitLines()) {
        // A reference into the live array, so the correction to 3 changes the level itself and not
        // a copy.
        int& last = line.values[line.count - 1];
        if (last >= 4) {
            last = 3;
            repaired = true;
        }
    }
    // SaveUnitsTech writes the five lines and flushes, so it runs once after the loop and not per
    // corrected line. A clean store is not written at all.
    if (repaired) SaveUnitsTech();

    // The map: the home city counts as conquered with three stars whatever the
    // store says.
    for (int i = 0; i < kCities; ++i) {
        const auto k = static_cast<size_t>(i);
        CitiesConquered[k] = ReadFlag(Indexed("citiesConquered_", i), false);
        CitiesLevel[k] = ReadIntClamped(Indexed("citiesLevel_", i), 0, 0, 4);
    }
    // Set after the loop, which has just overwritten the entry with the stored flag.
    CitiesConquered[0] = true;
    PlayerSaveAnalytics::Get().CitiesConquered(GetCitiesConqueredCount());
    for (int i = 0; i < kCities; ++i)
        CitiesStars[static_cast<size_t>(i)] = ReadIntClamped(Indexed("citiesStars_", i), 0, 0, 3);
    CitiesStars[0] = 3;

    // Mercenaries are reported only when the player has hired some.
    int mercenaries = 0;
    for (int i = 0; i < kMercenaries; ++i) {
        UnitsTechMercenary[static_cast<size_t>(i)] = ReadFlag(Indexed("mercenary_", i), false);
        if (UnitsTechMercenary[static_cast<size_t>(i)]) ++mercenaries;
    }
    if (mercenaries > 0) PlayerSaveAnalytics::Get().Mercenaries(mercenaries);

    // Cards, at most kMaxStoredCards so that a damaged count cannot run away.
    cardEffectArray.clear();
    cardGradeArray.clear();
    const int cards = ReadIntClamped("playerCards", 0, 0, kMaxStoredCards);
    for (int i = 0; i < cards; ++i) {
        // A damaged row still adds its fallback entry. Skipping it would shift the later effects
        // against their grades, and SaveJustCards pairs the two lists by position.
        cardEffectArray.push_back(ReadEnum(Indexed("playerCardsEffect_", i), CardEffect::None, 10));
        cardGradeArray.push_back(ReadEnum(Indexed("playerCardsGrade_", i), CardGrade::Bronze, 2));
    }

    // The balance tables are built from the levels just read, and only then does
    // whatever waits on the loaded save run.
    BalancePrefsController::Initialize();
    // The callback is optional; when set, it finds the fields and the balance tables ready.
    if (onLoadInitialComplete) onLoadInitialComplete();
    PlayerSaveAnalytics::Get().VipUser(vipUser() ? "True" : "False");
}

// --- reset --------------------------------------------------------------------------------

void PlayerSaveController::ResetStats(bool isReset) {
    // The reset works on store rows only. The static fields keep the running game's values until
    // LoadInitial reads again, and a Save group called in between would write them back. The
    // deletions are not flushed here.
    auto del = [](const std::string& key) { PlayerPrefs::DeleteKey(key); };
    // These rows start with a capital T and are different keys from the "tutorialStep_" rows,
    // which are deleted further down in either case.
    if (isReset) {
        for (int i = 0; i <= 33; ++i) {
            del(Indexed("TutorialStep_", i));
            del(Indexed("Reset_TutorialStep_", i));
        }
    }
    // Must name the heroes that have skins; one missing from this list keeps its unlocked skins
    // through a reset.
    for (const char* hero :
         {"Arcani", "Vesta", "BarbarianCommander", "Gladiator", "Gladiatrix", "Ripper", "DravikanCommander"})
        ResetSkinsForHero(hero);

    for (const char* key :
         {"ColliseumUnlocked", "nextTimeSecondOfferChanges", "new_offers_to_see", "secondOfferId",
          "greatestOfferPackPurchased", "waves_offer", "currentEvent", "catapultSupportBonus", "catapultDamageBonus",
          "towerDamageBonus", "wallHealthBonus", "heroHealthBonus", "siegeHealthBonus", "ChallengeInvertInput",
          "ChallengeTutorialDone", "currentOfferWave", "currentOfferRatio", "offerTimeLeft", "lastOffer",
          "offerIndex", "iapIndex", "offerWave", "rateReminder", "videosSeen", "selectedLanguage",
          "showInterstitial", "legacyUser", "lastVersionMajor", "lastVersionMinor", "lastVersionMicro",
          "playerMoney", "playerGems", "colliseumTickets", "ColliseumTimer", "playerXpPotions", "playerWave",
          "playerExpPoints", "playerVictories", "playerVictoriesMap", "bankLvl", "ratedGame", "isSfx", "isMusic",
          "playerLevel", "playerExp", "wallLvl", "archersLvl", "heroSelected_0", "heroSelected_1"})
        del(key);

    for (int i = 0; i < kHeroes; ++i) del(Indexed("heroLevel_", i));
    for (int i = 0; i < kTowerSlots; ++i) del(Indexed("towerAmmo_", i));
    for (const char* key : {"towerLvl", "towerAmmoSmallLvl", "towerAmmoBigLvl"}) del(key);
    for (int i = 0; i < kCatapultSlots; ++i) del(Indexed("catapultAmmo_", i));
    for (const char* key : {"catapultLvl", "catapultAmmoSmallLvl", "catapultAmmoBigLvl"}) del(key);
    // Uses the same tables as load and save, so a skill or unit added there is also deleted here.
    for (const SkillKey& skill : SkillKeys()) del(skill.key);
    for (const UnitLine& line : UnitLines())
        for (int i = 0; i < line.count; ++i) del(Indexed(line.prefix, i));
    for (int i = 0; i < kCities; ++i) {
        del(Indexed("citiesConquered_", i));
        del(Indexed("citiesLevel_", i));
    }
    for (int i = 0; i < kCities; ++i) del(Indexed("citiesStars_", i));
    for (int i = 0; i < kMercenaries; ++i) del(Indexed("mercenary_", i));

    // The count has to be read before its row is deleted below. With 3 cards stored, the effect
    // and grade rows 0 to 2 go; reading the count later would give 0 and leave them behind.
    const int cards = ReadIntClamped("playerCards", 0, 0, kMaxStoredCards);
    for (int i = 0; i < cards; ++i) {
        del(Indexed("playerCardsEffect_", i));
        del(Indexed("playerCardsGrade_", i));
    }
    for (const char* key : {"playerCards", "tutorialSpecialArmy", "tutorialSpecialElephants", "isSpeedFast"}) del(key);
    for (int i = 0; i < kTutorialSteps; ++i) del(Indexed("tutorialStep_", i));
    for (int i = 0; i < 4; ++i) del(Indexed("tutorial_hero_", i));
    for (int i = 0; i < kMercenaries; ++i) del(Indexed("tutorial_mercenary_", i));
    del("tutorialDefendMode");
    del("tutorialBank");

    for (int i = 0; i < kFormationSlots; ++i) {
        del(Indexed("attackFormation_Type_", i));
        del(Indexed("attackFormation_Index_", i));
    }

    for (const char* key :
         {"bankCheckTimeStamp", "bankCheckLevel", "bankCheckColoniesIncome", "bankCheckPendingReward",
          "bankNotification", "cardWasDrawedKey"})
        del(key);
    del(ConfigPrefsController::pandemoniumCounterKey);
    del(ConfigPrefsController::pandemoniumRepeatedKey);
    for (const char* key :
         {"xpPotionRewardGranted", "DailyRewardTimer", "DailyRewardTimerTimeout", "MissionsTimer", "ConceededSeals",
          "SealConceded", "CycleTotalDays", "ChestClaimeable", "ChestEventsCurrentCycle", "CurrentChestClaimed",
          "PendingClaimChestFaction", "tutorialGoToEgypt", "hasSeenUnlockEgyptPopup", "unlockBankKey",
          "currentDayInMonthKey"})
        del(key);
}

// --- static state -----------------------------------------------------------------------

void PlayerSaveController::ResetStaticState() {
    // Puts the memory back to its state before any load and leaves the store alone. The backing
    // fields are assigned directly, because the setters would write zeros to the store and raise
    // signals. These zeros are not a new player's values: level 1, sound on and bank level -1 come
    // only from LoadInitial.
    _playerMoney = 0.0f;
    _playerGems = _playerXpPotions = _colliseumTickets = _playerExpPoints = _playerWave = 0;
    _wavesLostConsecutive = _pendingBankReward = 0;
    _vipUser = _cardWasDrawed = false;
    playerLevel = 0;
    playerExp = playTime = 0.0f;
    WallLvl = BankLvl = ArchersLvl = TowerLvl = TowerAmmoSmallLvl = TowerAmmoBigLvl = 0;
    CatapultLvl = CatapultAmmoSmallLvl = CatapultAmmoBigLvl = 0;
    TowerAmmo = {};
    CatapultAmmo = {};
    heroeSelected = {};
    heroeLvl = {};
    UnitsTechMercenary = {};
    UnitsTechSpear = {};
    UnitsTechMelee = {};
    UnitsTechRanged = {};
    UnitsTechMounted = {};
    UnitsTechSiege = {};
    CitiesConquered = {};
    CitiesLevel = {};
    CitiesStars = {};
    tutorialSteps = {};
    tutorialSpecialArmy = tutorialSpecialElephants = isSfx = isMusic = isFastForward = false;
    cardEffectArray.clear();
    cardGradeArray.clear();
    for (const SkillKey& skill : SkillKeys()) *skill.field = 0;
    generalTechBaseArmyList.clear();
    generalTechPowersList.clear();
    // Play time and its last saved value go back to 0 together, so the next checkpoint sees no
    // elapsed time and leaves the stored play time untouched.
    lastCheckpointPlayTime = timeSaveCounter = timeIncomeCounter = 0.0f;
    cardsActivated = {};
    savedVersion.clear();
    applicationVersion = "1.0.0";
    PlayerSaveAnalytics::Reset();
    // The callback is dropped too, so whoever waits for the load has to register again before the
    // next one.
    onLoadInitialComplete = nullptr;
}

// --- save groups --------------------------------------------------------------------------

void PlayerSaveController::SavePlayerStats() {
    // Like the other groups, it writes its rows first and calls CheckpointSave last, since that
    // call does the flush.
    PlayerPrefs::SetInt("playerLevel", playerLevel);
    PlayerPrefs::SetFloat("playerExp", playerExp);
    CheckpointSave();
}

// Writes the building levels, ammunition choices, selected heroes and hero levels as they stand in
// memory. No limits are applied here; the load applies them.
void PlayerSaveController::SaveDefenceStats() {
    PlayerPrefs::SetInt("wallLvl", WallLvl);
    PlayerPrefs::SetInt("bankLvl", BankLvl);
    PlayerPrefs::SetInt("archersLvl", ArchersLvl);
    PlayerPrefs::SetInt("heroSelected_0", EnumValue(heroeSelected[0]));
    PlayerPrefs::SetInt("heroSelected_1", EnumValue(heroeSelected[1]));
    for (int i = 0; i < kHeroes; ++i) PlayerPrefs::SetInt(Indexed("heroLevel_", i), heroeLvl[static_cast<size_t>(i)]);
    for (int i = 0; i < kTowerSlots; ++i)
        PlayerPrefs::SetInt(Indexed("towerAmmo_", i), EnumValue(TowerAmmo[static_cast<size_t>(i)]));
    PlayerPrefs::SetInt("towerLvl", TowerLvl);
    PlayerPrefs::SetInt("towerAmmoSmallLvl", TowerAmmoSmallLvl);
    PlayerPrefs::SetInt("towerAmmoBigLvl", TowerAmmoBigLvl);
    PlayerPrefs::SetInt("catapultAmmo_0", EnumValue(CatapultAmmo[0]));
    PlayerPrefs::SetInt("catapultAmmo_1", EnumValue(CatapultAmmo[1]));
    PlayerPrefs::SetInt("catapultLvl", CatapultLvl);
    PlayerPrefs::SetInt("catapultAmmoSmallLvl", CatapultAmmoSmallLvl);
    PlayerPrefs::SetInt("catapultAmmoBigLvl", CatapultAmmoBigLvl);
    CheckpointSave();
}

void PlayerSaveController::SaveGeneralBonus() {
    // Writes the 19 levels in table order, including those that did not change.
    for (const SkillKey& skill : SkillKeys()) PlayerPrefs::SetInt(skill.key, *skill.field);
    CheckpointSave();
}

void PlayerSaveController::SaveUnitsTech() {
    // Spear first, then melee, mounted, ranged and siege.
    for (const UnitLine& line : UnitLines())
        for (int i = 0; i < line.count; ++i) PlayerPrefs::SetInt(Indexed(line.prefix, i), line.values[i]);
    CheckpointSave();
}

void PlayerSaveController::SaveMap() {
    for (int i = 0; i < kCities; ++i) {
        const auto k = static_cast<size_t>(i);
        PlayerPrefs::SetInt(Indexed("citiesConquered_", i), Flag(CitiesConquered[k]));
        PlayerPrefs::SetInt(Indexed("citiesLevel_", i), CitiesLevel[k]);
        PlayerPrefs::SetInt(Indexed("citiesStars_", i), CitiesStars[k]);
    }
    CheckpointSave();
}

// Writes the same hero level rows as SaveDefenceStats, from the same array, so it does not matter
// which of the two runs last.
void PlayerSaveController::SaveCharacters() {
    for (int i = 0; i < kMercenaries; ++i)
        PlayerPrefs::SetInt(Indexed("mercenary_", i), Flag(UnitsTechMercenary[static_cast<size_t>(i)]));
    for (int i = 0; i < kHeroes; ++i) PlayerPrefs::SetInt(Indexed("heroLevel_", i), heroeLvl[static_cast<size_t>(i)]);
    CheckpointSave();
}

void PlayerSaveController::SaveAttackFormation(const std::vector<ArmyType>& unitTypeSelected,
                                               const std::vector<int>& unitIndexSelected) {
    size_t count = unitTypeSelected.size();
    // A type without an index cannot be stored as a slot, so with 3 types and 2 indexes the first
    // 2 pairs are saved and the mismatch is logged. Surplus indexes are ignored without a message.
    // Slots from the count onwards are not written.
    if (unitIndexSelected.size() < count) {
        LogHelper::LogError("attack formation has " + std::to_string(unitTypeSelected.size()) + " types but " +
                            std::to_string(unitIndexSelected.size()) + " indexes; only the pairs are saved");
        count = unitIndexSelected.size();
    }
    for (size_t i = 0; i < count; ++i) {
        const int slot = static_cast<int>(i);
        PlayerPrefs::SetInt(Indexed("attackFormation_Type_", slot), EnumValue(unitTypeSelected[i]));
        PlayerPrefs::SetInt(Indexed("attackFormation_Index_", slot), unitIndexSelected[i]);
    }
    CheckpointSave();
}

void PlayerSaveController::SaveJustTutorial() {
    for (int i = 0; i < kTutorialSteps; ++i)
        PlayerPrefs::SetInt(Indexed("tutorialStep_", i), Flag(tutorialSteps[static_cast<size_t>(i)]));
    PlayerPrefs::SetInt("tutorialSpecialArmy", Flag(tutorialSpecialArmy));
    PlayerPrefs::SetInt("tutorialSpecialElephants", Flag(tutorialSpecialElephants));
    CheckpointSave();
}

void PlayerSaveController::SaveAudio() {
    PlayerPrefs::SetInt("isSfx", Flag(isSfx));
    PlayerPrefs::SetInt("isMusic", Flag(isMusic));
    CheckpointSave();
}

void PlayerSaveController::SaveSpeed() {
    PlayerPrefs::SetInt("isSpeedFast", Flag(isFastForward));
    CheckpointSave();
}

void PlayerSaveController::SaveJustCards() {
    size_t count = cardEffectArray.size();
    // The two lists describe the same cards by position, so with 5 effects and 4 grades only the
    // first 4 cards can be saved.
    if (cardGradeArray.size() != count) {
        LogHelper::LogError("card lists out of step (" + std::to_string(cardEffectArray.size()) + " effects, " +
                            std::to_string(cardGradeArray.size()) + " grades); only the pairs are saved");
        count = std::min(count, cardGradeArray.size());
    }
    // The load trusts this number: it must equal the pairs written below. Rows left from a longer
    // list stay behind the count and are not read.
    PlayerPrefs::SetInt("playerCards", static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        const int slot = static_cast<int>(i);
        PlayerPrefs::SetInt(Indexed("playerCardsEffect_", slot), EnumValue(cardEffectArray[i]));
        PlayerPrefs::SetInt(Indexed("playerCardsGrade_", slot), EnumValue(cardGradeArray[i]));
    }
    CheckpointSave();
}

// The amount is the new total and not a change, and the setter raises the money signal.
void PlayerSaveController::SaveJustMoney(float money) {
    playerMoney(money);
    CheckpointSave();
}

void PlayerSaveController::SaveFinishedWave() { SavePlayerStats(); }

// The composite saves call whole groups, each with its own checkpoint. The first one stores play
// time; the next finds it unchanged, takes the short path and still flushes the rows written
// since.
void PlayerSaveController::SaveBoughtBuilding() {
    SaveDefenceStats();
    SavePlayerStats();
}

void PlayerSaveController::SaveBoughtGeneralTech() {
    SaveGeneralBonus();
    SavePlayerStats();
}

void PlayerSaveController::SaveBoughtUnitTech() {
    SaveUnitsTech();
    SavePlayerStats();
}

// Conquering a city can change the map, the hired units and the player's level, so the three
// groups are saved together.
void PlayerSaveController::SaveCitiesConquered() {
    SaveMap();
    SaveCharacters();
    SavePlayerStats();
}

void PlayerSaveController::SaveStartInvasion(const std::vector<ArmyType>& types, const std::vector<int>& indexes) {
    SaveAttackFormation(types, indexes);
    SavePlayerStats();
}

void PlayerSaveController::SaveTutorial() { SaveJustTutorial(); }
void PlayerSaveController::SaveSoundPrefs() { SaveAudio(); }
void PlayerSaveController::SaveSpeedPrefs() { SaveSpeed(); }
void PlayerSaveController::SaveCards() { SaveJustCards(); }
void PlayerSaveController::SaveJustCharacters() { SaveCharacters(); }

// --- skill tree -------------------------------------------------------------------------

void PlayerSaveController::SaveLevelUp() {
    // Raises the level by one and starts experience again at 0, so experience above the threshold
    // is not carried over. The new skill points go to the store through their setter, level and
    // experience are written here, and one checkpoint flushes the lot.
    playerLevel += 1;
    playerExp = 0.0f;
    playerExpPoints(playerExpPoints() + ConfigPrefsController::playerExperiencePointsPerLevel);
    PlayerPrefs::SetFloat("playerExp", playerExp);
    PlayerPrefs::SetInt("playerLevel", playerLevel);
    CheckpointSave();
}

int PlayerSaveController::CalculateTotalGeneralXP() {
    using C = ConfigPrefsController;
    // The points spent on skills, at a fixed price per level whatever the level's height. If a
    // base level costs 2 and an army level 3, then 3 base levels and 1 army level come to 9. Each
    // of the three powers has its own price.
    const int base = GeneralTechBase_TowerDamage + GeneralTechBase_CatapultDamage + GeneralTechBase_ArchersRange +
                     GeneralTechBase_ArchersDamage + GeneralTechBase_WallHp + GeneralTechBase_IncomeColony +
                     GeneralTechBase_IncomeKill + GeneralTechBase_ExperienceKill;
    const int army = GeneralTechArmy_MeleeDamage + GeneralTechArmy_RangedDamage + GeneralTechArmy_SiegeDamage +
                     GeneralTechArmy_SiegeHealth + GeneralTechArmy_SpawnCooldown + GeneralTechArmy_HeroHealth +
                     GeneralTechArmy_HeroDamage + GeneralTechArmy_MercenaryCost;
    return base * C::generalBaseCostUpgrade + army * C::generalArmyCostUpgrade +
           GeneralTechPowers_WarCry * C::generalPowerCostUpgrade_WarCry +
           GeneralTechPowers_CatapultsShower * C::generalPowerCostUpgrade_Boulders +
           GeneralTechPowers_ArchersShower * C::generalPowerCostUpgrade_Arrows;
}

// With nothing spent there is nothing to give back, so a reset should not be offered.
bool PlayerSaveController::CanResetXP() { return CalculateTotalGeneralXP() > 0; }

// Returns the points spent on skills for a price in gems. It does not check that the player can
// pay; that belongs before the call.
void PlayerSaveController::ResetXP(int priceForReset) {
    // Has to come before the levels are cleared, since it is worked out from them and would
    // otherwise be 0.
    const int total = CalculateTotalGeneralXP();
    for (const SkillKey& skill : SkillKeys()) *skill.field = 0;
    playerExpPoints(playerExpPoints() + total);
    // A negative price counts as 0, so it cannot add gems. AddGems stops at 0: with 30 gems and a
    // price of 50, the balance becomes 0.
    AddGems(-int64_t{std::max(0, priceForReset)});
    SaveGeneralBonus();
    CheckpointSave();
    PlayerSaveAnalytics::Get().SpentGemsResetAbilities(playerWave(), priceForReset);
}

// --- checkpoint --------------------------------------------------------------------------

namespace {
// The keyed persistent timers are saved with every checkpoint, when a timer manager runs.
void SaveKeyedTimers() {
    if (TarvelTimeManager* timers = TarvelTimeManager::Instance()) timers->TrySaveKeyedTimers();
}
} // namespace

void PlayerSaveController::CheckpointSave() {
    auto& store = PlayerPrefs::Store();
    // An exact comparison works because both values were set to the same whole number at the last
    // checkpoint. NaN equals nothing, itself included, so a broken play time gets past this test
    // and reaches the repair below.
    if (playTime == lastCheckpointPlayTime) {
        // Play time unchanged: nothing new to store for it, but the timers and the
        // keys written since the last flush (the later groups of a composite save)
        // must still reach the disk.
        SaveKeyedTimers();
        // Flushes only if something was written, so repeated checkpoints in the same moment cost
        // no disk access.
        if (store.HasPendingChanges()) store.Save();
        return;
    }
    if (!std::isfinite(playTime)) {
        LogHelper::LogWarning("play time is no finite number; the stored play time is used");
        // Setting 0 leads into the next block, which takes the stored play time in its place.
        playTime = 0.0f;
    }
    // Zero stands for a play time not yet taken from the store. Writing it without this step would
    // wipe the stored total.
    if (playTime == 0.0f) {
        if (PlayerPrefs::HasKey("playTime")) {
            if (auto stored = save_store::TryReadFloat("playTime"); stored && std::isfinite(*stored))
                playTime = *stored;
            else
                LogHelper::LogError("reading \"playTime\" failed: it holds no number; play time stays 0");
        }
    }
    SaveKeyedTimers();
    // Whole seconds are kept: 125.7 becomes 125 in the field as well as in the store. The running
    // value then equals the one remembered below, and the later groups of a composite save take
    // the short path.
    playTime = std::floor(playTime);
    PlayerPrefs::SetFloat("playTime", playTime);
    // One flush covers the timers, the play time and the rows the calling group wrote before.
    store.Save();
    lastCheckpointPlayTime = playTime;
}
