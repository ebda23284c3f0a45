/*
 * Fills the shared record of the next battle's enemy, by one of two routes: an attack on a city or
 * the defence of a colony. Both setters copy their arguments straight into the static fields,
 * without range checks or derived values, and both write the same core of walls, towers, catapults
 * and archers. They part over the soldiers and one index each. The reset covers the fields of both
 * routes, so it is the one call here that leaves nothing from an earlier battle.
 */
#include "state/EnemyPrefsController.h"

// Leaves CityDifficultyIndex and the three army lists alone. After a defence with difficulty 3,
// for example, an invasion still shows CityDifficultyIndex as 3, so a reader must know which
// setter ran last.
void EnemyPrefsController::SetConfigurationInvasion(
    int levelIndex, int cityStrength, int costIndex, CityTerrain terrainSelected, Faction factionSelected,
    int wallLvl, int wallSkin, int towerLvl, int towerAmmoBigLvl, int towerAmmoSmallLvl,
    const std::vector<TowerAmmoType>& towerAmmo, int catapultLvl, int catapultAmmoBigLvl, int catapultAmmoSmallLvl,
    const std::vector<CatapultAmmoType>& catapultAmmo, bool areArchersSecondLevel, int archersAmount, int archersLvl,
    int allSoldiersStrengthIndex, const std::vector<bool>& arePreSoldiersSecondLevel,
    const std::vector<int>& preSoldierPerCohort, const std::vector<UnitType>& preSoldiersPreSpawn,
    bool areSoldiersSecondLevel, int soldiersPerCohort, float soldiersSpawnTime) {
    LevelIndex = levelIndex;
    CityStrength = cityStrength;
    CityCostIndex = costIndex;
    TerrainSelected = terrainSelected;
    FactionSelected = factionSelected;
    WallLvl = wallLvl;
    WallSkin = wallSkin;
    TowerLvl = towerLvl;
    TowerAmmoBigLvl = towerAmmoBigLvl;
    TowerAmmoSmallLvl = towerAmmoSmallLvl;
    // Vector assignment replaces the old contents: two entries passed over an earlier five leave
    // two, and an empty list empties the field.
    TowerAmmo = towerAmmo;
    CatapultLvl = catapultLvl;
    CatapultAmmoBigLvl = catapultAmmoBigLvl;
    CatapultAmmoSmallLvl = catapultAmmoSmallLvl;
    CatapultAmmo = catapultAmmo;
    AreArchersSecondLevel = areArchersSecondLevel;
    ArchersAmount = archersAmount;
    ArchersLvl = archersLvl;
    AllSoldiersStrengthIndex = allSoldiersStrengthIndex;
    ArePreSoldiersSecondLevel = arePreSoldiersSecondLevel;
    PreSoldiersPerCohort = preSoldierPerCohort;
    PreSoldiersPreSpawn = preSoldiersPreSpawn;
    AreSoldiersSecondLevel = areSoldiersSecondLevel;
    SoldiersPerCohort = soldiersPerCohort;
    SoldiersSpawnTime = soldiersSpawnTime;
}

// Leaves CityCostIndex and the whole soldier group from ArePreSoldiersSecondLevel to
// SoldiersSpawnTime alone. The argument order also differs from the invasion setter: no cost index
// follows cityStrength, and the difficulty index comes after wallSkin.
void EnemyPrefsController::SetConfigurationDefendColony(
    int levelIndex, int cityStrength, CityTerrain terrainSelected, Faction factionSelected, int wallLvl, int wallSkin,
    int cityDifficultyIndex, int towerLvl, int towerAmmoBigLvl, int towerAmmoSmallLvl,
    const std::vector<TowerAmmoType>& towerAmmo, int catapultLvl, int catapultAmmoBigLvl, int catapultAmmoSmallLvl,
    const std::vector<CatapultAmmoType>& catapultAmmo, bool areArchersSecondLevel, int archersAmount, int archersLvl,
    int allSoldiersStrengthIndex, const std::vector<bool>& areArmySoldiersSecondLevel,
    const std::vector<int>& armySoldiersPerCohort, const std::vector<UnitType>& armySoldiers) {
    LevelIndex = levelIndex;
    CityStrength = cityStrength;
    TerrainSelected = terrainSelected;
    FactionSelected = factionSelected;
    WallLvl = wallLvl;
    WallSkin = wallSkin;
    CityDifficultyIndex = cityDifficultyIndex;
    TowerLvl = towerLvl;
    TowerAmmoBigLvl = towerAmmoBigLvl;
    TowerAmmoSmallLvl = towerAmmoSmallLvl;
    TowerAmmo = towerAmmo;
    CatapultLvl = catapultLvl;
    CatapultAmmoBigLvl = catapultAmmoBigLvl;
    CatapultAmmoSmallLvl = catapultAmmoSmallLvl;
    CatapultAmmo = catapultAmmo;
    AreArchersSecondLevel = areArchersSecondLevel;
    ArchersAmount = archersAmount;
    ArchersLvl = archersLvl;
    AllSoldiersStrengthIndex = allSoldiersStrengthIndex;
    // The army goes into lists of its own, so the invasion's lists survive this call and neither
    // route overwrites the other's soldiers.
    AreArmySoldiersSecondLevel = areArmySoldiersSecondLevel;
    ArmySoldiersPerCohort = armySoldiersPerCohort;
    ArmySoldiers = armySoldiers;
}

// A field added to the class needs a line here too, or its value carries over from one test to the
// next.
void EnemyPrefsController::ResetStaticState() {
    LevelIndex = CityStrength = CityCostIndex = CityDifficultyIndex = 0;
    // Empty braces give the zero value of the type, matching the initial value in the class
    // declaration.
    TerrainSelected = {};
    FactionSelected = {};
    WallLvl = WallSkin = TowerLvl = TowerAmmoBigLvl = TowerAmmoSmallLvl = 0;
    TowerAmmo.clear();
    CatapultLvl = CatapultAmmoBigLvl = CatapultAmmoSmallLvl = 0;
    CatapultAmmo.clear();
    AreArchersSecondLevel = false;
    ArchersAmount = ArchersLvl = AllSoldiersStrengthIndex = 0;
    ArePreSoldiersSecondLevel.clear();
    PreSoldiersPerCohort.clear();
    PreSoldiersPreSpawn.clear();
    AreSoldiersSecondLevel = false;
    SoldiersPerCohort = 0;
    SoldiersSpawnTime = 0.0f;
    AreArmySoldiersSecondLevel.clear();
    ArmySoldiersPerCohort.clear();
    ArmySoldiers.clear();
}
