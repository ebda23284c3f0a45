/*
 * Computes wave rewards, colony income, prices and unit statistics from the static configuration
 * fields and the player's saved progress. Enemy formulas share one shape: the wave picks an era,
 * the era picks a base and an increment, and base plus increment times wave is then split among
 * soldiers and scaled. Home-unit formulas pick a block of values by cohort kind, add upgrades for
 * a combined level and apply technology bonuses where the statistic has one. Progress comes
 * through the installed save reader, or a default-constructed one while none is installed. Remote
 * keys reach the same fields through a table of pointers built on first use.
 */
#include "state/ConfigPrefsController.h"

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "state/BalancePrefsController.h"

#include <algorithm>
#include <cmath>

using engine::FloatToInt;

namespace {

// The one slot for the installed reader, returned by reference so that SetSaveReader can replace
// it. As a function-local static it is constructed on the first call, so it also works for a
// caller that runs during static initialisation.
std::shared_ptr<const ConfigSaveReader>& InstalledReader() {
    static std::shared_ptr<const ConfigSaveReader> reader;
    return reader;
}

// Static, because SaveReader hands out a reference to it; a temporary would be gone before the
// caller could use it.
const ConfigSaveReader& FreshReader() {
    static const ConfigSaveReader fresh;
    return fresh;
}

void LogError(const std::string& message) {
    engine::Log::Error("<color=red>ConfigPrefsController</color> :: " + message);
}

// A divisor for the per-soldier values: a cohort has at least one soldier.
float Soldiers(int amount) { return static_cast<float>(amount < 1 ? 1 : amount); }

// Makes the int to float step visible in the formulas. Wave numbers stay exact in a float up to
// 16777216.
float WaveF(int wave) { return static_cast<float>(wave); }

using CPC = ConfigPrefsController;

// The home unit block of a cohort kind.
struct UnitBlock {
    // The order of these members is the order in which ORVANTHE_UNIT_BLOCK lists its values. All
    // of them are ints, so swapping two here without changing the macro would still compile and
    // mix up the statistics.
    int Hp, Attack, RangedAttack, Defence, Hp_Upgrade, Attack_Upgrade, RangedAttack_Upgrade, Defence_Upgrade;
    bool siege;
};

// Builds the field names by pasting Kind into them, so each kind needs the full set of eight
// fields. The values are copied when the macro runs, which means a block reflects the
// configuration at the moment of the call and must not be kept across changes to it.
#define ORVANTHE_UNIT_BLOCK(Kind, isSiege)                                                                     \
    UnitBlock {                                                                                                \
        CPC::unitStats_Dravikan_##Kind##_Hp, CPC::unitStats_Dravikan_##Kind##_Attack,                          \
            CPC::unitStats_Dravikan_##Kind##_RangedAttack, CPC::unitStats_Dravikan_##Kind##_Defence,           \
            CPC::unitStats_Dravikan_##Kind##_Hp_Upgrade, CPC::unitStats_Dravikan_##Kind##_Attack_Upgrade,      \
            CPC::unitStats_Dravikan_##Kind##_RangedAttack_Upgrade, CPC::unitStats_Dravikan_##Kind##_Defence_Upgrade, \
            isSiege                                                                                            \
    }

// The subtype decides the block; the type matters only for None, where Siege gets its own block
// and every other type gets Melee. A Siege cohort with subtype Mounted therefore reads the Mounted
// block and does not count as siege.
std::optional<UnitBlock> BlockOf(CohortType type, CohortSubType subType) {
    switch (subType) {
        case CohortSubType::None:
            if (type == CohortType::Siege) return ORVANTHE_UNIT_BLOCK(Siege, true);
            return ORVANTHE_UNIT_BLOCK(Melee, false);
        case CohortSubType::Spear: return ORVANTHE_UNIT_BLOCK(Spear, false);
        case CohortSubType::Mounted: return ORVANTHE_UNIT_BLOCK(Mounted, false);
        case CohortSubType::Javaline: return ORVANTHE_UNIT_BLOCK(Ranged, false);
    }
    // Reached only by a subtype value outside the cases above. Callers turn the empty result into
    // a statistic of 0.
    return std::nullopt;
}
#undef ORVANTHE_UNIT_BLOCK

// The technology line and price table of a cohort kind.
struct UnitLine {
    // Which list of unit technology levels to ask the save reader for.
    UnitType line;
    // Points at the live price table instead of copying it, so a price is read from the table as
    // it stands at the time of the query.
    const std::vector<int>* prices;
};

// Follows the same selection as BlockOf, so statistics and prices agree on what kind a cohort is.
// Change the two together. Subtype Javaline maps to the Archer line here and to the Ranged block
// there.
std::optional<UnitLine> LineOf(CohortType type, CohortSubType subType) {
    switch (subType) {
        case CohortSubType::None:
            if (type == CohortType::Siege) return UnitLine{UnitType::Siege, &BalancePrefsController::price_Soldiers_Siege};
            return UnitLine{UnitType::Sword, &BalancePrefsController::price_Soldiers_Melee};
        case CohortSubType::Spear: return UnitLine{UnitType::Spear, &BalancePrefsController::price_Soldiers_Spear};
        case CohortSubType::Mounted: return UnitLine{UnitType::Mounted, &BalancePrefsController::price_Soldiers_Mounted};
        case CohortSubType::Javaline: return UnitLine{UnitType::Archer, &BalancePrefsController::price_Soldiers_Ranged};
    }
    return std::nullopt;
}

// Level L of a home unit: each further unit of a line continues the ramp three levels on.
int UnitLevel(int unitIndex, int upgradeLevel) { return upgradeLevel + 3 * unitIndex; }

} // namespace

