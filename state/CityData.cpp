/*
 * Turns an enemy city's record into the typed CityData that battles are set up from. The record is
 * first read into CityDataFile, where terrain, ammunition and unit types are still names; Load
 * then copies the plain values across and has one EnumReader turn the names into enumeration
 * values. That reader is asked once, after the last conversion, whether all went well, so a caller
 * gets either a whole city or null and never a partly filled one.
 */
#include "state/CityData.h"

#include "engine/Numbers.h"
#include "state/DataRecordLoader.h"

namespace {

// The file form: enumerations by name.
struct CityDataFile {
    // The defaults here match those of CityData, and these are the ones that count: Load
    // overwrites every field of the city, so a default changed only in CityData would not show in
    // a loaded one.
    std::string cityTerrain = "Beach";
    int32_t wallsLvl = 1;
    int32_t wallSkinIndex = 0;
    int32_t towerLvl = 1;
    std::vector<std::string> towerAmmo;
    int32_t catapultLvl = 1;
    std::vector<std::string> catapultAmmo;
    bool areArchersSecondLevel = false;
    int32_t archersAmount = 0;
    int32_t archersLvl = 1;
    int32_t towerAmmoBigLvl = 1;
    int32_t towerAmmoSmallLvl = 1;
    int32_t catapultAmmoBigLvl = 1;
    int32_t catapultAmmoSmallLvl = 1;
    int32_t allSoldiersStrengthIndex = 1;
    std::vector<bool> arePreSoldiersSecondLevel;
    std::vector<int32_t> preSoldiersPerCohort;
    std::vector<std::string> preSoldiersPreSpawn;
    bool areSoldiersSecondLevel = false;
    int32_t soldiersPerCohort = 1;
    float soldiersSpawnTime = 1.0f;
    // The endings 0, 1 and 2 mark three copies of the same four settings: strength index,
    // second-level flags, cohort sizes and unit names. A setting added to one block has to be
    // repeated for the other two, here as well as in Fields and Load.
    int32_t armySoldiersStrengthIndex_0 = 1;
    int32_t armySoldiersStrengthIndex_1 = 1;
    int32_t armySoldiersStrengthIndex_2 = 1;
    std::vector<bool> areArmySoldiersSecondLevel_0;
    std::vector<bool> areArmySoldiersSecondLevel_1;
    std::vector<bool> areArmySoldiersSecondLevel_2;
    std::vector<int32_t> armySoldiersPerCohort_0;
    std::vector<int32_t> armySoldiersPerCohort_1;
    std::vector<int32_t> armySoldiersPerCohort_2;
    std::vector<std::string> armySoldiers_0;
    std::vector<std::string> armySoldiers_1;
    std::vector<std::string> armySoldiers_2;

    // Ties each key of the record to the member that receives it. A new setting takes four edits:
    // a member above, an entry in this list, a member in CityData and a copy line in Load. Without
    // the entry the record's value is not picked up; without the copy line the city keeps
    // CityData's own default.
    static constexpr auto Fields() {
        using engine::Json::Field;
        using F = CityDataFile;
        return engine::Json::Fields(
            Field("cityTerrain", &F::cityTerrain), Field("wallsLvl", &F::wallsLvl),
            Field("wallSkinIndex", &F::wallSkinIndex), Field("towerLvl", &F::towerLvl),
            Field("towerAmmo", &F::towerAmmo), Field("catapultLvl", &F::catapultLvl),
            Field("catapultAmmo", &F::catapultAmmo), Field("areArchersSecondLevel", &F::areArchersSecondLevel),
            Field("archersAmount", &F::archersAmount), Field("archersLvl", &F::archersLvl),
            Field("towerAmmoBigLvl", &F::towerAmmoBigLvl), Field("towerAmmoSmallLvl", &F::towerAmmoSmallLvl),
            Field("catapultAmmoBigLvl", &F::catapultAmmoBigLvl),
            Field("catapultAmmoSmallLvl", &F::catapultAmmoSmallLvl),
            Field("allSoldiersStrengthIndex", &F::allSoldiersStrengthIndex),
            Field("arePreSoldiersSecondLevel", &F::arePreSoldiersSecondLevel),
            Field("preSoldiersPerCohort", &F::preSoldiersPerCohort),
            Field("preSoldiersPreSpawn", &F::preSoldiersPreSpawn),
            Field("areSoldiersSecondLevel", &F::areSoldiersSecondLevel),
            Field("soldiersPerCohort", &F::soldiersPerCohort), Field("soldiersSpawnTime", &F::soldiersSpawnTime),
            Field("armySoldiersStrengthIndex_0", &F::armySoldiersStrengthIndex_0),
            Field("armySoldiersStrengthIndex_1", &F::armySoldiersStrengthIndex_1),
            Field("armySoldiersStrengthIndex_2", &F::armySoldiersStrengthIndex_2),
            Field("areArmySoldiersSecondLevel_0", &F::areArmySoldiersSecondLevel_0),
            Field("areArmySoldiersSecondLevel_1", &F::areArmySoldiersSecondLevel_1),
            Field("areArmySoldiersSecondLevel_2", &F::areArmySoldiersSecondLevel_2),
            Field("armySoldiersPerCohort_0", &F::armySoldiersPerCohort_0),
            Field("armySoldiersPerCohort_1", &F::armySoldiersPerCohort_1),
            Field("armySoldiersPerCohort_2", &F::armySoldiersPerCohort_2),
            Field("armySoldiers_0", &F::armySoldiers_0), Field("armySoldiers_1", &F::armySoldiers_1),
            Field("armySoldiers_2", &F::armySoldiers_2));
    }
};

} // namespace

