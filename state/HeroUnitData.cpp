/*
 * Loads the hero list and answers questions about one hero's level, statistics, price and texts.
 * Load reads the records into file structs that keep enumerations as names, converts those names,
 * and gives up the whole list if the conversion fails. The level is not stored in the record: each
 * call reads it from the static PlayerSaveController::heroeLvl, and the statistics pass it with
 * the base value to the ConfigPrefsController formulas. Results therefore follow the save and the
 * configuration as they are at the time of the call.
 */
#include "state/HeroUnitData.h"

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "state/ConfigPrefsController.h"
#include "state/DataRecordLoader.h"
#include "state/PlayerSaveController.h"

namespace {

// A hero record as the file spells it, with the enumerations as text so that Load can check them.
// The initial names must be exact members of their enumerations, and the initial values agree with
// those of HeroUnitData.
struct HeroUnitDataFile {
    std::string animator;
    std::string heroType = "None";
    std::string cohortType = "Archer";
    std::string faction = "Dravikan";
    int32_t baseHealthPoints = 0;
    int32_t baseAttack = 0;
    int32_t baseRangedAttack = 0;
    int32_t baseDefence = 0;
    bool rangedHero = false;
    bool pucharseable = true;
    int32_t purchasePrice = 0;
    std::string keyHeroName;
    std::string keyHeroPowerDescription;
    std::vector<std::string> keyHeroPowerValues;
    std::string nameHeroTemplate;
    std::string heroPortrait;

    static constexpr auto Fields() {
        using engine::Json::Field;
        using F = HeroUnitDataFile;
        return engine::Json::Fields(
            Field("animator", &F::animator), Field("heroType", &F::heroType), Field("cohortType", &F::cohortType),
            Field("faction", &F::faction), Field("baseHealthPoints", &F::baseHealthPoints),
            Field("baseAttack", &F::baseAttack), Field("baseRangedAttack", &F::baseRangedAttack),
            Field("baseDefence", &F::baseDefence), Field("rangedHero", &F::rangedHero),
            Field("pucharseable", &F::pucharseable), Field("purchasePrice", &F::purchasePrice),
            Field("keyHeroName", &F::keyHeroName), Field("keyHeroPowerDescription", &F::keyHeroPowerDescription),
            Field("keyHeroPowerValues", &F::keyHeroPowerValues), Field("nameHeroTemplate", &F::nameHeroTemplate),
            Field("heroPortrait", &F::heroPortrait));
    }
};

struct ConfigHeroesDataFile {
    std::vector<HeroUnitDataFile> heroes;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("heroes", &ConfigHeroesDataFile::heroes));
    }
};

} // namespace

// On failure HeroTemplate keeps its earlier value, so the returned path, not the field, tells
// whether this call succeeded.
std::string HeroUnitData::LoadHeroTemplate() {
    const std::string path = std::string(HEROES_PREFIX) + nameHeroTemplate;
    if (!engine::Resources::HasTemplate(path)) {
        engine::Log::Warning("hero template \"" + path + "\" not found");
        return {};
    }
    HeroTemplate = path;
    return path;
}

int HeroUnitData::currentLevel() const {
    const int i = heroIndex();
    // HeroeType::None gives index -1, which the cast below would turn into a huge index. Such a
    // hero counts as level 0, not owned.
    if (i < 0 || i >= PlayerSaveController::kHeroes) return 0;
    return PlayerSaveController::heroeLvl[static_cast<size_t>(i)];
}

// A level above the maximum also counts as the maximum, for instance after the configured limit
// has been lowered.
bool HeroUnitData::maxLevel() const { return currentLevel() >= ConfigPrefsController::heroesMaxLevel; }

std::string HeroUnitData::unitName() {
    _name = engine::Localization::Get(keyHeroName);
    return _name;
}

std::string HeroUnitData::powerDescription() {
    const std::string text = engine::Localization::Get(keyHeroPowerDescription);
    // Without values the text is returned as it stands and does not go through Format.
    _description = keyHeroPowerValues.empty() ? text : engine::Numbers::Format(text, keyHeroPowerValues);
    return _description;
}

// Only -1 is replaced by the current level; any other argument, 0 included, goes to the formula
// unchanged. The three methods below do the same.
float HeroUnitData::GetHeroHealth(int level) const {
    return ConfigPrefsController::GetUnitsDravikanHeroHealth(baseHealthPoints, level == -1 ? currentLevel() : level);
}
float HeroUnitData::GetHeroAttack(int level) const {
    return ConfigPrefsController::GetUnitsDravikanHeroAttack(baseAttack, level == -1 ? currentLevel() : level);
}
float HeroUnitData::GetHeroRangedAttack(int level) const {
    return ConfigPrefsController::GetUnitsDravikanHeroRangedAttack(baseRangedAttack,
                                                                   level == -1 ? currentLevel() : level);
}
float HeroUnitData::GetHeroDefence(int level) const {
    return ConfigPrefsController::GetUnitsDravikanHeroDefence(baseDefence, level == -1 ? currentLevel() : level);
}
int HeroUnitData::GetHeroUpgradePrice(int) const { return ConfigPrefsController::GetHeroPrice(heroIndex()); }

std::shared_ptr<ConfigHeroesData> ConfigHeroesData::Load(const std::string& path) {
    auto file = data_records::Read<ConfigHeroesDataFile>(path);
    if (!file) return nullptr;
    data_records::EnumReader names(path);
    auto list = std::make_shared<ConfigHeroesData>();
    // The records are taken by non-const reference so that their strings can be moved out; the
    // file struct is not used for its contents afterwards.
    for (auto& f : file->heroes) {
        HeroUnitData hero;
        hero.animator = std::move(f.animator);
        hero.heroType = names.One("heroType", f.heroType, HeroeType::None);
        hero.cohortType = names.One("cohortType", f.cohortType, UnitType::Archer);
        hero.faction = names.One("faction", f.faction, Faction::Dravikan);
        hero.baseHealthPoints = f.baseHealthPoints;
        hero.baseAttack = f.baseAttack;
        hero.baseRangedAttack = f.baseRangedAttack;
        hero.baseDefence = f.baseDefence;
        hero.rangedHero = f.rangedHero;
        hero.pucharseable = f.pucharseable;
        hero.purchasePrice = f.purchasePrice;
        hero.keyHeroName = std::move(f.keyHeroName);
        hero.keyHeroPowerDescription = std::move(f.keyHeroPowerDescription);
        hero.keyHeroPowerValues = std::move(f.keyHeroPowerValues);
        hero.nameHeroTemplate = std::move(f.nameHeroTemplate);
        hero.heroPortrait = std::move(f.heroPortrait);
        list->heroes.push_back(std::move(hero));
    }
    // Checked once after the loop, so every record has gone through the conversion before the list
    // is refused.
    if (!names.Ok()) return nullptr;
    // Record k should hold hero type k + 1. Gladiatrix, 5, in record 2 has index 4, and the
    // warning says it is not hero type 3. This only warns: the list is returned in file order, so
    // a lookup by heroIndex() would find another hero.
    for (size_t k = 0; k < list->heroes.size(); ++k) {
        if (list->heroes[k].heroIndex() != static_cast<int>(k))
            engine::Log::Warning("hero list \"" + path + "\": record " + std::to_string(k) + " is " +
                                 std::string(EnumName(list->heroes[k].heroType)) + ", not hero type " +
                                 std::to_string(k + 1));
    }
    return list;
}
