/*
 * Holds one process-wide description of the enemy in the coming battle, written in a single call
 * and then read field by field. The fields fall into a core shared by both kinds of battle, a
 * group for invasions and a group for colony defence. No field records which kind was set, so that
 * knowledge has to travel by another way. Setting must come before reading, since until then the
 * fields hold zeros and empty lists.
 */
#pragma once
// The enemy city or colony chosen on the map, handed to the battle that loads
// next. Each setter writes only its own fields: what the last setter did not
// write keeps the values of an earlier battle. Nothing here is saved.
#include <vector>

#include "state/GameEnums.h"

// All members are static, so no instance is needed and there is one value of each for the whole
// program. The inline keyword lets the definitions sit in the header while every source file that
// includes it shares the same variables. The fields are public and unlocked: code can change one
// without a setter, and access from several threads would need its own synchronisation.
class EnemyPrefsController {
public:
    static inline int LevelIndex = 0;      // map index of the city
    static inline int CityStrength = 0;
    static inline int CityCostIndex = 0;   // invasion only
    static inline int CityDifficultyIndex = 0;   // colony defence only
    static inline CityTerrain TerrainSelected{};
    static inline Faction FactionSelected{};
    static inline int WallLvl = 0;
    static inline int WallSkin = 0;
    static inline int TowerLvl = 0;
    static inline int TowerAmmoBigLvl = 0;
    static inline int TowerAmmoSmallLvl = 0;
    // Holds its own copy of the caller's list, so the caller may change or destroy the original
    // after the setter returns.
    static inline std::vector<TowerAmmoType> TowerAmmo;
    static inline int CatapultLvl = 0;
    static inline int CatapultAmmoBigLvl = 0;
    static inline int CatapultAmmoSmallLvl = 0;
    static inline std::vector<CatapultAmmoType> CatapultAmmo;
    static inline bool AreArchersSecondLevel = false;
    static inline int ArchersAmount = 0;
    static inline int ArchersLvl = 0;
    static inline int AllSoldiersStrengthIndex = 0;
    // Invasion only.
    static inline std::vector<bool> ArePreSoldiersSecondLevel;
    // The lengths of this list and its two neighbours are stored as passed and not compared, so
    // code that walks them by a common index relies on the caller for equal sizes.
    static inline std::vector<int> PreSoldiersPerCohort;
    static inline std::vector<UnitType> PreSoldiersPreSpawn;
    // A single flag for these soldiers, unlike the pre-soldiers above, which have a list of flags.
    static inline bool AreSoldiersSecondLevel = false;
    static inline int SoldiersPerCohort = 0;
    static inline float SoldiersSpawnTime = 0.0f;
    // Colony defence only.
    static inline std::vector<bool> AreArmySoldiersSecondLevel;
    static inline std::vector<int> ArmySoldiersPerCohort;
    static inline std::vector<UnitType> ArmySoldiers;

    // Many neighbouring parameters are plain int, so two swapped arguments still compile and land
    // in the wrong fields; check each call against this order.
    static void SetConfigurationInvasion(int levelIndex, int cityStrength, int costIndex, CityTerrain terrainSelected,
                                         Faction factionSelected, int wallLvl, int wallSkin, int towerLvl,
                                         int towerAmmoBigLvl, int towerAmmoSmallLvl,
                                         const std::vector<TowerAmmoType>& towerAmmo, int catapultLvl,
                                         int catapultAmmoBigLvl, int catapultAmmoSmallLvl,
                                         const std::vector<CatapultAmmoType>& catapultAmmo,
                                         bool areArchersSecondLevel, int archersAmount, int archersLvl,
                                         int allSoldiersStrengthIndex,
                                         const std::vector<bool>& arePreSoldiersSecondLevel,
                                         const std::vector<int>& preSoldierPerCohort,
                                         const std::vector<UnitType>& preSoldiersPreSpawn,
                                         bool areSoldiersSecondLevel, int soldiersPerCohort,
                                         float soldiersSpawnTime);

    // Takes no spawn time or single cohort size: the defending battle's soldiers are described by
    // the three lists at the end.
    static void SetConfigurationDefendColony(int levelIndex, int cityStrength, CityTerrain terrainSelected,
                                             Faction factionSelected, int wallLvl, int wallSkin,
                                             int cityDifficultyIndex, int towerLvl, int towerAmmoBigLvl,
                                             int towerAmmoSmallLvl, const std::vector<TowerAmmoType>& towerAmmo,
                                             int catapultLvl, int catapultAmmoBigLvl, int catapultAmmoSmallLvl,
                                             const std::vector<CatapultAmmoType>& catapultAmmo,
                                             bool areArchersSecondLevel, int archersAmount, int archersLvl,
                                             int allSoldiersStrengthIndex,
                                             const std::vector<bool>& areArmySoldiersSecondLevel,
                                             const std::vector<int>& armySoldiersPerCohort,
                                             const std::vector<UnitType>& armySoldiers);

    // Every field back to its zero value (tests).
    static void ResetStaticState();
};
