/*
 * Derives the upgrade price tables and the experience table from era budgets, weights and step
 * counts. Initialize fills everything: SetUpgradePrice makes one rising price ramp per upgrade
 * line, then the soldier prices are dealt out to the unit types by unitOrder. The tables are
 * derived data, so a change to a budget, weight or step count shows only after Initialize runs
 * again.
 */
#include "state/BalancePrefsController.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr UnitType A = UnitType::Archer, P = UnitType::Spear, S = UnitType::Sword, M = UnitType::Mounted,
                   G = UnitType::Siege;
} // namespace

// 15 Archer, 21 Spear, 30 Sword, 12 Mounted and 12 Siege entries.
const std::array<UnitType, 90> BalancePrefsController::unitOrder = {
    S, S, S, P, P, S, P, S, S, P, P, P, A, S, A, A, S, S, P, A, S, S, A, P, A, S, P, M, S, M,
    M, S, S, P, P, G, P, G, G, S, S, S, P, A, G, S, M, P, A, G, S, M, P, A, G, S, M, S, S, S,
    P, A, G, S, M, P, A, G, S, M, P, A, G, S, M, P, A, G, S, M, P, A, G, S, M, P, A, G, S, M,
};

// Each era's share of the budget is spread over its steps as a linear ramp on top of the previous
// era's last price. With steps {2, 2} and shares 30 and 100, the first era gives 10, 20. The
// second has 100 - 2 x 20 = 60 left for its ramp and gives 40, 60, which again adds up to 100.
void BalancePrefsController::SetUpgradePrice(const Steps& upgradeIndex, float budgetWeight, std::vector<int>& priceToSet) {
    int start = 0;
    for (size_t i = 0; i < upgradeIndex.size(); ++i) {
        const int a = upgradeIndex[i];
        // An era without steps takes no slots, and the era after it starts its ramp from 0.
        if (a <= 0) continue;
        const int first = start;
        start += a;
        if (static_cast<int>(priceToSet.size()) < start) priceToSet.resize(static_cast<size_t>(start), 0);

        const int share = engine::FloatToInt(budgetFaction[i] * budgetWeight);
        // The ramp carries on from the previous era's last price, if that era had steps.
        int carry = 0;
        int b = share;
        if (i > 0 && upgradeIndex[i - 1] > 0) {
            // The previous era had at least one step, so first is at least 1 and the index is
            // valid.
            carry = priceToSet[static_cast<size_t>(first - 1)];
            b = share - carry * a;
        }
        // The increments 1 to a add up to a(a + 1) / 2, so dividing by that makes the ramp spend
        // b, apart from rounding to whole prices.
        const float step = static_cast<float>(b) / (static_cast<float>((a + 1) * a) * 0.5f);
        for (int j = 0; j < a; ++j)
            priceToSet[static_cast<size_t>(first + j)] = engine::FloatToInt(step * static_cast<float>(j + 1)) + carry;
    }
}

