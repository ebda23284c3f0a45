/*
 * Declares one all-static class: public fields hold the tunable values, and methods compute
 * battle, map and store numbers from them. A single macro list gives each listed field its type,
 * name and default; the class expands it into definitions, and the reset expands it again into
 * assignments. Methods that depend on the wave turn it into a faction and then into an index for
 * four-entry tables. Methods that depend on progress ask the installed save reader at each call,
 * so nothing is cached between calls. Remote values are written through pointers to these same
 * fields, so a write shows in the next result.
 */
#pragma once
// The balance configuration: every tunable number of the game with its
// built-in default, and the formulas that turn them into what the battle, the
// map and the store use. Everything is static; other code reads the fields
// directly. Only the remote configuration (through RemoteFields), three run-time
// counters and a few flags write them.
//
// Floats are 32-bit and every formula is evaluated in float in the order it is
// written (the build turns off fused multiply-add), so the tables match the
// balance sheets to the last digit. Float results become ints through
// engine::FloatToInt: truncation, and +infinity gives -2147483648.
#include "state/ConfigSaveReader.h"
#include "state/GameEnums.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A forward declaration is enough, since the fields only hold shared pointers to it. Code that
// looks inside a pack needs the full definition.
class OfferPackDefinition;  // the offer-pack record of live operations

namespace config_types {
// These aliases carry weight in the macro list: a type written as std::array<int, 4> would be
// split at its comma into two macro arguments, while Ints<4> passes as one. Give any new type that
// contains a comma an alias as well.
template <size_t N> using Ints = std::array<int, N>;
// Listing fewer values than N compiles and leaves the rest at 0, while listing more is an error.
// Check the count when a table is resized, since formulas index some tables by era.
template <size_t N> using Floats = std::array<float, N>;
// Used for the unit names, which start as empty strings and are filled by PrepareTranslations.
template <size_t N> using Strings = std::array<std::string, N>;
using FactionOrder = std::array<Faction, 3>;
using OfferPackList = std::vector<std::shared_ptr<OfferPackDefinition>>;
} // namespace config_types