// --- state -----------------------------------------------------------------------------

void ConfigPrefsController::ResetToDefaults() {
// Assigns to the existing objects and does not recreate them, so the addresses stored in
// RemoteFields stay valid. Entries listed without a default become empty strings or lists, which
// also clears the translated unit names until PrepareTranslations runs again.
#define ORVANTHE_RESET_CONFIG_FIELD(type, name, ...) name = type{__VA_ARGS__};
    ORVANTHE_CONFIG_FIELDS(ORVANTHE_RESET_CONFIG_FIELD)
#undef ORVANTHE_RESET_CONFIG_FIELD
}

// Replaces the shared pointer and gives up this class's share of the previous reader. A reference
// obtained earlier from SaveReader may dangle afterwards, so fetch it again.
void ConfigPrefsController::SetSaveReader(std::shared_ptr<const ConfigSaveReader> reader) {
    InstalledReader() = std::move(reader);
}

const ConfigSaveReader& ConfigPrefsController::SaveReader() {
    const auto& reader = InstalledReader();
    // Falls back to the default reader on null, so the formulas can use the result without a check
    // of their own.
    return reader ? *reader : FreshReader();
}

// --- remote configuration ------------------------------------------------------------

const std::vector<ConfigPrefsController::RemoteField>& ConfigPrefsController::RemoteFields() {
    // The lambda runs once, on the first call. The entries hold addresses of static fields, not
    // values, so the table never needs rebuilding when the configuration changes or is reset.
    static const std::vector<RemoteField> fields = [] {
        std::vector<RemoteField> f;
        f.push_back({"time_retriever_https", &serverTimeHttps});
        f.push_back({"store_confirm_timeout", &storeConfirmTimeout});
        f.push_back({"unlock_hero", &heroTutorialWaveUnlock});
        f.push_back({"store_herobarbarian_price", &store_herobarbarian_price});
        f.push_back({"store_herogladiator_price", &store_herogladiator_price});
        f.push_back({"store_herodravikan_price", &store_herodravikan_price});
        f.push_back({"store_herovesta_price", &store_herovesta_price});
        f.push_back({"store_herogladiatrix_price", &store_herogladiatrix_price});
        f.push_back({"store_heroripper_price", &store_heroripper_price});
        // Keys 0 to 9 cover the first ten of the fifteen upgrade prices, that is hero levels 0 to
        // 99. The later blocks have no remote key in this table.
        for (int i = 0; i < 10; ++i)
            f.push_back({"hero_upgradecost_" + engine::Numbers::Int(i), &storeHeroUpgradePrices[static_cast<size_t>(i)]});
        // One key for each of the nine mercenary prices, "store_merc0_price" to
        // "store_merc8_price". The loop bound has to stay within the size of storePriceMercenary,
        // since the index is not checked.
        for (int i = 0; i < 9; ++i)
            f.push_back({"store_merc" + engine::Numbers::Int(i) + "_price", &storePriceMercenary[static_cast<size_t>(i)]});
        f.push_back({"currency_not_float", &currencyNotFloat});
        f.push_back({"offerspacks_enabled", &offerspacks_enabled});
        f.push_back({"offer_pack_popup_min_wave", &offerPackMinWave});
        f.push_back({"offer_pack_popup_interval", &offerPackInterval});
        f.push_back({"variable_offer_pack_time", &variableOfferPackTime});
        f.push_back({"offer_packs_amount", &amountOfOfferPacks});
        f.push_back({"ads_wave_flag", &adsWaveFlag});
        f.push_back({"ads_video_min_wave", &adsVideoMinWave});
        f.push_back({"ads_video_money_per_wave", &adsVideoMoneyPerWave});
        f.push_back({"ads_video_counter_flag", &adsVideoCounterFlag});
        f.push_back({"wave_show_ad_health_wall", &waveShowAdHealthWall});
        f.push_back({"intervals_waves_lost_show_ad_health_wall", &intervalsWavesLostShowAdHealthWall});
        f.push_back({"chestRewardType", &chestRewardType});
        f.push_back({"goldCardCost", &goldCardCost});
        f.push_back({"silverCardCost", &silverCardCost});
        f.push_back({"bronzeCardCost", &bronzeCardCost});
        f.push_back({"goldCoinCost", &goldCoinCost});
        f.push_back({"expPotionCost", &expPotionCost});
        f.push_back({"gemsCost", &gemsCost});
        f.push_back({"cardpack_basic", &cardBasicChanceString});
        f.push_back({"cardpack_advanced", &cardAdvancedChanceString});
        f.push_back({"store_cardpack_basic_price", &storePriceCardPack[0]});
        f.push_back({"store_cardpack_advanced_price", &storePriceCardPack[1]});
        f.push_back({"calendar", &calendarRewardsJson});
        f.push_back({"dailyMissions", &missionsConfigJson});
        f.push_back({"store_potions", &potions_json});
        f.push_back({"potions_reward", &potionsReward});
        f.push_back({"colliseum_events_max_tickets", &ColliseumEventsMaxTickets});
        // Prices and amounts from outside: a price below 0 would pay the player,
        // a ticket maximum below 1 would take the tickets owned.
        constexpr int64_t kMaxPrice = 10'000'000;
        // Runs after all entries are in place and sets limits by key, so a new key containing
        // "_price" gets the price range without further work. This only records the limits;
        // whoever writes through the pointer has to apply them.
        for (RemoteField& field : f) {
            const std::string& k = field.key;
            // The find matches "_price" anywhere in the key, while rfind with position 0 is a test
            // for a prefix. Upgrade cost keys such as "hero_upgradecost_3" need the second test
            // because they do not contain "_price".
            const bool price = k.find("_price") != std::string::npos || k.rfind("hero_upgradecost_", 0) == 0;
            // The comma joins both assignments into one statement, so both depend on the
            // condition. Replacing it with a semicolon would set max for every field. The built-in
            // -1 of the store hero prices lies below this minimum, so the range cannot be used to
            // check defaults.
            if (price) field.min = 0, field.max = kMaxPrice;
            if (k == "potions_reward") field.min = 0, field.max = 1'000'000;
            if (k == "offer_packs_amount") field.min = 0, field.max = 1000;
            if (k == "colliseum_events_max_tickets") field.min = 1, field.max = 1000;
        }
        return f;
    }();
    return fields;
}

