#pragma once
// A cohort kind: what the cohort set-up copies into a cohort and which soldier
// template it spawns. Records live under "Soldiers/CohortData/" + the faction's
// enumeration name ("Gallic") + "/" + the kind's prefix and level
// ("Cohort_Melee_3"; a siege engine has no prefix: "2"), or the hero's template
// name for a hero.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "state/GameEnums.h"

struct CohortData {
    Faction faction = Faction::Dravikan;
    CohortType type = CohortType::Ranged;
    CohortSubType subtype = CohortSubType::None;
    HeroeType heroeType = HeroeType::None;
    bool isMounted = false;
    bool isHero = false;
    float movementSpeed = 0.0f;        // units per second
    float javalineReloadSpeed = 0.0f;  // seconds after each throw or shot
    int javalineAmount = 0;            // javelins each soldier of a Mixed cohort carries
    std::string javelineOverride;      // template used instead of the default javelin; empty for none
    engine::Color heroAuraColor = engine::Color::clear();
    engine::Color heroAuraRingColor = engine::Color::clear();
    std::string SoldierTemplate;       // template spawned for each soldier

    // The prefix of a kind's records ("Cohort_Ranged_"); empty for Siege.
    static std::string_view KindPrefix(UnitType unitType);
    // The record path the battlefield spawner asks for.
    static std::string DataPath(Faction faction, UnitType unitType, int unitIndex, bool isHero,
                                const std::string& heroName);
    // Null (and logged) when the record is missing or does not read.
    static std::shared_ptr<const CohortData> Load(const std::string& path);
};