// Every field with its type and default, in one list: the class declares the
// fields from it and ResetToDefaults assigns the same defaults, so the two
// cannot drift apart. F(type, name, default initialiser...).
// clang-format off
#define ORVANTHE_CONFIG_FIELDS(F) \
    /* eras and wave composition */ \
    F(int, ITALIAN_WAVE_END, 100) \
    F(int, GALLIC_WAVE_END, 350) \
    F(int, IBERIAN_WAVE_END, 800) \
    F(int, CARTHAGINIAN_WAVE_END, 1500) \
    F(int, miniWavesPerWave, 3) \
    F(int, waveArmyPerWave, 10) \
    F(int, waveSiegePerWave, 20) \
    F(int, waveElephantPerWave, 30) \
    F(int, waveCohortQuantityMin, 1) \
    F(float, waveCohortQuantityIncrement, 0.09f) \
    F(float, waveUnitsEnemy_Amount_Base, 4.0f) \
    F(Floats<4>, waveUnitsEnemy_Amount_Increment, 0.8f, 0.287f, 0.15f, 0.0934f) \
    F(float, waveUnitsEnemy_Amount_Army_Min, 18.0f) \
    F(float, waveDravikanTime, 60.0f) \
    F(Floats<3>, waveDravikanEachTime, 10.0f, 35.0f, 61.0f) \
    /* enemy statistics and rewards by era */ \
    F(Floats<4>, waveUnitsEnemy_Stats_Hp_Base, 70.0f, 70.0f, 70.0f, 70.0f) \
    F(Floats<4>, waveUnitsEnemy_Stats_Hp_Increment, 22.0f, 22.0f, 22.0f, 22.0f) \
    F(Floats<4>, waveUnitsEnemy_Stats_Attack_Base, 8.0f, 8.0f, 8.0f, 8.0f) \
    F(Floats<4>, waveUnitsEnemy_Stats_Attack_Increment, 8.0f, 8.0f, 8.0f, 8.0f) \
    F(Floats<4>, waveUnitsEnemy_Gold_Base, 3.0f, 3.0f, 3.0f, 3.0f) \
    F(Floats<4>, waveUnitsEnemy_Gold_Increment, 36.0f, 36.0f, 36.0f, 36.0f) \
    F(Floats<4>, waveUnitsEnemy_Exp_Base, 10.0f, 10.0f, 10.0f, 10.0f) \
    F(Floats<4>, waveUnitsEnemy_Exp_Increment, 1.0f, 1.0f, 1.0f, 1.0f) \
    F(float, waveUnitsEnemy_Stats_Attack_Ranged_Multiplier, 0.7f) \
    /* pandemonium waves */ \
    F(int, pandemoniumMinWaves, 14) \
    F(int, pandemoniumWaves, 8) \
    F(float, pandemoniumChance, 0.3f) \
    F(float, pandemoniumDifficultyAmountBase, 1.05f) \
    F(float, pandemoniumDifficultyAmountIncrement, 0.05f) \
    F(std::string, pandemoniumCounterKey, "pandemoniumCnt") \
    F(std::string, pandemoniumRepeatedKey, "pandemoniumRepeat") \
    F(bool, pandemoniumActivated, false) \
    /* home units */ \
    F(int, unitStats_Dravikan_Melee_Hp, 20) \
    F(int, unitStats_Dravikan_Melee_Attack, 3) \
    F(int, unitStats_Dravikan_Melee_RangedAttack, 1) \
    F(int, unitStats_Dravikan_Melee_Defence, 0) \
    F(CohortSubType, unitStats_Dravikan_Melee_Type, CohortSubType::None) \
    F(int, unitStats_Dravikan_Melee_Hp_Upgrade, 7) \
    F(int, unitStats_Dravikan_Melee_Attack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Melee_RangedAttack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Melee_Defence_Upgrade, 1) \
    F(int, unitStats_Dravikan_Spear_Hp, 41) \
    F(int, unitStats_Dravikan_Spear_Attack, 4) \
    F(int, unitStats_Dravikan_Spear_RangedAttack, 0) \
    F(int, unitStats_Dravikan_Spear_Defence, 3) \
    F(CohortSubType, unitStats_Dravikan_Spear_Type, CohortSubType::Spear) \
    F(int, unitStats_Dravikan_Spear_Hp_Upgrade, 9) \
    F(int, unitStats_Dravikan_Spear_Attack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Spear_RangedAttack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Spear_Defence_Upgrade, 1) \
    F(int, unitStats_Dravikan_Ranged_Hp, 68) \
    F(int, unitStats_Dravikan_Ranged_Attack, 0) \
    F(int, unitStats_Dravikan_Ranged_RangedAttack, 3) \
    F(int, unitStats_Dravikan_Ranged_Defence, 6) \
    F(CohortSubType, unitStats_Dravikan_Ranged_Type, CohortSubType::Javaline) \
    F(int, unitStats_Dravikan_Ranged_Hp_Upgrade, 9) \
    F(int, unitStats_Dravikan_Ranged_Attack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Ranged_RangedAttack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Ranged_Defence_Upgrade, 1) \
    F(int, unitStats_Dravikan_Mounted_Hp, 122) \
    F(int, unitStats_Dravikan_Mounted_Attack, 13) \
    F(int, unitStats_Dravikan_Mounted_RangedAttack, 0) \
    F(int, unitStats_Dravikan_Mounted_Defence, 12) \
    F(CohortSubType, unitStats_Dravikan_Mounted_Type, CohortSubType::Mounted) \
    F(int, unitStats_Dravikan_Mounted_Hp_Upgrade, 9) \
    F(int, unitStats_Dravikan_Mounted_Attack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Mounted_RangedAttack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Mounted_Defence_Upgrade, 1) \
    F(int, unitStats_Dravikan_Siege_Hp, 1000) \
    F(int, unitStats_Dravikan_Siege_Attack, 30) \
    F(int, unitStats_Dravikan_Siege_RangedAttack, 0) \
    F(int, unitStats_Dravikan_Siege_Defence, 50) \
    F(CohortSubType, unitStats_Dravikan_Siege_Type, CohortSubType::None) \
    F(int, unitStats_Dravikan_Siege_Hp_Upgrade, 150) \
    F(int, unitStats_Dravikan_Siege_Attack_Upgrade, 10) \
    F(int, unitStats_Dravikan_Siege_RangedAttack_Upgrade, 1) \
    F(int, unitStats_Dravikan_Siege_Defence_Upgrade, 5) \
    /* other unit values */ \
    F(Ints<6>, upgradeLvlCohort, 2, 5, 8, 11, 14, 17) \
    F(float, unitStats_Dravikan_Archer_AttackBase, 5.0f) \
    F(float, unitStats_Dravikan_Archer_AttackPerLevel, 0.1f) \
    F(float, unitStats_General_ObstacleCastDistance, 1.25f) \
    F(float, bonusDamageSpearVsMounted, 0.5f) \
    F(float, bonusDamageMountedVsJavaline, 0.5f) \
    F(float, bonusDamageJavalineVsSpear, 0.5f) \
    F(float, bonusSmallAmmoVsSoldier, 0.5f) \
    F(float, bonusBigAmmoVsSiege, 5.0f) \
    F(Strings<5>, unitsStats_Soldier_Name) \
    F(Strings<9>, unitsStats_Mercenary_Name) \
    /* invasion army slot costs */ \
    F(float, unitStats_Italian_Melee_Cost, 5.0f) \
    F(float, unitStats_Italian_Ranged_Cost, 5.0f) \
    F(float, unitStats_Italian_Mounted_Cost, 5.0f) \
    F(float, unitStats_Gaul_Melee_Cost, 5.0f) \
    F(float, unitStats_Gaul_Spear_Cost, 5.0f) \
    F(float, unitStats_Iberian_Ranged_Cost, 5.0f) \
    F(float, unitStats_Iberian_Mounted_Cost, 5.0f) \
    F(float, unitStats_Carthaginian_Melee_Cost, 5.0f) \
    F(float, unitStats_Carthaginian_Spear_Cost, 5.0f) \
    F(float, unitStats_Dravikan_Melee_Cost, 1.0f) \
    F(float, unitStats_Dravikan_Spear_Cost, 1.0f) \
    F(float, unitStats_Dravikan_Ranged_Cost, 1.0f) \
    F(float, unitStats_Dravikan_Mounted_Cost, 1.0f) \
    F(float, unitStats_Dravikan_Siege_Cost, 1.0f) \
    F(float, unitStats_Hero_Cost, 2.0f) \
    /* heroes */ \
    F(float, unitStats_Hero_Hp_PerLevel, 3.5f) \
    F(float, unitStats_Hero_Attack_PerLevel, 0.75f) \
    F(float, unitStats_Hero_RangedAttack_PerLevel, 0.75f) \
    F(float, unitStats_Hero_Defence_PerLevel, 0.25f) \
    F(int, heroesMaxLevel, 150) \
    F(Ints<5>, heroesPrices, 1, 2, 3, 4, 5) \
    F(Ints<15>, storeHeroUpgradePrices, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15) \
    F(Ints<4>, storePriceHero, 400, 200, 0, 100) \
    F(int, store_herobarbarian_price, -1) \
    F(int, store_herogladiator_price, -1) \
    F(int, store_herodravikan_price, -1) \
    F(int, store_herovesta_price, -1) \
    F(int, store_herogladiatrix_price, -1) \
    F(int, store_heroripper_price, -1) \
    F(int, heroTutorialWaveUnlock, 35) \
    F(float, heroeDravikanCommanderAttack, 0.25f) \
    F(float, heroeDravikanCommanderHealth, 0.25f) \
    F(float, heroeBarbarianCommanderFear, 0.05f) \
    F(float, heroeGladiatorCriticalHitChance, 0.05f) \
    F(float, heroeGladiatorCriticalHitDamage, 15.0f) \
    F(float, heroeArcaniExtraMoney, 0.15f) \
    F(float, heroeGladiatrixBleedChance, 0.3f) \
    F(float, heroeGladiatrixBleedDPSPercentage, 0.05f) \
    F(float, heroeVestaAttackspeedMultiplier, 1.25f) \
    F(float, heroeRipperAttackDotRadius, 0.5f) \
    F(float, heroeRipperAttackRange, 1.5f) \
    /* defences and battle pacing */ \
    F(float, lifeWallBase, 100.0f) \
    F(float, lifePerWallLevel, 50.0f) \
    F(float, cooldownTower, 5.0f) \
    F(float, cooldownTowerBase, 0.6f) \
    F(float, cooldownTowerPerLevel, 0.01f) \
    F(float, cooldownCatapult, 5.0f) \
    F(float, cooldownCatapultBase, 0.25f) \
    F(float, cooldownCatapultPerLevel, 0.01f) \
    F(float, damageTowerAmmoSmallBase, 2.0f) \
    F(float, damageTowerAmmoSmallPerLevel, 0.2f) \
    F(float, damageTowerAmmoBigBase, 4.0f) \
    F(float, damageTowerAmmoBigPerLevel, 0.4f) \
    F(float, damageCatapultAmmoSmallBase, 1.2f) \
    F(float, damageCatapultAmmoSmallPerLevel, 0.135f) \
    F(float, damageCatapultAmmoBigBase, 3.6f) \
    F(float, damageCatapultAmmoBigPerLevel, 0.405f) \
    F(float, spawnTimeStartPlayer, 1.0f) \
    F(float, spawnTimeStartBarbarian, 0.0f) \
    F(float, spawnTimeIncrementBase, 0.015f) \
    F(float, spawnTimeRequiredPerUnit, 0.5f) \
    F(float, speedNormal, 1.0f) \
    F(float, speedFast, 2.0f) \
    F(Ints<5>, tavernWallUnlockCondition, 12, 40, 80, 120, 150) \
    /* the general's technology tree and player levels */ \
    F(float, playerExperienceBase, 10.0f) \
    F(float, playerExperienceMultiplier, 6.0f) \
    F(int, playerExperiencePointsPerLevel, 3) \
    F(float, generalResetCostPerLevel, 0.5f) \
    F(int, generalPowerMaxUpgrade, 10) \
    F(Ints<10>, generalPowerUnlock_WarCry, 2, 6, 10, 14, 18, 22, 36, 46, 54, 70) \
    F(Ints<10>, generalPowerUnlock_Arrows, 12, 20, 28, 40, 50, 58, 66, 80, 90, 106) \
    F(Ints<10>, generalPowerUnlock_Boulders, 32, 44, 60, 74, 96, 118, 128, 140, 150, 160) \
    F(int, generalPowerCostUpgrade_WarCry, 3) \
    F(int, generalPowerCostUpgrade_Arrows, 3) \
    F(int, generalPowerCostUpgrade_Boulders, 3) \
    F(float, generalPowerWarCryDamageBase, 0.0f) \
    F(float, generalPowerWarCryDamagePerLevel, 0.03f) \
    F(float, generalPowerWarCryDurationBase, 4.0f) \
    F(float, generalPowerWarCryDurationPerLevel, 0.2f) \
    F(float, generalPowerWarCryCooldown, 5.0f) \
    F(float, generalPowerWarCryCooldownBase, 0.25f) \
    F(float, generalPowerWarCryCooldownPerLevel, 0.025f) \
    F(float, generalPowerBouldersDamageBase, 30.0f) \
    F(float, generalPowerBouldersDamagePerLevel, 10.0f) \
    F(float, generalPowerBouldersCooldown, 15.0f) \
    F(float, generalPowerBouldersCooldownBase, 0.25f) \
    F(float, generalPowerBouldersCooldownPerLevel, 0.025f) \
    F(float, generalPowerArrowsDamageBase, 8.0f) \
    F(float, generalPowerArrowsDamagePerLevel, 6.0f) \
    F(float, generalPowerArrowsCooldown, 10.0f) \
    F(float, generalPowerArrowsCooldownBase, 0.25f) \
    F(float, generalPowerArrowsCooldownPerLevel, 0.025f) \
    F(int, generalBaseMaxUpgrade, 25) \
    F(int, generalBaseCostUpgrade, 1) \
    F(float, generalBaseTowerDamagePerLevel, 0.01f) \
    F(float, generalBaseCatapultDamagePerLevel, 0.01f) \
    F(float, generalBaseWallHpPerLevel, 0.01f) \
    F(float, generalBaseArchersDamagePerLevel, 0.01f) \
    F(float, generalBaseArchersRangePerLevel, 0.01f) \
    F(float, generalBaseIncomeColonyPerLevel, 0.01f) \
    F(float, generalBaseIncomeKillPerLevel, 0.004f) \
    F(float, generalBaseExperienceKillPerLevel, 0.004f) \
    F(int, generalArmyMaxUpgrade, 25) \
    F(int, generalArmyCostUpgrade, 1) \
    F(float, generalArmyMeleeDamagePerLevel, 0.01f) \
    F(float, generalArmyRangedDamagePerLevel, 0.01f) \
    F(float, generalArmySiegeDamagePerLevel, 0.01f) \
    F(float, generalArmySiegeHealthPerLevel, 0.01f) \
    F(float, generalArmySpawnCooldown, 0.01f) \
    F(float, generalArmyHeroHealthPerLevel, 0.01f) \
    F(float, generalArmyHeroDamagePerLevel, 0.01f) \
    F(float, generalArmyMercenaryCostPerLevel, 0.02f) \
    /* colonies and the map */ \
    F(int, colonyColoniesRequiredToUnlock, 8) \
    F(Ints<3>, colonyCrystalsReward, 1, 2, 3) \
    F(float, colonyIncomeTime, 60.0f) \
    F(float, colonyIncomeBase, 5.0f) \
    F(float, colonyIncomeMultiplier, 0.22f) \
    F(Floats<4>, upgradeColonyPriceBase, 15.0f, 15.0f, 15.0f, 15.0f) \
    F(Floats<4>, upgradeColonyPriceMultiplier, 30.0f, 30.0f, 30.0f, 30.0f) \
    F(Ints<155>, colonyCostIndex_hardcoded, ORVANTHE_COLONY_COST_INDEX) \
    F(Floats<9>, storeRequirementMercenary, 1.6f, 5.0f, 10.0f, 18.0f, 28.0f, 40.0f, 60.0f, 75.0f, 92.0f) \
    /* bank */ \
    F(int, bankColoniesRequiredToUnlock, 3) \
    F(int, bankMinutesFullMin, 3) \
    F(int, bankMinutesFull, 360) \
    F(int, bankMinutesFullRepeat, 720) \
    F(Floats<21>, bankMultiplier, 0.1f, 0.13f, 0.16f, 0.19f, 0.22f, 0.25f, 0.28f, 0.31f, 0.34f, 0.37f, 0.4f, \
      0.43f, 0.46f, 0.49f, 0.52f, 0.55f, 0.58f, 0.61f, 0.64f, 0.67f, 0.7f) \
    F(Ints<21>, bankPrice, 0, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53) \
    F(float, bankExtraMultiplier, 0.25f) \
    F(float, bankExtraRequired, 0.2f) \
    /* store, chests, cards and rewards */ \
    F(Ints<6>, iapReward, 40, 205, 420, 860, 2200, 4500) \
    F(Ints<6>, offerGemsReward, 120, 280, 600, 1000, 2800, 4000) \
    F(int, offerMinWave, 21) \
    F(int, offerWaveFlag, 25) \
    F(int, offerRatioMin, 25) \
    F(int, offerRatioMax, 35) \
    F(int, gemsToXP, 4) \
    F(int, goldMagicNumber, 8) \
    F(int, rewardWavesGems, 5) \
    F(Ints<2>, storePriceCardPack, 12, 15) \
    F(Ints<9>, storePriceMercenary, 10, 20, 35, 45, 60, 80, 120, 140, 175) \
    F(float, storeConfirmTimeout, 5.0f) \
    F(float, goldCardCost, 18.0f) \
    F(float, silverCardCost, 6.0f) \
    F(float, bronzeCardCost, 2.0f) \
    F(float, goldCoinCost, 2.0f) \
    F(float, expPotionCost, 0.4f) \
    F(float, gemsCost, 1.0f) \
    F(int, chestRewardType, 0) \
    F(std::string, cardBasicChanceString) \
    F(std::string, cardAdvancedChanceString) \
    F(std::string, potions_json) \
    F(int, potionsReward, 0) \
    F(Floats<10>, cardsEffectBronze, 35.0f, 25.0f, 25.0f, 25.0f, 25.0f, 30.0f, 30.0f, 30.0f, 20.0f, 10.0f) \
    F(Floats<10>, cardsEffectSilver, 85.0f, 60.0f, 60.0f, 60.0f, 60.0f, 75.0f, 75.0f, 75.0f, 50.0f, 25.0f) \
    F(Floats<10>, cardsEffectGold, 210.0f, 150.0f, 150.0f, 150.0f, 150.0f, 180.0f, 180.0f, 180.0f, 120.0f, 60.0f) \
    /* ads, rating and autosave pacing */ \
    F(float, autoSaveTime, 90.0f) \
    F(int, adsWaveStart, 7) \
    F(int, adsWaveFlag, 4) \
    F(int, adsShowInterstitialCounter, 16) \
    F(int, adsInterstitialCounter, 0) \
    F(int, adsInterstitialCounterWinWave, 1) \
    F(int, adsInterstitialCounterLoseWave, 1) \
    F(int, adsInterstitialCounterWinInvasion, 1) \
    F(int, adsInterstitialCounterLoseInvasion, 1) \
    F(int, adsInterstitialCounterWinDefence, 1) \
    F(int, adsInterstitialCounterLoseDefence, 1) \
    F(int, adsVideoMinWave, 10) \
    F(double, adsVideoMoneyPerWave, static_cast<double>(0.9f)) \
    F(int, adsVideoCounter, 0) \
    F(int, adsVideoCounterFlag, 4) \
    F(int, adsVideoCounterWinWave, 1) \
    F(int, adsVideoCounterLoseWave, 2) \
    F(int, adsVideoCounterWinInvasion, 1) \
    F(int, adsVideoCounterLoseInvasion, 1) \
    F(int, adsVideoCounterWinDefence, 1) \
    F(int, adsVideoCounterLoseDefence, 1) \
    F(int, rateMinWave, 23) \
    F(int, rateWaveReminder, 20) \
    F(float, rateMoneyPerWave, 2.0f) \
    F(float, rateProbability, 0.25f) \
    F(int, waveShowAdHealthWall, 10) \
    F(int, intervalsWavesLostShowAdHealthWall, 0) \
    /* offer packs */ \
    F(bool, offerspacks_enabled, true) \
    F(int, offerPackMinWave, 0) \
    F(int, offerPackInterval, 0) \
    F(int, variableOfferPackTime, 0) \
    F(int, amountOfOfferPacks, 0) \
    F(OfferPackList, offerPacks) \
    F(std::string, currencyNotFloat) \
    /* live operations and the archery challenge */ \
    F(int, ColliseumEventsMaxTickets, 3) \
    F(std::string, calendarRewardsJson) \
    F(std::string, missionsConfigJson) \
    F(Ints<4>, dailiesGemBaseReward, 1, 2, 2, 3) \
    F(int, dailiesGemMinModifier, 2) \
    F(int, dailiesGemMaxModifier, 4) \
    F(int, maxAmountOfDailies, 5) \
    F(int, maxAmountOfWeeklies, 3) \
    F(int, challengeLives, 3) \
    F(int, maxValentineChallengeTries, 3) \
    F(int, eventTotalWaves, 54) \
    F(FactionOrder, eventFactionOrder, Faction::Italian, Faction::Gallic, Faction::Iberian) \
    F(int, eventWaveMinEnemies, 16) \
    F(int, eventWaveMaxEnemies, 27) \
    F(float, eventTimeBetweenEnemies, 2.64f) \
    F(float, eventDeltaTimeNoise, 1.0f) \
    F(float, eventBasicSoldierMin, 1.0f) \
    F(float, eventBasicSoldierMax, 0.3f) \
    F(float, eventAdvancedSoldierMin, 0.0f) \
    F(float, eventAdvancedSoldierMax, 0.25f) \
    F(float, eventBasicShieldedMin, 0.0f) \
    F(float, eventBasicShieldedMax, 0.2f) \
    F(float, eventAdvancedShieldedMin, 0.0f) \
    F(float, eventAdvancedShieldedMax, 0.1f) \
    F(float, eventBasicMountedMin, 0.0f) \
    F(float, eventBasicMountedMax, 0.1f) \
    F(float, eventAdvancedMountedMin, 0.0f) \
    F(float, eventAdvancedMountedMax, 0.05f) \
    F(Ints<6>, eventHeroHealthBonuses, 0, 1, 3, 5, 7, 9) \
    F(Ints<6>, eventWallHealthBonuses, 0, 1, 2, 3, 4, 5) \
    F(Ints<6>, eventSiegeHealthBonuses, 0, 2, 4, 6, 8, 10) \
    F(Ints<6>, eventCatapultShowerBonuses, 0, 1, 2, 3, 4, 5) \
    F(Ints<6>, eventCatapultDamageBonuses, 0, 1, 2, 3, 4, 5) \
    F(Ints<6>, eventTowerDamageBonuses, 0, 1, 2, 3, 4, 5) \
    /* other */ \
    F(std::string, serverTimeHttps, ConfigPrefsController::ServerTimeAddress(kDefaultServerTimeHost)) \
    F(bool, offlineMessagesShown, false)

