#pragma once
// Gold prices of every upgrade step of the defences and the unit lines, and the
// experience of every player level, built from a few budgets: each era has a
// gold budget, each upgrade line takes a fixed share of it, and the share is
// spread over the era's steps as an arithmetic ramp that continues from the last
// price of the previous era. Not changed by the remote configuration.
#include "state/GameEnums.h"

#include <array>
#include <optional>
#include <vector>

class BalancePrefsController {
public:
    using Steps = std::array<int, 4>;

    // --- inputs ---------------------------------------------------------------------
    static inline Steps upgrades_Walls{43, 43, 44, 44};
    static inline Steps upgrades_Archers{25, 25, 25, 25};
    static inline Steps upgrades_Towers{24, 25, 25, 25};
    static inline Steps upgrades_Catapults{24, 25, 25, 25};
    static inline Steps upgrades_TowerAmmoBig{24, 25, 25, 25};
    static inline Steps upgrades_TowerAmmoSmall{24, 25, 25, 25};
    static inline Steps upgrades_CatapultAmmoBig{24, 25, 25, 25};
    static inline Steps upgrades_CatapultAmmoSmall{24, 25, 25, 25};
    static inline Steps upgrades_Soldiers{22, 22, 23, 23};  // all five unit lines together
    static inline std::array<float, 4> budgetFaction{265358.0f, 3186984.0f, 15762982.0f, 52516648.0f};
    static inline float budgetWeight_Walls = 0.175f;
    static inline float budgetWeight_Archers = 0.175f;
    static inline float budgetWeight_Towers = 0.05f;
    static inline float budgetWeight_Catapults = 0.05f;
    static inline float budgetWeight_TowerAmmoBig = 0.05f;
    static inline float budgetWeight_TowerAmmoSmall = 0.05f;
    static inline float budgetWeight_CatapultAmmoBig = 0.05f;
    static inline float budgetWeight_CatapultAmmoSmall = 0.05f;
    static inline float budgetWeight_Soldiers = 0.35f;
    static inline int experience_Max_Level = 165;
    static inline int experience_AllWaves = 1140750;

    // Which unit line each entry of the combined soldier prices belongs to.
    static const std::array<UnitType, 90> unitOrder;

    // --- outputs (rebuilt by Initialize) ------------------------------------------------
    static inline std::vector<int> price_Walls;
    static inline std::vector<int> price_Archers;
    static inline std::vector<int> price_Towers;
    static inline std::vector<int> price_Catapults;
    static inline std::vector<int> price_TowerAmmoBig;
    static inline std::vector<int> price_TowerAmmoSmall;
    static inline std::vector<int> price_CatapultAmmoBig;
    static inline std::vector<int> price_CatapultAmmoSmall;
    static inline std::vector<int> price_Soldiers;
    static inline std::vector<int> price_Soldiers_Melee;
    static inline std::vector<int> price_Soldiers_Spear;
    static inline std::vector<int> price_Soldiers_Ranged;
    static inline std::vector<int> price_Soldiers_Mounted;
    static inline std::vector<int> price_Soldiers_Siege;
    // player_Exp_Levels[k]: the experience at which level k is reached.
    static inline std::vector<int> player_Exp_Levels;

    // Rebuilds every output table from the inputs. The tables are also built
    // when the program starts, so they are never empty.
    static void Initialize();
    static void SetUpgradePrice(const Steps& upgradeIndex, float budgetWeight, std::vector<int>& priceToSet);

    // Inputs back to their defaults, tables rebuilt.
    static void ResetToDefaults();

    // --- the price of the next level, as the upgrade windows index the tables -------
    // Walls and archers start at level 0 and are indexed by the current level;
    // towers, catapults and the four ammunition lines start at level 1 and are
    // indexed by the current level - 1. Empty once the level has no further price.
    static std::optional<int> NextWallPrice(int wallLvl) { return At(price_Walls, wallLvl); }
    static std::optional<int> NextArchersPrice(int archersLvl) { return At(price_Archers, archersLvl); }
    static std::optional<int> NextTowerPrice(int towerLvl) { return At(price_Towers, towerLvl - 1); }
    static std::optional<int> NextCatapultPrice(int catapultLvl) { return At(price_Catapults, catapultLvl - 1); }
    static std::optional<int> NextTowerAmmoBigPrice(int level) { return At(price_TowerAmmoBig, level - 1); }
    static std::optional<int> NextTowerAmmoSmallPrice(int level) { return At(price_TowerAmmoSmall, level - 1); }
    static std::optional<int> NextCatapultAmmoBigPrice(int level) { return At(price_CatapultAmmoBig, level - 1); }
    static std::optional<int> NextCatapultAmmoSmallPrice(int level) { return At(price_CatapultAmmoSmall, level - 1); }
    // The experience needed at a player level, the level clamped to the table.
    static int ExperienceForLevel(int playerLevel);

private:
    static std::optional<int> At(const std::vector<int>& table, int index) {
        if (index < 0 || index >= static_cast<int>(table.size())) return std::nullopt;
        return table[static_cast<size_t>(index)];
    }
};