// Scans the table for an exact, case-sensitive match. The pointer refers into the static table and
// stays valid for the rest of the run.
const ConfigPrefsController::RemoteField* ConfigPrefsController::FindRemoteField(std::string_view key) {
    for (const RemoteField& field : RemoteFields())
        if (field.key == key) return &field;
    return nullptr;
}

// Number 3 gives "offer_pack_3". Numbering starts at 1, and the number is not checked here.
std::string ConfigPrefsController::OfferPackKey(int number) { return "offer_pack_" + engine::Numbers::Int(number); }

// --- eras and economy ------------------------------------------------------------------

Faction ConfigPrefsController::GetFaction(int _waveIndex) {
    // Each limit belongs to the era it closes: wave 100 is still Italian and wave 101 is Gallic.
    // The tests run in ascending order, so the three limits must be ascending too. Waves of 0 or
    // below count as Italian, and everything after the Iberian limit is Carthaginian, with no
    // upper end.
    if (_waveIndex <= ITALIAN_WAVE_END) return Faction::Italian;
    if (_waveIndex <= GALLIC_WAVE_END) return Faction::Gallic;
    if (_waveIndex <= IBERIAN_WAVE_END) return Faction::Iberian;
    return Faction::Carthaginian;
}

// With the defaults wave 10 gives 3 + 36 x 10 = 363.
int ConfigPrefsController::GetGoldForWave(int wave) {
    const size_t e = static_cast<size_t>(EraIndex(wave));
    return FloatToInt(waveUnitsEnemy_Gold_Base[e] + waveUnitsEnemy_Gold_Increment[e] * WaveF(wave));
}