// Cost index of map city c (1..155) at entry c - 1. Entries 0..119 are a
// permutation of the first region's 0..119.
#define ORVANTHE_COLONY_COST_INDEX \
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, \
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, \
    40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 64, 65, 66, 67, 68, \
    69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 92, 93, 94, \
    95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 55, \
    56, 57, 58, 59, 60, 61, 62, 63, 86, 87, 88, 89, 90, 91, 114, 115, 116, 117, 118, 119, \
    12, 13, 14, 22, 26, 30, 32, 35, 40, 42, 45, 49, 51, 55, 61, 68, 70, 74, 78, 80, \
    84, 90, 94, 96, 100, 104, 106, 109, 114, 120, 151, 152, 153, 154, 155
// clang-format on

class ConfigPrefsController {
public:
    // Brings the aliases into the class, so the unqualified names in the field list resolve here
    // and in the member functions, and other code can write ConfigPrefsController::Ints<4>.
    template <size_t N> using Ints = config_types::Ints<N>;
    template <size_t N> using Floats = config_types::Floats<N>;
    template <size_t N> using Strings = config_types::Strings<N>;
    using FactionOrder = config_types::FactionOrder;
    using OfferPackList = config_types::OfferPackList;

    // The server-clock endpoint is "/GetDravikTimestamp" on a host that the
    // settings choose; this is the host until they do.
    static constexpr std::string_view kDefaultServerTimeHost = "localhost";
    // Has to stand above the field list, as does the default host, because the default of
    // serverTimeHttps calls it while the class is still being defined. The host is inserted as
    // given, so pass it without a scheme or path.
    static std::string ServerTimeAddress(std::string_view host) {
        return "https://" + std::string(host) + "/GetDravikTimestamp";
    }

// static inline lets the definition live in the header with one object shared by the whole
// program. The braces reject narrowing, so a default of 2.5 for an int field fails to compile, and
// an empty default gives 0, false or an empty string.
#define ORVANTHE_DECLARE_CONFIG_FIELD(type, name, ...) static inline type name = type{__VA_ARGS__};
    // An entry such as F(int, miniWavesPerWave, 3) becomes a public, writable member set to
    // int{3}. To add a field, add one line to the list: declaration and reset both follow from it.
    // A remote key is separate and needs its own entry in RemoteFields.
    ORVANTHE_CONFIG_FIELDS(ORVANTHE_DECLARE_CONFIG_FIELD)
#undef ORVANTHE_DECLARE_CONFIG_FIELD

