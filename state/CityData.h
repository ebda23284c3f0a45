#pragma once
// An enemy city's battle configuration, shared by every city of the same
// strength: "Cities/City_" followed by the strength in at least three digits.
// The three army blocks are the attackers of a colony defence at difficulty
// 0, 1 and 2.
#include <memory>
#include <string>
#include <vector>

#include "state/GameEnums.h"

struct CityData {
    CityTerrain cityTerrain = CityTerrain::Beach;
    int wallsLvl = 1;
    int wallSkinIndex = 0;
    int towerLvl = 1;
    std::vector<TowerAmmoType> towerAmmo;
    int catapultLvl = 1;
    std::vector<CatapultAmmoType> catapultAmmo;
    bool areArchersSecondLevel = false;
    int archersAmount = 0;
    int archersLvl = 1;
    int towerAmmoBigLvl = 1;
    int towerAmmoSmallLvl = 1;
    int catapultAmmoBigLvl = 1;
    int catapultAmmoSmallLvl = 1;
    int allSoldiersStrengthIndex = 1;
    std::vector<bool> arePreSoldiersSecondLevel;
    std::vector<int> preSoldiersPerCohort;
    std::vector<UnitType> preSoldiersPreSpawn;
    bool areSoldiersSecondLevel = false;
    int soldiersPerCohort = 1;
    float soldiersSpawnTime = 1.0f;
    int armySoldiersStrengthIndex_0 = 1;
    int armySoldiersStrengthIndex_1 = 1;
    int armySoldiersStrengthIndex_2 = 1;
    std::vector<bool> areArmySoldiersSecondLevel_0;
    std::vector<bool> areArmySoldiersSecondLevel_1;
    std::vector<bool> areArmySoldiersSecondLevel_2;
    std::vector<int> armySoldiersPerCohort_0;
    std::vector<int> armySoldiersPerCohort_1;
    std::vector<int> armySoldiersPerCohort_2;
    std::vector<UnitType> armySoldiers_0;
    std::vector<UnitType> armySoldiers_1;
    std::vector<UnitType> armySoldiers_2;

    // "Cities/City_007", "Cities/City_123".
    static std::string PathFor(int cityStrength);
    // The record at the path; null (and logged) when it is missing or does not read.
    static std::shared_ptr<const CityData> Load(const std::string& path);
    static std::shared_ptr<const CityData> LoadForStrength(int cityStrength) { return Load(PathFor(cityStrength)); }
};