int ConfigPrefsController::GetVideosIncome(int playerWave) {
    const size_t e = static_cast<size_t>(EraIndex(playerWave));
    // The wave's gold is a float; the factor is a double, so the product is too.
    const float gold = waveUnitsEnemy_Gold_Base[e] + waveUnitsEnemy_Gold_Increment[e] * WaveF(playerWave);
    // For wave 10 the gold is 363, and 0.9 of it is about 326.7, which truncates to 326.
    // Converting the product to float first could round it up to a whole number and change the
    // result.
    return FloatToInt(adsVideoMoneyPerWave * static_cast<double>(gold));
}

int ConfigPrefsController::GetRateIncome(int playerWave) {
    const size_t e = static_cast<size_t>(EraIndex(playerWave));
    return FloatToInt(rateMoneyPerWave * (waveUnitsEnemy_Gold_Base[e] + waveUnitsEnemy_Gold_Increment[e] * WaveF(playerWave)));
}

int ConfigPrefsController::GetColonyIncome(int colonyCostIndex, int colonyLevel) {
    // Both inputs count from 0, hence the two + 1. Cost index 9 at level 4 gives (5 + 0.22 x 10) /
    // 5 x 5 = 7.2, so 7.
    const float a = (colonyIncomeBase + colonyIncomeMultiplier * static_cast<float>(colonyCostIndex + 1)) / 5.0f *
                    static_cast<float>(colonyLevel + 1);
    // A conquered colony pays at least 1, even if configured values bring the formula to 0 or
    // below.
    return std::max(FloatToInt(a), 1);
}

int ConfigPrefsController::GetColoniesIncome() {
    const ConfigSaveReader& save = SaveReader();
    const std::vector<bool> conquered = save.CitiesConquered();
    const std::vector<int> levels = save.CitiesLevel();
    float sum = 0.0f;
    // Starts at 1 because cities are numbered from 1 and entry 0 is no colony. City i has its
    // level at index i but its cost index at i - 1.
    for (size_t i = 1; i < conquered.size(); ++i) {
        if (!conquered[i]) continue;
        // A city beyond the cost table or the level list has no colony to pay.
        if (i - 1 >= colonyCostIndex_hardcoded.size() || i >= levels.size()) {
            LogError("No colony data for city " + engine::Numbers::Int(static_cast<int64_t>(i)));
            continue;
        }
        // Each colony is truncated to a whole amount before it is added, so fractions are not
        // carried from one colony to the next.
        sum += static_cast<float>(GetColonyIncome(colonyCostIndex_hardcoded[i - 1], levels[i]));
    }
    // No conquered city with data means no income. Leaving here also skips the bonus calculation.
    if (!(sum > 0.0f)) return 0;
    const float a = std::floor(sum);
    // The technology bonus is rounded down separately and then added. With a sum of 250 and
    // technology level 5 it is 0.01 x 250 x 5 = 12.5, so 12, and the total is 262.
    const float bonus = std::floor(generalBaseIncomeColonyPerLevel * a *
                                   static_cast<float>(save.GeneralTechBase_IncomeColony()));
    return FloatToInt(a) + FloatToInt(bonus);
}

int ConfigPrefsController::GetHeroPrice(int heroIndex) {
    const int level = SaveReader().heroeLvl(heroIndex);
    // Clamping keeps a damaged or unexpected level from producing a bad index. Level 37 falls in
    // block 3.
    int block = std::clamp(level, 0, 150) / 10;
    // Level 150 gives block 15, one past the fifteen prices, so the highest level shares the last
    // block with levels 140 to 149.
    block = std::min(block, static_cast<int>(storeHeroUpgradePrices.size()) - 1);
    return storeHeroUpgradePrices[static_cast<size_t>(block)];
}

float ConfigPrefsController::GetCardEffectAmount(CardEffect cardEffect, CardGrade cardGrade) {
    const Floats<10>* table = nullptr;
    switch (cardGrade) {
        case CardGrade::Bronze: table = &cardsEffectBronze; break;
        case CardGrade::Silver: table = &cardsEffectSilver; break;
        case CardGrade::Gold: table = &cardsEffectGold; break;
    }
    if (!table) return 0.0f;
    // The enumeration reserves 0 for None, so effect 1 sits at index 0 of the table.
    const int index = static_cast<int>(cardEffect) - 1;
    if (index < 0 || index >= static_cast<int>(table->size())) {
        // An empty slot (None) has no amount.
        LogError("No card effect amount for effect " + engine::Numbers::Int(static_cast<int>(cardEffect)));
        return 0.0f;
    }
    return (*table)[static_cast<size_t>(index)];
}

