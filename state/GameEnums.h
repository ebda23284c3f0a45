/*
 * Declares the enumerations and converts their values to member names, back from names, and to
 * integers. Each enumeration has a constexpr table of value and name pairs, and Table<E> leads
 * from the type to its table, so one pair of templates, EnumName and EnumFromName, serves them all
 * by scanning that table. Nothing is built at run time and there is no mutable state. A new member
 * needs its enumerator, a table row and a higher table count; a new enumeration also needs its own
 * table and a registration line.
 */
#pragma once
// The enumerations the whole game shares. Their values are stored (key-value
// store, cloud save), compared as 32-bit integers and sent as names, so values
// and names are fixed.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

// The main scene's screen; odd values are running battles.
enum class WorldScreen : int32_t {
    // Each prepared screen is followed by its running one, one higher: Attack is 2 and
    // AttackStarted is 3. A new pair has to keep that even and odd order.
    Upgrade = 0,         // home city between waves
    UpgradeStarted = 1,  // home wave running
    Attack = 2,          // invasion prepared
    AttackStarted = 3,
    Defend = 4,          // colony defence prepared
    DefendStarted = 5,
};

enum class MapMode : int32_t { Invasion = 0, DefendColony = 1 };

// Dravikan is the player's own faction; waves use Italian to Carthaginian.
enum class Faction : int32_t { Dravikan = 0, Italian = 1, Gallic = 2, Iberian = 3, Carthaginian = 4, Egyptian = 5 };

// A hero's escort is one of these too: HeroUnitData::cohortType is a UnitType, not a CohortType.
enum class UnitType : int32_t { Archer = 0, Spear = 1, Sword = 2, Mounted = 3, Siege = 4 };

// The spelling Heroe is part of the data: the table holds "Heroe", so reading "Hero" gives
// nullopt.
enum class ArmyType : int32_t { None = 0, Heroe = 1, Soldier = 2, Mercenary = 3 };

// None takes 0, so a hero's place in the hero list and in the saved levels is its value minus one:
// Gladiator, 2, is at index 1. Inserting a hero in the middle would shift those indexes for every
// hero after it.
enum class HeroeType : int32_t {
    None = 0,
    DravikanCommander = 1,
    Gladiator = 2,
    Arcani = 3,
    BarbarianCommander = 4,
    Gladiatrix = 5,
    Vesta = 6,
    Ripper = 7,
};

enum class CityTerrain : int32_t {
    Beach = 0,
    GreenRiver = 1,
    PlainsGreen = 2,
    MountainSnow = 3,
    Mountain = 4,
    Rocky = 5,
    Cascade = 6,
    Desert = 7,
};

enum class CardType : int32_t { Defensive = 0, Offensive = 1 };

// Names and values match the first three members of ChestGrade, but the types are separate and
// need an explicit conversion.
enum class CardGrade : int32_t { Bronze = 0, Silver = 1, Gold = 2 };

enum class CardEffect : int32_t {
    None = 0,  // an empty battle slot
    HeroesDamage = 1,
    MeleeDamage = 2,
    JavalineDamage = 3,
    SpearDamage = 4,
    CavalryDamage = 5,
    ArcherDamage = 6,
    TowerDamage = 7,
    CatapultDamage = 8,
    SkillCooldown = 9,
    ExtraWallLife = 10,
};

// The names also name the chest templates ("Canvas/Chest/" + name + "Chest").
enum class ChestGrade : int32_t {
    Bronze = 0,
    Silver = 1,
    Gold = 2,
    Italian = 3,
    // Spelled Gaul here but Gallic in Faction, so a faction's name cannot serve as the chest's
    // name. The five faction chests do keep the order of Faction, two higher: Gallic is 2 and Gaul
    // is 4.
    Gaul = 4,
    Iberian = 5,
    Carthaginian = 6,
    Egyptian = 7,
    Master = 8,
};