    static constexpr int levelsPerSoldier = 12;     // hero levels per escort soldier
    // Reached at hero level 96, since 8 x 12 = 96. The constants here are constexpr and stand
    // outside the field list, so neither a reset nor the remote configuration changes them. It
    // does not limit the count taken from the player's level, which reaches its own top at 2 plus
    // the six entries of upgradeLvlCohort.
    static constexpr int maxAmountOfSoldiers = 8;   // most escort soldiers of a hero
    static constexpr int CARD_MAX_COUNT = 3;

    // Every field back to its built-in default (run-time counters and flags
    // included). The save reader is left as it is.
    static void ResetToDefaults();

    // The reader of the player's saved state; null puts back the fresh-player one.
    static void SetSaveReader(std::shared_ptr<const ConfigSaveReader> reader);
    // Returns the installed reader, or the default one if none is set, so there is always an
    // object to ask. Use the reference at once and do not store it: installing another reader can
    // destroy the object behind it.
    static const ConfigSaveReader& SaveReader();

    // --- remote configuration -------------------------------------------------
    // Where a remote key's value lands. A double field is read as a float and
    // widened. The JSON payloads handed to other code (chests, promotion, offer
    // packs) are not fields here and are not listed.
    using FieldRef = std::variant<int*, float*, double*, std::string*, bool*>;
    // Ties a remote key to the field it changes. The alternative held by the variant tells the
    // writer which type to parse, and the limits are 64-bit so that a value too large for an int
    // can be compared before it is narrowed.
    struct RemoteField {
        // Matched exactly, including case, and the styles are mixed: "ads_wave_flag" stands next
        // to "goldCardCost". It is an owned string because some keys are put together from a
        // number.
        std::string key;
        // Points at a static field and owns nothing. Writing through it changes the live
        // configuration immediately, without a later commit step.
        FieldRef field;
        // A whole-number value outside this range is refused (logged; the field keeps its value).
        int64_t min = INT32_MIN, max = INT32_MAX;
    };
    // In the order the remote configuration applies them.
    static const std::vector<RemoteField>& RemoteFields();
    // Null for a key that is not in the table, so check before use. Offer pack keys are not in the
    // table either; they come from OfferPackKey.
    static const RemoteField* FindRemoteField(std::string_view key);
    // The key of each offer pack: "offer_pack_" followed by 1 .. amountOfOfferPacks.
    static std::string OfferPackKey(int number);