int ConfigPrefsController::GetGoldAmountInOfferPack(int goldMultiplier) {
    // A cohort size of 1 yields the whole gold of the player's current wave. At wave 10 with a
    // multiplier of 3 this is 363 x 3 x 0.5 = 544.5, rounded up to 545.
    const float gold = GetUnitsBarbarianIncomeMoney(SaveReader().playerWave(), 1);
    // Currency saturates: a huge multiplier from outside gives the most gold, never a debt.
    return engine::SaturateToInt(std::ceil(gold * static_cast<float>(goldMultiplier) * 0.5f));
}

// --- names ---------------------------------------------------------------------------------

std::string_view ConfigPrefsController::GetMercenaryNameKey(int index) {
    // Mercenaries 0 and 1 take the keys "italian1" and "italian0", in that order.
    static constexpr std::array<std::string_view, 9> keys = {
        "MAP/invasion_unit_italian1", "MAP/invasion_unit_italian0", "MAP/invasion_unit_italian2",
        "MAP/invasion_unit_gaul0",    "MAP/invasion_unit_gaul1",    "MAP/invasion_unit_iberian0",
        "MAP/invasion_unit_iberian1", "MAP/invasion_unit_cart0",    "MAP/invasion_unit_cart1",
    };
    if (index < 0 || index >= static_cast<int>(keys.size())) return {};
    return keys[static_cast<size_t>(index)];
}

std::string ConfigPrefsController::GetMercenaryName(int index) {
    const std::string_view key = GetMercenaryNameKey(index);
    // Skips the lookup for an unknown index, so the caller gets an empty name.
    if (key.empty()) return {};
    return engine::Localization::Get(key);
}

// Copies the texts of the current language into the name arrays. They stay as they are until the
// next call, so run this again after the language changes or after ResetToDefaults.
void ConfigPrefsController::PrepareTranslations() {
    // By UnitType: Archer, Spear, Sword, Mounted, Siege.
    static constexpr std::array<std::string_view, 5> soldierKeys = {
        "MAP/invasion_unit_dravikanranged", "MAP/invasion_unit_dravikanspear", "MAP/invasion_unit_dravikanmelee",
        "MAP/invasion_unit_dravikancavalry", "MAP/invasion_unit_dravikansiege",
    };
    for (size_t i = 0; i < soldierKeys.size(); ++i) unitsStats_Soldier_Name[i] = engine::Localization::Get(soldierKeys[i]);
    for (size_t i = 0; i < unitsStats_Mercenary_Name.size(); ++i)
        unitsStats_Mercenary_Name[i] = GetMercenaryName(static_cast<int>(i));
}

// --- combat ---------------------------------------------------------------------------------

float ConfigPrefsController::GetBalanceMultiplier(int waveIndex) {
    // last is the final wave of a band, inclusive. The search takes the first band that fits, so
    // entries must stay sorted by last: wave 20 gets 0.9 and wave 21 gets 1.0.
    struct Band { int last; float factor; };
    static constexpr Band bands[] = {
        {2, 0.75f},    {20, 0.9f},    {100, 1.0f},  {110, 0.95f}, {120, 0.975f}, {350, 1.0f},
        {380, 0.9f},   {530, 0.925f}, {570, 0.95f}, {650, 0.925f}, {690, 0.915f}, {800, 0.9f},
        {920, 0.775f}, {950, 0.785f}, {970, 0.8f},  {1090, 0.81f},
    };
    // Stays in force for waves past the last band, from 1091 on.
    float factor = 0.825f;
    for (const Band& band : bands) {
        if (waveIndex <= band.last) {
            factor = band.factor;
            break;
        }
    }
    // Scales the band's factor further with each repeat. With 2 repeats it is 1.05 + 0.05 x 2 =
    // 1.15, so wave 100 ends at 1.15 instead of 1.0.
    if (pandemoniumActivated) {
        const int repeated = SaveReader().PandemoniumRepeated();
        factor *= pandemoniumDifficultyAmountBase + pandemoniumDifficultyAmountIncrement * static_cast<float>(repeated);
    }
    return factor;
}

