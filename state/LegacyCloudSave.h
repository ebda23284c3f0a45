#pragma once
// The cloud save of older installs: one line of numbers separated by ";",
// read by position (empty pieces between doubled separators are skipped). The
// old game had four heroes, 100 cities, no bank, no stars, no cards and no play
// time. Pieces past the last position are ignored.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct LegacyCloudSaveData {
    static constexpr int kPieces = 289;
    static constexpr int kCities = 100;

    float gold = 0;
    int32_t wave = 0;
    int32_t expPoints = 0;      // unspent skill points
    int32_t level = 0;
    float exp = 0;
    int32_t wallLvl = 0;
    int32_t archersLvl = 0;
    std::array<int32_t, 2> heroSelected{};   // HeroeType values
    std::array<int32_t, 4> heroLvl{};        // heroeLvl[0..3]
    std::array<int32_t, 6> towerAmmo{};      // TowerAmmoType values
    int32_t towerLvl = 0, towerAmmoSmallLvl = 0, towerAmmoBigLvl = 0;
    std::array<int32_t, 2> catapultAmmo{};   // CatapultAmmoType values
    int32_t catapultLvl = 0, catapultAmmoSmallLvl = 0, catapultAmmoBigLvl = 0;
    std::array<int32_t, 7> techSpear{};
    std::array<int32_t, 10> techMelee{};
    std::array<int32_t, 5> techRanged{};
    std::array<int32_t, 4> techMounted{};
    std::array<int32_t, 4> techSiege{};
    std::array<bool, 9> mercenary{};
    // Tower damage, catapult damage, archers' range, archers' damage, wall health,
    // colony income, gold per kill, experience per kill.
    std::array<int32_t, 8> generalBase{};
    // Melee damage, ranged damage, siege damage, siege health, spawn cooldown,
    // hero health, hero damage, mercenary cost.
    std::array<int32_t, 8> generalArmy{};
    // War cry, boulder shower, arrow shower.
    std::array<int32_t, 3> generalPowers{};
    std::array<bool, kCities> citiesConquered{};
    std::array<int32_t, kCities> citiesLevel{};
    std::array<int32_t, 2> unused{};
    bool tutorialSpecialArmy = false;
    bool tutorialSpecialElephants = false;
};

class LegacyCloudSave {
public:
    // Parses every position of `text`. On success `out` holds them and true is
    // returned; otherwise `out` is unchanged and `error` names the first bad or
    // missing position.
    static bool Read(std::string_view text, LegacyCloudSaveData& out, std::string* error = nullptr);
    // The text an old install would have written (fixtures and tools).
    static std::string Write(const LegacyCloudSaveData& data);
};