    // --- eras and economy -----------------------------------------------------
    static Faction GetFaction(int _waveIndex);
    // Maps a wave to 0 to 3 for the tables with one entry per era: by default wave 100 gives 0,
    // wave 101 gives 1 and wave 801 gives 3. This relies on the four factions returned by
    // GetFaction having the values 1 to 4 in era order. Reordering that enumeration would select
    // the wrong entries or leave the tables.
    static int EraIndex(int wave) { return static_cast<int>(GetFaction(wave)) - 1; }
    // Whole gold for a wave, truncated. It uses the same line as GetWaveBarbarianIncomeMoney,
    // which keeps the fraction.
    static int GetGoldForWave(int wave);
    // The wave's gold times adsVideoMoneyPerWave, truncated. The remote key
    // "ads_video_money_per_wave" changes the factor.
    static int GetVideosIncome(int playerWave);
    // The wave's gold times rateMoneyPerWave, so by default twice the gold: 726 at wave 10.
    static int GetRateIncome(int playerWave);
    // Both arguments count from 0. The cheapest colony at its first level gives 5.22 / 5 = 1.044,
    // so 1, which is also the least a colony can pay. The cost index is the entry from
    // colonyCostIndex_hardcoded, not the city number.
    static int GetColonyIncome(int colonyCostIndex, int colonyLevel);
    // Sums the conquered cities known to the save reader and adds the general's colony bonus.
    // Cities without a cost entry or a level are logged and left out, and with nothing conquered
    // the result is 0.
    static int GetColoniesIncome();
    // The upgrade price depends on the hero's saved level in blocks of ten, not on which hero it
    // is. By default levels 30 to 39 cost 4, and the last price covers levels 140 and up.
    static int GetHeroPrice(int heroIndex);
    // Looks up one of ten amounts in the table of the card's grade; the first effect on a gold
    // card gives 210 by default. None or an effect past the table is logged and gives 0, while an
    // unknown grade gives 0 without a log entry.
    static float GetCardEffectAmount(CardEffect cardEffect, CardGrade cardGrade);
    // Half of the current wave's gold for each unit of the multiplier, rounded up. It depends on
    // saved progress, so the same pack is worth more at a later wave.
    static int GetGoldAmountInOfferPack(int goldMultiplier);

