/*
 * Supplies the saved state that the balance formulas read, in a form tests can edit directly.
 * FakeSaveReader answers each overridden query from a public field, and BalanceTest installs a new
 * one over default configuration before each test. The test and the controller use the same
 * object, so a change to a field counts at the next formula call.
 */
#pragma once
// A saved state the tests set field by field, installed for the life of a test.
#include "state/BalancePrefsController.h"
#include "state/ConfigPrefsController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

struct FakeSaveReader : ConfigSaveReader {
    int level = 1;
    int wave = 1;
    std::vector<int> heroLevels = std::vector<int>(7, 0);
    // Seeded from the base reader, so a test starts with the cities of a new player, where city 0
    // is already conquered.
    std::vector<bool> conquered = ConfigSaveReader().CitiesConquered();
    std::vector<int> cityLevels = std::vector<int>(156, 0);
    std::map<UnitType, std::vector<int>> tech;
    int incomeColony = 0, meleeDamage = 0, rangedDamage = 0, siegeDamage = 0, heroDamage = 0;
    int siegeHealth = 0, heroHealth = 0, pandemoniumRepeated = 0;

    int playerLevel() const override { return level; }
    int playerWave() const override { return wave; }
    int heroeLvl(int i) const override {
        // An index outside the list answers level 0 instead of reading past the vector.
        return i >= 0 && i < static_cast<int>(heroLevels.size()) ? heroLevels[static_cast<size_t>(i)] : 0;
    }
    std::vector<bool> CitiesConquered() const override { return conquered; }
    std::vector<int> CitiesLevel() const override { return cityLevels; }
    std::vector<int> UnitsTech(UnitType line) const override {
        auto it = tech.find(line);
        // A line the test has not set falls back to the base answer, which has the right length
        // for that line. An entry in tech replaces the whole list, so it must be given in full.
        return it != tech.end() ? it->second : ConfigSaveReader::UnitsTech(line);
    }
    int GeneralTechBase_IncomeColony() const override { return incomeColony; }
    int GeneralTechArmy_MeleeDamage() const override { return meleeDamage; }
    int GeneralTechArmy_RangedDamage() const override { return rangedDamage; }
    int GeneralTechArmy_SiegeDamage() const override { return siegeDamage; }
    int GeneralTechArmy_HeroDamage() const override { return heroDamage; }
    int UpgradeSiegeHealthLevel() const override { return siegeHealth; }
    int UpgradeHeroHealthLevel() const override { return heroHealth; }
    int PandemoniumRepeated() const override { return pandemoniumRepeated; }
};

// Fresh configuration and tables, and a fake save the test may fill.
class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigPrefsController::ResetToDefaults();
        BalancePrefsController::ResetToDefaults();
        save = std::make_shared<FakeSaveReader>();
        ConfigPrefsController::SetSaveReader(save);
    }
    void TearDown() override {
        // The reader is static and would outlive the test, so it is uninstalled along with the
        // changed tables.
        ConfigPrefsController::SetSaveReader(nullptr);
        ConfigPrefsController::ResetToDefaults();
        BalancePrefsController::ResetToDefaults();
    }
    std::shared_ptr<FakeSaveReader> save;
};