void BalancePrefsController::Initialize() {
    struct Line { const Steps* steps; float weight; std::vector<int>* prices; };
    const Line lines[] = {
        {&upgrades_Walls, budgetWeight_Walls, &price_Walls},
        {&upgrades_Archers, budgetWeight_Archers, &price_Archers},
        {&upgrades_Towers, budgetWeight_Towers, &price_Towers},
        {&upgrades_Catapults, budgetWeight_Catapults, &price_Catapults},
        {&upgrades_TowerAmmoBig, budgetWeight_TowerAmmoBig, &price_TowerAmmoBig},
        {&upgrades_TowerAmmoSmall, budgetWeight_TowerAmmoSmall, &price_TowerAmmoSmall},
        {&upgrades_CatapultAmmoBig, budgetWeight_CatapultAmmoBig, &price_CatapultAmmoBig},
        {&upgrades_CatapultAmmoSmall, budgetWeight_CatapultAmmoSmall, &price_CatapultAmmoSmall},
        {&upgrades_Soldiers, budgetWeight_Soldiers, &price_Soldiers},
    };
    for (const Line& line : lines) {
        int length = 0;
        for (int steps : *line.steps) length += std::max(steps, 0);
        // Sized to the sum of the positive step counts, the same slots SetUpgradePrice fills, and
        // cleared so that a repeated call keeps no old prices.
        line.prices->assign(static_cast<size_t>(length), 0);
        SetUpgradePrice(*line.steps, line.weight, *line.prices);
    }

    // Experience: the budget over all levels as a ramp of equal increments.
    const int levels = std::max(experience_Max_Level, 0);
    player_Exp_Levels.assign(static_cast<size_t>(levels), 0);
    // With a single level the divisor below would be 0; that level just needs 0 experience.
    if (levels > 1) {
        const float perLevel = static_cast<float>(experience_AllWaves) /
                               (static_cast<float>((experience_Max_Level - 1) * experience_Max_Level) * 0.5f);
        // With the default 165 levels the divisor is 164 x 165 / 2 = 13530, and 1140750 / 13530 is
        // about 84.3, rounded up to 85. Level 1 then needs 85 and level 164 needs 13940. Rounding
        // up makes the total slightly larger than the budget.
        const int increment = engine::CeilToInt(perLevel);
        for (int k = 1; k < levels; ++k) player_Exp_Levels[static_cast<size_t>(k)] = increment * k;
    }

    // Must follow the ramps, which would overwrite it. Only the opening price changes: with the
    // defaults the first wall step would otherwise cost about 49.
    if (!price_Walls.empty()) price_Walls[0] = 15;
    if (!price_Archers.empty()) price_Archers[0] = 15;

    price_Soldiers_Melee.clear();
    price_Soldiers_Spear.clear();
    price_Soldiers_Ranged.clear();
    price_Soldiers_Mounted.clear();
    price_Soldiers_Siege.clear();
    // Price j belongs to the unit type at unitOrder[j], so the melee list starts with soldier
    // prices 0, 1, 2 and 5. Prices beyond the 90 entries go to no type.
    const size_t count = std::min(price_Soldiers.size(), unitOrder.size());
    for (size_t j = 0; j < count; ++j) {
        switch (unitOrder[j]) {
            case UnitType::Archer: price_Soldiers_Ranged.push_back(price_Soldiers[j]); break;
            case UnitType::Spear: price_Soldiers_Spear.push_back(price_Soldiers[j]); break;
            case UnitType::Sword: price_Soldiers_Melee.push_back(price_Soldiers[j]); break;
            case UnitType::Mounted: price_Soldiers_Mounted.push_back(price_Soldiers[j]); break;
            case UnitType::Siege: price_Soldiers_Siege.push_back(price_Soldiers[j]); break;
        }
    }
}

void BalancePrefsController::ResetToDefaults() {
    upgrades_Walls = {43, 43, 44, 44};
    upgrades_Archers = {25, 25, 25, 25};
    upgrades_Towers = {24, 25, 25, 25};
    upgrades_Catapults = {24, 25, 25, 25};
    upgrades_TowerAmmoBig = {24, 25, 25, 25};
    upgrades_TowerAmmoSmall = {24, 25, 25, 25};
    upgrades_CatapultAmmoBig = {24, 25, 25, 25};
    upgrades_CatapultAmmoSmall = {24, 25, 25, 25};
    // Adds up to 90, the length of unitOrder, so each soldier price finds its unit type. A change
    // here needs a matching change there.
    upgrades_Soldiers = {22, 22, 23, 23};
    budgetFaction = {265358.0f, 3186984.0f, 15762982.0f, 52516648.0f};
    // The nine weights add up to 1, so the upgrade lines together share out each era's whole
    // budget.
    budgetWeight_Walls = 0.175f;
    budgetWeight_Archers = 0.175f;
    budgetWeight_Towers = 0.05f;
    budgetWeight_Catapults = 0.05f;
    budgetWeight_TowerAmmoBig = 0.05f;
    budgetWeight_TowerAmmoSmall = 0.05f;
    budgetWeight_CatapultAmmoBig = 0.05f;
    budgetWeight_CatapultAmmoSmall = 0.05f;
    budgetWeight_Soldiers = 0.35f;
    experience_Max_Level = 165;
    experience_AllWaves = 1140750;
    // Needed last, since the price and experience tables still hold values from the earlier
    // settings.
    Initialize();
}

int BalancePrefsController::ExperienceForLevel(int playerLevel) {
    if (player_Exp_Levels.empty()) return 0;
    const int last = static_cast<int>(player_Exp_Levels.size()) - 1;
    // Levels outside the table use its nearest end: with the defaults, level 200 gives the 13940
    // of level 164, and a negative level gives 0.
    return player_Exp_Levels[static_cast<size_t>(std::clamp(playerLevel, 0, last))];
}

namespace {
// The tables exist from the start, before the save model's first load rebuilds them.
const bool kTablesBuilt = (BalancePrefsController::Initialize(), true);
} // namespace