int ConfigPrefsController::GetUnitsBarbarianAmount(int _waveIndex, int _waveType) {
    const size_t e = static_cast<size_t>(EraIndex(_waveIndex));
    switch (_waveType) {
        case 0:
            // The increment depends on the era while the wave number keeps counting, so the size
            // drops at a border: 84 at wave 100, but 4 + 0.287 x 101 = 32 at wave 101.
            return FloatToInt(waveUnitsEnemy_Amount_Base + waveUnitsEnemy_Amount_Increment[e] * WaveF(_waveIndex));
        case 1: {
            float amount = waveUnitsEnemy_Amount_Base + waveUnitsEnemy_Amount_Increment[e] * WaveF(_waveIndex);
            // An early army is raised to the minimum: wave 10 would give 12 and becomes 18.
            if (amount < waveUnitsEnemy_Amount_Army_Min) amount = waveUnitsEnemy_Amount_Army_Min;
            return FloatToInt(amount);
        }
        case 2: {
            // Counted down by fours while it can, then by ones: one elephant per step.
            const int c = FloatToInt(WaveF(_waveIndex) / static_cast<float>(waveElephantPerWave));
            if (c <= 0) return 1;
            // Wave 210 gives c = 7, taken as one four and three ones, so 4 elephants. Wave 240
            // gives c = 8 and only 2, so the number does not rise steadily.
            return c / 4 + c % 4;
        }
        default: return 0;
    }
}

float ConfigPrefsController::GetUnitsBarbarianHealth(CohortType _type, CohortSubType _subType, int _waveIndex,
                                                     int _amountSoldiers) {
    // The pair Siege and Mounted stands for elephants. They use the values of era 0 at every wave
    // and a fixed factor in place of the balance multiplier, so pandemonium does not change their
    // health.
    const bool elephant = _type == CohortType::Siege && _subType == CohortSubType::Mounted;
    const size_t i = elephant ? 0 : static_cast<size_t>(EraIndex(_waveIndex));
    float x = (waveUnitsEnemy_Stats_Hp_Base[i] + waveUnitsEnemy_Stats_Hp_Increment[i] * WaveF(_waveIndex)) /
              Soldiers(_amountSoldiers);
    // A siege engine has seven times the health share of a soldier. At wave 10 a single engine
    // gets 290 x 7 x 0.9 = 1827.
    if (_type == CohortType::Siege && _subType == CohortSubType::None) x = x * 7.0f;
    if (elephant) return x * 0.85f;
    return x * GetBalanceMultiplier(_waveIndex);
}

float ConfigPrefsController::GetUnitsBarbarianAttack(CohortType _type, CohortSubType _subType, int _waveIndex,
                                                     int _amountSoldiers) {
    const bool siege = _type == CohortType::Siege;
    // These two kinds take era 0 and a fixed factor, and return before the balance multiplier is
    // applied.
    const bool special = siege && (_subType == CohortSubType::Mounted || _subType == CohortSubType::Javaline);
    const size_t i = special ? 0 : static_cast<size_t>(EraIndex(_waveIndex));
    const float b = waveUnitsEnemy_Stats_Attack_Base[i] + waveUnitsEnemy_Stats_Attack_Increment[i] * WaveF(_waveIndex);
    const float n = Soldiers(_amountSoldiers);
    float c;
    if (_type == CohortType::Ranged && _subType == CohortSubType::Javaline)
        c = b * waveUnitsEnemy_Stats_Attack_Ranged_Multiplier / n;
    else if (siege && _subType == CohortSubType::None)
        c = b / n * 5.0f;
    else
        c = b / n;
    // At wave 10 with one soldier the base is 88, so Mounted gives 35.2 and Javaline 10.56. A
    // siege engine with subtype None keeps its factor of 5 and the balance multiplier instead.
    if (siege && _subType == CohortSubType::Mounted) c = c * 0.4f;
    else if (siege && _subType == CohortSubType::Javaline) c = c * 0.12f;
    if (special) return c;
    return c * GetBalanceMultiplier(_waveIndex);
}

float ConfigPrefsController::GetUnitBarbarianRangedAttack(CohortType _type, CohortSubType _subType, int _waveIndex,
                                                          int _amountSoldiers) {
    if (_type == CohortType::Siege) return GetUnitsBarbarianAttack(CohortType::Siege, _subType, _waveIndex, _amountSoldiers);
    // Whatever kind was passed, the result is that of a Ranged Javaline cohort, including the
    // ranged multiplier. Siege keeps its own subtype above, because its factors depend on it.
    return GetUnitsBarbarianAttack(CohortType::Ranged, CohortSubType::Javaline, _waveIndex, _amountSoldiers);
}

