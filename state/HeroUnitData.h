#pragma once
// A hero record and the list of every hero ("Heroes/ConfigHeroesData"; record
// k is the hero of HeroeType k + 1). The hero's level is the save model's
// heroeLvl entry heroType - 1, 0 meaning not owned.
#include <memory>
#include <string>
#include <vector>

#include "state/GameEnums.h"

struct HeroUnitData {
    static constexpr const char* HEROES_PREFIX = "Soldiers/Heroes/";

    std::string animator;   // the hero's animation controller asset
    HeroeType heroType = HeroeType::None;
    UnitType cohortType = UnitType::Archer;   // the escort's kind
    Faction faction = Faction::Dravikan;
    int baseHealthPoints = 0;
    int baseAttack = 0;
    int baseRangedAttack = 0;
    int baseDefence = 0;
    bool rangedHero = false;
    bool pucharseable = true;
    int purchasePrice = 0;   // gems
    std::string keyHeroName;
    std::string keyHeroPowerDescription;
    std::vector<std::string> keyHeroPowerValues;   // formatted into the description ("{0}", "{1}" ...)
    std::string nameHeroTemplate;
    std::string heroPortrait;   // sprite name
    std::string HeroTemplate;   // the loaded template's path, once LoadHeroTemplate found it
    std::string _name;
    std::string _description;

    int heroIndex() const { return static_cast<int>(heroType) - 1; }
    // The template at "Soldiers/Heroes/" + nameHeroTemplate, or empty (logged) when none is registered.
    std::string LoadHeroTemplate();
    int currentLevel() const;
    bool heroUnlocked() const { return currentLevel() > 0; }
    bool maxLevel() const;
    std::string unitName();
    std::string powerDescription();

    // Level -1 means the current level.
    float GetHeroHealth(int level) const;
    float GetHeroAttack(int level) const;
    float GetHeroRangedAttack(int level) const;
    float GetHeroDefence(int level) const;
    // The price of the next level; it follows the current level, whatever the argument.
    int GetHeroUpgradePrice(int level) const;
};

struct ConfigHeroesData {
    static constexpr const char* kResourcePath = "Heroes/ConfigHeroesData";
    std::vector<HeroUnitData> heroes;

    // Null (and logged) when the list is missing or does not read.
    static std::shared_ptr<ConfigHeroesData> Load(const std::string& path = kResourcePath);
};