enum class MissionType : int32_t {
    KILL_ENEMIES = 0,
    GET_GOLD = 1,
    USE_POWER = 2,
    DEFEAT_WAVES = 3,
    DEPLOY_UNITS = 4,
    OPEN_INSTAGRAM = 5,
    OPEN_FACEBOOK = 6,
    OPEN_DISCORD = 7,
    OPEN_YOUTUBE = 8,
    UPGRADE_CARD = 9,
    GAIN_XP = 10,
    LEVEL_WALL = 11,
    LEVEL_ARCHERS = 12,
    LEVEL_BALLISTA = 13,
    LEVEL_CATAPULT = 14,
    LEVEL_UNITS = 15,
    LEVEL_HERO = 16,
    LEVEL_HEROES = 17,
    LEVEL_COLONIES = 18,
    DEFEND_COLONIES = 19,
    USE_CARDS = 20,
    CONQUER_CITY = 21,
    USE_CARD = 22,
    // DEFAULT is the last value, not zero: a value-initialised MissionType is KILL_ENEMIES.
    DEFAULT = 23,
};

// Cohort kinds, read by the combat formulas as well as by the battle.
enum class CohortType : int32_t { Ranged = 0, Mixed = 1, Siege = 2 };
enum class CohortSubType : int32_t { None = 0, Spear = 1, Mounted = 2, Javaline = 3 };
enum class CohortStance : int32_t { Defender = 0, Attacker = 1 };

// Big is 0 in both ammunition types, so the zero-filled ammunition arrays of LegacyCloudSaveData
// stand for Big until they are read.
enum class TowerAmmoType : int32_t { Big = 0, Small = 1 };
enum class CatapultAmmoType : int32_t { Big = 0, Small = 1 };

// --- names ------------------------------------------------------------------------
// EnumName gives the enumeration member's name ("" for a value outside the
// enumeration); EnumFromName reads it back (exact, case-sensitive).