float ConfigPrefsController::GetUnitsBarbarianIncomeMoney(int _waveIndex, int _amountSoldiers) {
    return GetWaveBarbarianIncomeMoney(_waveIndex, _amountSoldiers) / Soldiers(_amountSoldiers);
}

float ConfigPrefsController::GetWaveBarbarianIncomeMoney(int _waveIndex, int /*_amountSoldiers*/) {
    const size_t e = static_cast<size_t>(EraIndex(_waveIndex));
    // The soldier count is not used: this is the total for the wave, and
    // GetUnitsBarbarianIncomeMoney does the division.
    return waveUnitsEnemy_Gold_Base[e] + waveUnitsEnemy_Gold_Increment[e] * WaveF(_waveIndex);
}

float ConfigPrefsController::GetUnitsBarbarianIncomeExp(int _waveIndex, int _amountSoldiers) {
    const size_t e = static_cast<size_t>(EraIndex(_waveIndex));
    return (waveUnitsEnemy_Exp_Base[e] + waveUnitsEnemy_Exp_Increment[e] * WaveF(_waveIndex)) / Soldiers(_amountSoldiers);
}

float ConfigPrefsController::GetUnitsScenarioBarbarianHealth(CohortType _type, CohortSubType _subType, int _waveIndex) {
    // Divides by ten whatever the cohort's real size: wave 10 gives 290 / 10 = 29, and a siege
    // engine 203.
    float x = (waveUnitsEnemy_Stats_Hp_Base[0] + waveUnitsEnemy_Stats_Hp_Increment[0] * WaveF(_waveIndex)) / 10.0f;
    if (_type == CohortType::Siege && _subType == CohortSubType::None) x = x * 7.0f;
    return x;
}

float ConfigPrefsController::GetUnitsScenarioBarbarianAttack(CohortType _type, CohortSubType _subType, int _waveIndex) {
    const float x = waveUnitsEnemy_Stats_Attack_Base[0] + waveUnitsEnemy_Stats_Attack_Increment[0] * WaveF(_waveIndex);
    if (_type == CohortType::Ranged && _subType == CohortSubType::Javaline)
        return x * waveUnitsEnemy_Stats_Attack_Ranged_Multiplier / 10.0f;
    if (_type == CohortType::Siege && _subType == CohortSubType::None) return x / 10.0f * 5.0f;
    return x / 10.0f;
}

float ConfigPrefsController::GetUnitsScenarioBarbarianRangedAttack(CohortType _type, CohortSubType _subType, int _waveIndex) {
    // Siege keeps its subtype here too, but only None changes the result; Mounted and Javaline
    // siege get the plain tenth.
    if (_type == CohortType::Siege) return GetUnitsScenarioBarbarianAttack(CohortType::Siege, _subType, _waveIndex);
    return GetUnitsScenarioBarbarianAttack(CohortType::Ranged, CohortSubType::Javaline, _waveIndex);
}

float ConfigPrefsController::GetUnitsDravikanHealth(CohortType _type, CohortSubType _subType, int _unitIndex,
                                                    int _upgradeLevel) {
    const auto block = BlockOf(_type, _subType);
    if (!block) return 0.0f;
    const int level = UnitLevel(_unitIndex, _upgradeLevel);
    // The upgrade is added in whole numbers and converted once. A spear unit with index 1 and
    // upgrade level 2 has level 5, so 41 + 9 x 5 = 86.
    const float h = static_cast<float>(block->Hp + block->Hp_Upgrade * level);
    if (!block->siege) return h;
    // Only siege has a health technology. Level 10 adds a tenth: 1000 becomes 1100.
    return h + h * generalArmySiegeHealthPerLevel * static_cast<float>(SaveReader().UpgradeSiegeHealthLevel());
}

float ConfigPrefsController::GetUnitsDravikanAttack(CohortType _type, CohortSubType _subType, int _unitIndex,
                                                    int _upgradeLevel) {
    const auto block = BlockOf(_type, _subType);
    if (!block) return 0.0f;
    const int level = UnitLevel(_unitIndex, _upgradeLevel);
    const float a = static_cast<float>(block->Attack + block->Attack_Upgrade * level);
    const ConfigSaveReader& save = SaveReader();
    // Every kind that is not siege uses the melee bonus, the Ranged block included, because this
    // is its close-combat value.
    const float f = block->siege ? generalArmySiegeDamagePerLevel : generalArmyMeleeDamagePerLevel;
    const int s = block->siege ? save.GeneralTechArmy_SiegeDamage() : save.GeneralTechArmy_MeleeDamage();
    return a + a * f * static_cast<float>(s);
}

