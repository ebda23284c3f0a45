/*
 * Checks how cohort record paths are built and what the records loaded from them hold. The home,
 * enemy and hero tests hand a faction, a kKinds row and a level to ExpectRecord, which builds the
 * path, loads the record and compares it with the row. Two tests pick rows by index, so the row
 * order of kKinds is part of their logic. Tests that load records first turn the log echo off.
 */
#include "state/CohortData.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "state/HeroUnitData.h"

namespace {

struct Kind {
    UnitType unit;
    CohortType type;
    CohortSubType subtype;
};
constexpr Kind kKinds[] = {
    {UnitType::Archer, CohortType::Ranged, CohortSubType::Javaline},
    {UnitType::Spear, CohortType::Mixed, CohortSubType::Spear},
    {UnitType::Sword, CohortType::Mixed, CohortSubType::None},
    {UnitType::Mounted, CohortType::Mixed, CohortSubType::Mounted},
    {UnitType::Siege, CohortType::Siege, CohortSubType::None},
};

// A unit without a row falls back to the first one, Archer, so a new UnitType needs its own row or
// it is checked against the wrong kind.
const Kind& KindOf(UnitType unit) {
    for (const Kind& k : kKinds)
        if (k.unit == unit) return k;
    return kKinds[0];
}

void ExpectRecord(Faction faction, const Kind& kind, int level) {
    const std::string path = CohortData::DataPath(faction, kind.unit, level, false, "");
    SCOPED_TRACE(path);
    auto data = CohortData::Load(path);
    // ASSERT leaves only this helper, not the calling test, so a null record is never dereferenced
    // and the caller's loop still goes on to the next one.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->faction, faction);
    EXPECT_EQ(data->type, kind.type);
    EXPECT_EQ(data->subtype, kind.subtype);
    EXPECT_EQ(data->isMounted, kind.unit == UnitType::Mounted);
    EXPECT_FALSE(data->isHero);
    EXPECT_GT(data->movementSpeed, 0.0f);
    EXPECT_FALSE(data->SoldierTemplate.empty());
    // Only mixed cohorts must carry a javelin; the amount is left unchecked for ranged and siege
    // records.
    if (kind.type == CohortType::Mixed) {
        EXPECT_GE(data->javalineAmount, 1);
    }
    if (kind.type != CohortType::Siege) {
        EXPECT_GT(data->javalineReloadSpeed, 0.0f);
    }
}

TEST(CohortData, PathsFollowTheSpawnersRule) {
    EXPECT_EQ(CohortData::DataPath(Faction::Gallic, UnitType::Sword, 1, false, ""),
              "Soldiers/CohortData/Gallic/Cohort_Melee_1");
    EXPECT_EQ(CohortData::DataPath(Faction::Dravikan, UnitType::Archer, 4, false, ""),
              "Soldiers/CohortData/Dravikan/Cohort_Ranged_4");
    // A siege path has no Cohort_ prefix, its last part is the bare level.
    EXPECT_EQ(CohortData::DataPath(Faction::Carthaginian, UnitType::Siege, 3, false, ""),
              "Soldiers/CohortData/Carthaginian/3");
    // The hero name replaces the whole Cohort_ part and the level does not appear.
    EXPECT_EQ(CohortData::DataPath(Faction::Dravikan, UnitType::Sword, 0, true, "Hero_Vesta"),
              "Soldiers/CohortData/Dravikan/Hero_Vesta");
}

// The home army: every unit of every line, at the tier the technology tree can reach.
TEST(CohortData, EveryHomeUnitHasARecord) {
    engine::Log::SetEcho(false);
    // Level counts, matched to kKinds by index: 5 means archer levels 0 to 4, and the loop checks
    // 30 records in all.
    const int units[] = {5, 7, 10, 4, 4};   // Archer, Spear, Sword, Mounted, Siege
    for (size_t k = 0; k < std::size(kKinds); ++k)
        for (int level = 0; level < units[k]; ++level) ExpectRecord(Faction::Dravikan, kKinds[k], level);
}

// Enemies: waves, the enemy cities' defenders and attackers (first and second
// look), battering rams of every era and colony difficulty (levels 0 to 3), the
// war elephants and the mercenaries (level 1 of their faction).
TEST(CohortData, EveryEnemyAndMercenaryHasARecord) {
    engine::Log::SetEcho(false);
    for (Faction f : {Faction::Italian, Faction::Gallic, Faction::Iberian, Faction::Carthaginian, Faction::Egyptian}) {
        // Rows 0 to 3 have two levels and row 4, siege, has four, which makes 4 x 2 + 4 = 12
        // records per faction.
        for (size_t k = 0; k < 4; ++k)
            for (int level = 0; level <= 1; ++level) ExpectRecord(f, kKinds[k], level);
        for (int level = 0; level <= 3; ++level) ExpectRecord(f, kKinds[4], level);
    }
}

TEST(CohortData, TemplatesUseTheDisplayNameOfTheGallicFaction) {
    engine::Log::SetEcho(false);
    auto data = CohortData::Load("Soldiers/CohortData/Gallic/Cohort_Spear_1");
    ASSERT_NE(data, nullptr);
    // With position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(data->SoldierTemplate.rfind("Soldiers/Units/Gaul/", 0), 0u) << data->SoldierTemplate;
}

TEST(CohortData, EveryHeroHasAHeroCohort) {
    engine::Log::SetEcho(false);
    auto heroes = ConfigHeroesData::Load();
    ASSERT_NE(heroes, nullptr);
    // The count is exact, so adding or removing a hero means changing it here too.
    ASSERT_EQ(heroes->heroes.size(), 7u);
    for (const HeroUnitData& hero : heroes->heroes) {
        const std::string path =
            CohortData::DataPath(Faction::Dravikan, hero.cohortType, 0, true, hero.nameHeroTemplate);
        SCOPED_TRACE(path);
        auto data = CohortData::Load(path);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->isHero);
        EXPECT_EQ(data->heroeType, hero.heroType);
        EXPECT_EQ(data->faction, Faction::Dravikan);
        EXPECT_GT(data->heroAuraColor.a, 0.0f);
        EXPECT_EQ(data->SoldierTemplate, std::string(HeroUnitData::HEROES_PREFIX) + hero.nameHeroTemplate);
        // The hero's escort is a home unit of its kind, at level 0.
        ExpectRecord(Faction::Dravikan, KindOf(hero.cohortType), 0);
    }
}

TEST(CohortData, AMissingRecordIsNull) {
    engine::Log::SetEcho(false);
    // The capture must exist before Load runs, because the test also requires the failed path to
    // be logged.
    engine::LogCapture log;
    EXPECT_EQ(CohortData::Load("Soldiers/CohortData/Gallic/Cohort_Melee_7"), nullptr);
    EXPECT_TRUE(log.Contains("Cohort_Melee_7"));
}

} // namespace
