/*
 * Pins the numeric values and the names of the game's enums and checks that EnumName and
 * EnumFromName undo each other. The value test fixes one enumerator per enum, in most cases the
 * last, so that an insertion before it is noticed. The round trip then walks each enum from 0 up
 * to its count.
 */
#include "state/GameEnums.h"

#include <gtest/gtest.h>

// Stored values and names are an outside format: saves, analytics and
// template paths depend on them.
TEST(GameEnums, StoredValues) {
    EXPECT_EQ(EnumValue(WorldScreen::DefendStarted), 5);
    EXPECT_EQ(EnumValue(MapMode::DefendColony), 1);
    EXPECT_EQ(EnumValue(Faction::Egyptian), 5);
    EXPECT_EQ(EnumValue(UnitType::Siege), 4);
    EXPECT_EQ(EnumValue(ArmyType::Mercenary), 3);
    EXPECT_EQ(EnumValue(HeroeType::Ripper), 7);
    EXPECT_EQ(EnumValue(CityTerrain::Desert), 7);
    EXPECT_EQ(EnumValue(CardType::Offensive), 1);
    EXPECT_EQ(EnumValue(CardGrade::Gold), 2);
    EXPECT_EQ(EnumValue(CardEffect::ExtraWallLife), 10);
    EXPECT_EQ(EnumValue(ChestGrade::Master), 8);
    EXPECT_EQ(EnumValue(MissionType::DEFAULT), 23);
    EXPECT_EQ(EnumValue(CohortSubType::Javaline), 3);
}

// The values must run from 0 to count - 1 without gaps. The value equal to count must have no
// name, so a newly added enumerator fails the test until its count is raised: Faction ends at
// Egyptian = 5, and 6 gives an empty name.
template <class E>
void ExpectNamesRoundTrip(int count) {
    for (int v = 0; v < count; ++v) {
        const E value = static_cast<E>(v);
        const std::string_view name = EnumName(value);
        // A fatal failure leaves only this helper, so the remaining enums are still checked.
        ASSERT_FALSE(name.empty()) << v;
        EXPECT_EQ(EnumFromName<E>(name), value) << name;
    }
    EXPECT_EQ(EnumName(static_cast<E>(count)), "");
}

TEST(GameEnums, NamesRoundTrip) {
    ExpectNamesRoundTrip<WorldScreen>(6);
    ExpectNamesRoundTrip<MapMode>(2);
    ExpectNamesRoundTrip<Faction>(6);
    ExpectNamesRoundTrip<UnitType>(5);
    ExpectNamesRoundTrip<ArmyType>(4);
    ExpectNamesRoundTrip<HeroeType>(8);
    ExpectNamesRoundTrip<CityTerrain>(8);
    ExpectNamesRoundTrip<CardType>(2);
    ExpectNamesRoundTrip<CardGrade>(3);
    ExpectNamesRoundTrip<CardEffect>(11);
    ExpectNamesRoundTrip<ChestGrade>(9);
    ExpectNamesRoundTrip<MissionType>(24);
    ExpectNamesRoundTrip<CohortType>(3);
    ExpectNamesRoundTrip<CohortSubType>(4);
    EXPECT_EQ(EnumName(HeroeType::BarbarianCommander), "BarbarianCommander");
    EXPECT_EQ(EnumName(Faction::Carthaginian), "Carthaginian");
    EXPECT_EQ(EnumName(ChestGrade::Gaul), "Gaul");
    EXPECT_EQ(EnumFromName<MissionType>("CONQUER_CITY"), MissionType::CONQUER_CITY);
    EXPECT_EQ(EnumFromName<MissionType>("conquer_city"), std::nullopt);  // exact names only
    EXPECT_EQ(EnumFromName<Faction>(""), std::nullopt);
}
