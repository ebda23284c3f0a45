/*
 * Loads one cohort's data record by path and turns its plain texts and number lists into the
 * typed, shared and read-only CohortData. DataPath builds the path for a unit or a hero, and Load
 * reads the record into a file-shaped struct, converts the enum names and colours, and copies the
 * rest. A record with a bad name or colour gives a null pointer, not a partly filled object.
 */
#include "state/CohortData.h"

#include "state/DataRecordLoader.h"

namespace {

// Mirrors the record: enums are held as names and colours as number lists until Load converts
// them. The default colours have four entries, so a colour that nothing fills in still passes the
// length check in ToColor.
struct CohortDataFile {
    std::string faction = "Dravikan";
    std::string type = "Ranged";
    std::string subtype = "None";
    std::string heroeType = "None";
    bool isMounted = false;
    bool isHero = false;
    float movementSpeed = 0.0f;
    float javalineReloadSpeed = 0.0f;
    int32_t javalineAmount = 0;
    std::string javelineOverride;
    std::vector<float> heroAuraColor{0, 0, 0, 0};
    std::vector<float> heroAuraRingColor{0, 0, 0, 0};
    std::string SoldierTemplate;

    static constexpr auto Fields() {
        using engine::Json::Field;
        using F = CohortDataFile;
        // The quoted names are the record's keys, uneven spelling included ("javalineAmount" but
        // "javelineOverride"). Changing one here without the data would look for another key.
        return engine::Json::Fields(
            Field("faction", &F::faction), Field("type", &F::type), Field("subtype", &F::subtype),
            Field("heroeType", &F::heroeType), Field("isMounted", &F::isMounted), Field("isHero", &F::isHero),
            Field("movementSpeed", &F::movementSpeed), Field("javalineReloadSpeed", &F::javalineReloadSpeed),
            Field("javalineAmount", &F::javalineAmount), Field("javelineOverride", &F::javelineOverride),
            Field("heroAuraColor", &F::heroAuraColor), Field("heroAuraRingColor", &F::heroAuraRingColor),
            Field("SoldierTemplate", &F::SoldierTemplate));
    }
};

// RGBA; a colour of another length is a content error.
bool ToColor(const std::vector<float>& rgba, engine::Color& out) {
    if (rgba.size() != 4) return false;
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
}

} // namespace

std::string_view CohortData::KindPrefix(UnitType unitType) {
    switch (unitType) {
        case UnitType::Archer: return "Cohort_Ranged_";
        case UnitType::Spear: return "Cohort_Spear_";
        case UnitType::Sword: return "Cohort_Melee_";
        case UnitType::Mounted: return "Cohort_Mounted_";
        // Siege records have no prefix, so their file name is the bare index.
        case UnitType::Siege: return "";
    }
    return "";
}

std::string CohortData::DataPath(Faction faction, UnitType unitType, int unitIndex, bool isHero,
                                 const std::string& heroName) {
    std::string path = "Soldiers/CohortData/" + std::string(EnumName(faction)) + "/";
    // A hero is found by name alone; unit type and index are not used. Otherwise an Archer with
    // index 2 gives a file name of "Cohort_Ranged_2".
    if (isHero) return path + heroName;
    return path + std::string(KindPrefix(unitType)) + std::to_string(unitIndex);
}

std::shared_ptr<const CohortData> CohortData::Load(const std::string& path) {
    auto file = data_records::Read<CohortDataFile>(path);
    if (!file) return nullptr;
    // One reader takes all four enum texts, so the single Ok() test further down answers for them
    // together.
    data_records::EnumReader names(path);
    auto data = std::make_shared<CohortData>();
    data->faction = names.One("faction", file->faction, Faction::Dravikan);
    data->type = names.One("type", file->type, CohortType::Ranged);
    data->subtype = names.One("subtype", file->subtype, CohortSubType::None);
    data->heroeType = names.One("heroeType", file->heroeType, HeroeType::None);
    data->isMounted = file->isMounted;
    data->isHero = file->isHero;
    data->movementSpeed = file->movementSpeed;
    data->javalineReloadSpeed = file->javalineReloadSpeed;
    data->javalineAmount = file->javalineAmount;
    data->javelineOverride = file->javelineOverride;
    data->SoldierTemplate = file->SoldierTemplate;
    // `&&` stops at the first bad colour and leaves the second unconverted, which does not matter
    // because the record is then dropped as a whole.
    bool colours = ToColor(file->heroAuraColor, data->heroAuraColor) &&
                   ToColor(file->heroAuraRingColor, data->heroAuraRingColor);
    if (!names.Ok()) return nullptr;
    if (!colours) {
        engine::Log::Error("data record \"" + path + "\": an aura colour needs four numbers (RGBA)");
        return nullptr;
    }
    return data;
}