float ConfigPrefsController::GetUnitsDravikanRangedAttack(CohortType _type, CohortSubType _subType, int _unitIndex,
                                                          int _upgradeLevel) {
    const auto block = BlockOf(_type, _subType);
    if (!block) return 0.0f;
    const int level = UnitLevel(_unitIndex, _upgradeLevel);
    const float a = static_cast<float>(block->RangedAttack + block->RangedAttack_Upgrade * level);
    const ConfigSaveReader& save = SaveReader();
    // Siege has one damage technology for both attack forms, while the other kinds switch to the
    // ranged bonus here.
    const float f = block->siege ? generalArmySiegeDamagePerLevel : generalArmyRangedDamagePerLevel;
    const int s = block->siege ? save.GeneralTechArmy_SiegeDamage() : save.GeneralTechArmy_RangedDamage();
    return a + a * f * static_cast<float>(s);
}

float ConfigPrefsController::GetUnitsDravikanDefence(CohortType _type, CohortSubType _subType, int _unitIndex,
                                                     int _upgradeLevel) {
    const auto block = BlockOf(_type, _subType);
    if (!block) return 0.0f;
    const int level = UnitLevel(_unitIndex, _upgradeLevel);
    return static_cast<float>(block->Defence + block->Defence_Upgrade * level);
}

int ConfigPrefsController::GetUpgradeUnitPrice(CohortType _type, CohortSubType _subType, int _unitIndex) {
    const auto line = LineOf(_type, _subType);
    if (!line) return 0;
    const std::vector<int> tech = SaveReader().UnitsTech(line->line);
    if (_unitIndex < 0 || _unitIndex >= static_cast<int>(tech.size())) return 0;
    // The same ramp as UnitLevel: unit 1 with two upgrades looks at entry 5 of the line's price
    // table.
    const int k = tech[static_cast<size_t>(_unitIndex)] + 3 * _unitIndex;
    // An entry outside the table has no price, and 0 is returned for it.
    if (k < 0 || k >= static_cast<int>(line->prices->size())) return 0;
    return (*line->prices)[static_cast<size_t>(k)];
}

int ConfigPrefsController::GetSoldierAmmount(int heroLevel) {
    // A positive level means a hero's escort: level 30 gives 2 soldiers, level 11 none, and level
    // 96 or more the maximum of 8.
    if (heroLevel > 0) return std::clamp(heroLevel / levelsPerSoldier, 0, maxAmountOfSoldiers);
    const int playerLevel = SaveReader().playerLevel();
    int reached = 0;
    // Stops at the first threshold above the player's level, so the list must be ascending. Level
    // 9 passes 2, 5 and 8 and gives 2 + 3 = 5 soldiers.
    for (int level : upgradeLvlCohort) {
        if (level > playerLevel) break;
        ++reached;
    }
    return 2 + reached;
}

float ConfigPrefsController::GetUnitsDravikanHeroHealth(int baseHealth, int _heroLvl) {
    // The technology bonus applies to base and level gain together. Base 100 at level 10 is 135,
    // and with technology level 10 it becomes 148.5.
    const float h = unitStats_Hero_Hp_PerLevel * static_cast<float>(_heroLvl) + static_cast<float>(baseHealth);
    return h + h * generalArmyHeroHealthPerLevel * static_cast<float>(SaveReader().UpgradeHeroHealthLevel());
}

float ConfigPrefsController::GetUnitsDravikanHeroAttack(int baseAttack, int _heroLvl) {
    const float x = unitStats_Hero_Attack_PerLevel * static_cast<float>(_heroLvl) + static_cast<float>(baseAttack);
    return x + x * generalArmyHeroDamagePerLevel * static_cast<float>(SaveReader().GeneralTechArmy_HeroDamage());
}

float ConfigPrefsController::GetUnitsDravikanHeroRangedAttack(int baseRangedAttack, int _heroLvl) {
    const float x = unitStats_Hero_RangedAttack_PerLevel * static_cast<float>(_heroLvl) + static_cast<float>(baseRangedAttack);
    return x + x * generalArmyHeroDamagePerLevel * static_cast<float>(SaveReader().GeneralTechArmy_HeroDamage());
}

float ConfigPrefsController::GetUnitsDravikanHeroDefence(int baseDefence, int _heroLvl) {
    // Defence has no technology bonus, so the save reader is not asked.
    return unitStats_Hero_Defence_PerLevel * static_cast<float>(_heroLvl) + static_cast<float>(baseDefence);
}