    // --- names ---------------------------------------------------------------------
    static void PrepareTranslations();
    // Looks the text up at each call, unlike unitsStats_Mercenary_Name, which keeps the copy made
    // by PrepareTranslations. An index without a key gives an empty string.
    static std::string GetMercenaryName(int index);
    // The returned view refers to a string literal, so it can be kept without copying.
    static std::string_view GetMercenaryNameKey(int index);  // "" outside 0..8

    // --- combat ------------------------------------------------------------------
    static float GetBalanceMultiplier(int waveIndex);
    // Wave types: 0 horde, 1 army, 2 elephants.
    static int GetUnitsBarbarianAmount(int _waveIndex, int _waveType);
    // Per soldier of an enemy cohort of _amountSoldiers (at least 1).
    static float GetUnitsBarbarianHealth(CohortType _type, CohortSubType _subType, int _waveIndex, int _amountSoldiers);
    // Includes the balance multiplier except for Siege with Mounted or Javaline, which use fixed
    // factors. A Ranged Javaline cohort gets the ranged multiplier: at wave 10 with ten soldiers,
    // 88 x 0.7 / 10 x 0.9 is about 5.54, against 7.92 for a melee cohort.
    static float GetUnitsBarbarianAttack(CohortType _type, CohortSubType _subType, int _waveIndex, int _amountSoldiers);
    // For any type but Siege, type and subtype make no difference: the result is always that of a
    // Ranged Javaline cohort.
    static float GetUnitBarbarianRangedAttack(CohortType _type, CohortSubType _subType, int _waveIndex, int _amountSoldiers);
    // Gold for one soldier. The wave's gold is split evenly, so a cohort of 12 at wave 10 gives
    // 363 / 12 = 30.25 each; the fraction is kept so that the shares still add up to about the
    // total.
    static float GetUnitsBarbarianIncomeMoney(int _waveIndex, int _amountSoldiers);
    // Gold of the whole cohort before it is split. The second argument has no effect on the
    // result.
    static float GetWaveBarbarianIncomeMoney(int _waveIndex, int _amountSoldiers);
    // Experience for one soldier, split the same way as gold: wave 10 has 10 + 1 x 10 = 20, so a
    // cohort of ten gives 2 each. A count below 1 is treated as 1, which avoids a division by
    // zero.
    static float GetUnitsBarbarianIncomeExp(int _waveIndex, int _amountSoldiers);
    // Enemies of invasions and colony defences: era 0, ten soldiers, no difficulty.
    static float GetUnitsScenarioBarbarianHealth(CohortType _type, CohortSubType _subType, int _waveIndex);
    // At wave 10 a melee soldier gets 8.8, a Ranged Javaline one 6.16 and a siege engine of
    // subtype None 44. The wave is used even past the first era, still with the values of era 0.
    static float GetUnitsScenarioBarbarianAttack(CohortType _type, CohortSubType _subType, int _waveIndex);
    // Ranged counterpart for the same fixed size of ten. Types other than Siege all get the Ranged
    // Javaline value.
    static float GetUnitsScenarioBarbarianRangedAttack(CohortType _type, CohortSubType _subType, int _waveIndex);
    // Home soldiers: level L = _upgradeLevel + 3 x _unitIndex.
    static float GetUnitsDravikanHealth(CohortType _type, CohortSubType _subType, int _unitIndex, int _upgradeLevel);
    // Close-combat damage with the siege or melee technology bonus added. A melee unit with index
    // 0 and upgrade level 4 has 3 + 1 x 4 = 7, and technology level 10 raises that to 7.7.
    static float GetUnitsDravikanAttack(CohortType _type, CohortSubType _subType, int _unitIndex, int _upgradeLevel);
    // Uses the RangedAttack values, so a Ranged unit at level 0 has 3 where its close-combat value
    // is 0. Melee and spear units also have an upgrade step here, so the result can be above 0 for
    // kinds that do not shoot.
    static float GetUnitsDravikanRangedAttack(CohortType _type, CohortSubType _subType, int _unitIndex, int _upgradeLevel);
    // Base plus upgrades only; no technology changes defence. A siege engine at level 2 has 50 + 5
    // x 2 = 60.
    static float GetUnitsDravikanDefence(CohortType _type, CohortSubType _subType, int _unitIndex, int _upgradeLevel);
    // Price of the next upgrade, found from the saved technology of the unit's line. The result is
    // 0 when the unit index is outside the saved list or the price table has no entry for that
    // level.
    static int GetUpgradeUnitPrice(CohortType _type, CohortSubType _subType, int _unitIndex);
    // The argument selects between two rules: above 0 it is a hero level and gives the size of the
    // escort, otherwise the saved player level gives the size of a normal cohort, from 2 to 8 by
    // default.
    static int GetSoldierAmmount(int heroLevel);
    // The base comes from the caller, as each hero has its own. Each level adds 3.5 by default,
    // and the hero health technology then scales the sum.
    static float GetUnitsDravikanHeroHealth(int baseHealth, int _heroLvl);
    // Adds 0.75 a level by default: base 20 at level 10 gives 27.5, before the hero damage
    // technology adds its percentage.
    static float GetUnitsDravikanHeroAttack(int baseAttack, int _heroLvl);
    // Has its own gain per level but shares the hero damage technology with the close-combat
    // attack, so one upgrade raises both.
    static float GetUnitsDravikanHeroRangedAttack(int baseRangedAttack, int _heroLvl);
    // Adds 0.25 a level by default, so base 5 at level 10 gives 7.5. The fraction is kept, and the
    // result does not depend on the save reader.
    static float GetUnitsDravikanHeroDefence(int baseDefence, int _heroLvl);
};