std::string CityData::PathFor(int cityStrength) {
    return "Cities/City_" + engine::Numbers::Padded(cityStrength, 3);
}

std::shared_ptr<const CityData> CityData::Load(const std::string& path) {
    auto file = data_records::Read<CityDataFile>(path);
    if (!file) return nullptr;
    // Shared by all the conversions below, which is what lets a single Ok() at the end cover them.
    data_records::EnumReader names(path);
    auto city = std::make_shared<CityData>();
    city->cityTerrain = names.One("cityTerrain", file->cityTerrain, CityTerrain::Beach);
    city->wallsLvl = file->wallsLvl;
    city->wallSkinIndex = file->wallSkinIndex;
    city->towerLvl = file->towerLvl;
    city->towerAmmo = names.List("towerAmmo", file->towerAmmo, TowerAmmoType::Big);
    city->catapultLvl = file->catapultLvl;
    city->catapultAmmo = names.List("catapultAmmo", file->catapultAmmo, CatapultAmmoType::Big);
    city->areArchersSecondLevel = file->areArchersSecondLevel;
    city->archersAmount = file->archersAmount;
    city->archersLvl = file->archersLvl;
    city->towerAmmoBigLvl = file->towerAmmoBigLvl;
    city->towerAmmoSmallLvl = file->towerAmmoSmallLvl;
    city->catapultAmmoBigLvl = file->catapultAmmoBigLvl;
    city->catapultAmmoSmallLvl = file->catapultAmmoSmallLvl;
    city->allSoldiersStrengthIndex = file->allSoldiersStrengthIndex;
    city->arePreSoldiersSecondLevel = file->arePreSoldiersSecondLevel;
    // Assigning the whole vector compiles because int32_t and int are the same type here; vectors
    // of two different integer types cannot be assigned to each other.
    city->preSoldiersPerCohort = file->preSoldiersPerCohort;
    city->preSoldiersPreSpawn = names.List("preSoldiersPreSpawn", file->preSoldiersPreSpawn, UnitType::Sword);
    city->areSoldiersSecondLevel = file->areSoldiersSecondLevel;
    city->soldiersPerCohort = file->soldiersPerCohort;
    city->soldiersSpawnTime = file->soldiersSpawnTime;
    city->armySoldiersStrengthIndex_0 = file->armySoldiersStrengthIndex_0;
    city->armySoldiersStrengthIndex_1 = file->armySoldiersStrengthIndex_1;
    city->armySoldiersStrengthIndex_2 = file->armySoldiersStrengthIndex_2;
    city->areArmySoldiersSecondLevel_0 = file->areArmySoldiersSecondLevel_0;
    city->areArmySoldiersSecondLevel_1 = file->areArmySoldiersSecondLevel_1;
    city->areArmySoldiersSecondLevel_2 = file->areArmySoldiersSecondLevel_2;
    city->armySoldiersPerCohort_0 = file->armySoldiersPerCohort_0;
    city->armySoldiersPerCohort_1 = file->armySoldiersPerCohort_1;
    city->armySoldiersPerCohort_2 = file->armySoldiersPerCohort_2;
    city->armySoldiers_0 = names.List("armySoldiers_0", file->armySoldiers_0, UnitType::Sword);
    city->armySoldiers_1 = names.List("armySoldiers_1", file->armySoldiers_1, UnitType::Sword);
    city->armySoldiers_2 = names.List("armySoldiers_2", file->armySoldiers_2, UnitType::Sword);
    // Asked only after the last list, so all the enumeration fields are gone through before an
    // incomplete city is dropped.
    if (!names.Ok()) return nullptr;
    // The pointer becomes one to a const city on return, so callers can share it but not alter it.
    return city;
}
