#pragma once
// What the balance formulas read of the player's saved state. The save model
// installs a reader over its own fields (ConfigPrefsController::SetSaveReader);
// until one is installed, this base answers with a fresh player's state, so the
// formulas never depend on the save model being built. Tests override only
// what they need.
#include "state/GameEnums.h"

#include <vector>

class ConfigSaveReader {
public:
    virtual ~ConfigSaveReader() = default;

    virtual int playerLevel() const { return 1; }
    virtual int playerWave() const { return 1; }
    // heroeLvl[heroIndex] (index = HeroeType - 1); 0 = not owned or no such hero.
    virtual int heroeLvl(int heroIndex) const { return 0; }

    // 156 entries; index 0 is the home city.
    virtual std::vector<bool> CitiesConquered() const;
    virtual std::vector<int> CitiesLevel() const { return std::vector<int>(156, 0); }

    // Technology levels of every unit of a line: Sword -> UnitsTechMelee,
    // Spear -> UnitsTechSpear, Archer -> UnitsTechRanged, Mounted -> UnitsTechMounted,
    // Siege -> UnitsTechSiege.
    virtual std::vector<int> UnitsTech(UnitType line) const;

    virtual int GeneralTechBase_IncomeColony() const { return 0; }
    virtual int GeneralTechArmy_MeleeDamage() const { return 0; }
    virtual int GeneralTechArmy_RangedDamage() const { return 0; }
    virtual int GeneralTechArmy_SiegeDamage() const { return 0; }
    virtual int GeneralTechArmy_HeroDamage() const { return 0; }
    // Skill level plus the arena-event bonus.
    virtual int UpgradeSiegeHealthLevel() const { return 0; }
    virtual int UpgradeHeroHealthLevel() const { return 0; }

    // Pandemonium waves triggered since the last lost wave: the integer stored
    // under ConfigPrefsController::pandemoniumRepeatedKey (0 when absent).
    virtual int PandemoniumRepeated() const;
};