namespace game_enums_detail {
// N is written by hand and must equal the number of rows. Too many rows do not compile, but too
// few leave value-initialised pairs at the end, each the zero member with an empty name, and then
// ValueOf would accept "" as that member.
template <class E, size_t N>
using NameTable = std::array<std::pair<E, std::string_view>, N>;

// Returns the first row whose value matches. The view points into a string literal, so it stays
// valid for the whole run and needs no copy.
template <class E, size_t N>
constexpr std::string_view NameOf(const NameTable<E, N>& table, E value) {
    for (const auto& [e, name] : table)
        if (e == value) return name;
    // A value cast from a stored integer can lie outside the enumeration, such as 9 for Faction.
    // This empty view has a null data(), so it must not be passed on as a C string.
    return {};
}
// The reverse scan. An unknown name gives nullopt rather than the zero member, so "archer" cannot
// be mistaken for Archer.
template <class E, size_t N>
constexpr std::optional<E> ValueOf(const NameTable<E, N>& table, std::string_view name) {
    for (const auto& [e, n] : table)
        if (n == name) return e;
    return std::nullopt;
}

// The outer braces are for std::array and the inner ones for the array it wraps. Rows carry their
// own value, so their order has no effect on the result.
inline constexpr NameTable<WorldScreen, 6> kWorldScreen{{
    {WorldScreen::Upgrade, "Upgrade"}, {WorldScreen::UpgradeStarted, "UpgradeStarted"}, {WorldScreen::Attack, "Attack"},
    {WorldScreen::AttackStarted, "AttackStarted"}, {WorldScreen::Defend, "Defend"}, {WorldScreen::DefendStarted, "DefendStarted"},
}};
inline constexpr NameTable<MapMode, 2> kMapMode{{{MapMode::Invasion, "Invasion"}, {MapMode::DefendColony, "DefendColony"}}};
inline constexpr NameTable<Faction, 6> kFaction{{
    {Faction::Dravikan, "Dravikan"}, {Faction::Italian, "Italian"}, {Faction::Gallic, "Gallic"},
    {Faction::Iberian, "Iberian"}, {Faction::Carthaginian, "Carthaginian"}, {Faction::Egyptian, "Egyptian"},
}};
inline constexpr NameTable<UnitType, 5> kUnitType{{
    {UnitType::Archer, "Archer"}, {UnitType::Spear, "Spear"}, {UnitType::Sword, "Sword"},
    {UnitType::Mounted, "Mounted"}, {UnitType::Siege, "Siege"},
}};
inline constexpr NameTable<ArmyType, 4> kArmyType{{
    {ArmyType::None, "None"}, {ArmyType::Heroe, "Heroe"}, {ArmyType::Soldier, "Soldier"}, {ArmyType::Mercenary, "Mercenary"},
}};
inline constexpr NameTable<HeroeType, 8> kHeroeType{{
    {HeroeType::None, "None"}, {HeroeType::DravikanCommander, "DravikanCommander"}, {HeroeType::Gladiator, "Gladiator"},
    {HeroeType::Arcani, "Arcani"}, {HeroeType::BarbarianCommander, "BarbarianCommander"},
    {HeroeType::Gladiatrix, "Gladiatrix"}, {HeroeType::Vesta, "Vesta"}, {HeroeType::Ripper, "Ripper"},
}};
// Names are compared whole, so "Mountain" does not match the MountainSnow row that stands before
// it.
inline constexpr NameTable<CityTerrain, 8> kCityTerrain{{
    {CityTerrain::Beach, "Beach"}, {CityTerrain::GreenRiver, "GreenRiver"}, {CityTerrain::PlainsGreen, "PlainsGreen"},
    {CityTerrain::MountainSnow, "MountainSnow"}, {CityTerrain::Mountain, "Mountain"}, {CityTerrain::Rocky, "Rocky"},
    {CityTerrain::Cascade, "Cascade"}, {CityTerrain::Desert, "Desert"},
}};
inline constexpr NameTable<CardType, 2> kCardType{{{CardType::Defensive, "Defensive"}, {CardType::Offensive, "Offensive"}}};
inline constexpr NameTable<CardGrade, 3> kCardGrade{{
    {CardGrade::Bronze, "Bronze"}, {CardGrade::Silver, "Silver"}, {CardGrade::Gold, "Gold"},
}};
inline constexpr NameTable<CardEffect, 11> kCardEffect{{
    {CardEffect::None, "None"}, {CardEffect::HeroesDamage, "HeroesDamage"}, {CardEffect::MeleeDamage, "MeleeDamage"},
    {CardEffect::JavalineDamage, "JavalineDamage"}, {CardEffect::SpearDamage, "SpearDamage"},
    {CardEffect::CavalryDamage, "CavalryDamage"}, {CardEffect::ArcherDamage, "ArcherDamage"},
    {CardEffect::TowerDamage, "TowerDamage"}, {CardEffect::CatapultDamage, "CatapultDamage"},
    {CardEffect::SkillCooldown, "SkillCooldown"}, {CardEffect::ExtraWallLife, "ExtraWallLife"},
}};
inline constexpr NameTable<ChestGrade, 9> kChestGrade{{
    {ChestGrade::Bronze, "Bronze"}, {ChestGrade::Silver, "Silver"}, {ChestGrade::Gold, "Gold"},
    {ChestGrade::Italian, "Italian"}, {ChestGrade::Gaul, "Gaul"}, {ChestGrade::Iberian, "Iberian"},
    {ChestGrade::Carthaginian, "Carthaginian"}, {ChestGrade::Egyptian, "Egyptian"}, {ChestGrade::Master, "Master"},
}};
// The values run from 0 to 23, hence 24 rows. Whole-name comparison also keeps USE_CARD apart from
// USE_CARDS, and LEVEL_HERO apart from LEVEL_HEROES.
inline constexpr NameTable<MissionType, 24> kMissionType{{
    {MissionType::KILL_ENEMIES, "KILL_ENEMIES"}, {MissionType::GET_GOLD, "GET_GOLD"}, {MissionType::USE_POWER, "USE_POWER"},
    {MissionType::DEFEAT_WAVES, "DEFEAT_WAVES"}, {MissionType::DEPLOY_UNITS, "DEPLOY_UNITS"},
    {MissionType::OPEN_INSTAGRAM, "OPEN_INSTAGRAM"}, {MissionType::OPEN_FACEBOOK, "OPEN_FACEBOOK"},
    {MissionType::OPEN_DISCORD, "OPEN_DISCORD"}, {MissionType::OPEN_YOUTUBE, "OPEN_YOUTUBE"},
    {MissionType::UPGRADE_CARD, "UPGRADE_CARD"}, {MissionType::GAIN_XP, "GAIN_XP"}, {MissionType::LEVEL_WALL, "LEVEL_WALL"},
    {MissionType::LEVEL_ARCHERS, "LEVEL_ARCHERS"}, {MissionType::LEVEL_BALLISTA, "LEVEL_BALLISTA"},
    {MissionType::LEVEL_CATAPULT, "LEVEL_CATAPULT"}, {MissionType::LEVEL_UNITS, "LEVEL_UNITS"},
    {MissionType::LEVEL_HERO, "LEVEL_HERO"}, {MissionType::LEVEL_HEROES, "LEVEL_HEROES"},
    {MissionType::LEVEL_COLONIES, "LEVEL_COLONIES"}, {MissionType::DEFEND_COLONIES, "DEFEND_COLONIES"},
    {MissionType::USE_CARDS, "USE_CARDS"}, {MissionType::CONQUER_CITY, "CONQUER_CITY"}, {MissionType::USE_CARD, "USE_CARD"},
    {MissionType::DEFAULT, "DEFAULT"},
}};
inline constexpr NameTable<CohortType, 3> kCohortType{{
    {CohortType::Ranged, "Ranged"}, {CohortType::Mixed, "Mixed"}, {CohortType::Siege, "Siege"},
}};
inline constexpr NameTable<CohortSubType, 4> kCohortSubType{{
    {CohortSubType::None, "None"}, {CohortSubType::Spear, "Spear"}, {CohortSubType::Mounted, "Mounted"},
    {CohortSubType::Javaline, "Javaline"},
}};
inline constexpr NameTable<CohortStance, 2> kCohortStance{{{CohortStance::Defender, "Defender"}, {CohortStance::Attacker, "Attacker"}}};
inline constexpr NameTable<TowerAmmoType, 2> kTowerAmmoType{{{TowerAmmoType::Big, "Big"}, {TowerAmmoType::Small, "Small"}}};
inline constexpr NameTable<CatapultAmmoType, 2> kCatapultAmmoType{{{CatapultAmmoType::Big, "Big"}, {CatapultAmmoType::Small, "Small"}}};

// Declared without a body, so using EnumName or EnumFromName on an unregistered enumeration fails
// to compile instead of failing at run time.
template <class E> struct Table;
// The member is a reference, so the table is not copied and its row count stays part of the type,
// from which NameOf and ValueOf deduce N.
#define ORVANTHE_ENUM_TABLE(E, T) \
    template <> struct Table<E> { static constexpr const auto& value = T; };
// Each line must follow its table and stay inside this namespace, where Table is declared.
ORVANTHE_ENUM_TABLE(WorldScreen, kWorldScreen)
ORVANTHE_ENUM_TABLE(MapMode, kMapMode)
ORVANTHE_ENUM_TABLE(Faction, kFaction)
ORVANTHE_ENUM_TABLE(UnitType, kUnitType)
ORVANTHE_ENUM_TABLE(ArmyType, kArmyType)
ORVANTHE_ENUM_TABLE(HeroeType, kHeroeType)
ORVANTHE_ENUM_TABLE(CityTerrain, kCityTerrain)
ORVANTHE_ENUM_TABLE(CardType, kCardType)
ORVANTHE_ENUM_TABLE(CardGrade, kCardGrade)
ORVANTHE_ENUM_TABLE(CardEffect, kCardEffect)
ORVANTHE_ENUM_TABLE(ChestGrade, kChestGrade)
ORVANTHE_ENUM_TABLE(MissionType, kMissionType)
ORVANTHE_ENUM_TABLE(CohortType, kCohortType)
ORVANTHE_ENUM_TABLE(CohortSubType, kCohortSubType)
ORVANTHE_ENUM_TABLE(CohortStance, kCohortStance)
ORVANTHE_ENUM_TABLE(TowerAmmoType, kTowerAmmoType)
ORVANTHE_ENUM_TABLE(CatapultAmmoType, kCatapultAmmoType)
#undef ORVANTHE_ENUM_TABLE
} // namespace game_enums_detail

// E is deduced from the argument: Faction::Gallic selects kFaction and gives "Gallic".
template <class E>
constexpr std::string_view EnumName(E value) {
    return game_enums_detail::NameOf(game_enums_detail::Table<E>::value, value);
}

// E cannot be deduced from a name, so the caller spells it out, and it decides the meaning:
// "Italian" is 1 as a Faction and 3 as a ChestGrade.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    return game_enums_detail::ValueOf(game_enums_detail::Table<E>::value, name);
}

// The stored integer of an enumeration value.
template <class E>
constexpr int32_t EnumValue(E value) {
    // The enumerations here are all based on int32_t, so the cast loses nothing:
    // CardEffect::SkillCooldown gives 9.
    return static_cast<int32_t>(value);
}
