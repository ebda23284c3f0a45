#pragma once
// Copies a cohort record into the cohort on the same template.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class Cohort;
class CohortSoldier;
class ParticleEffect;
struct CohortData;

class CohortConfigurator : public engine::Component {
public:
    engine::Ref<Cohort> cohortScript;
    std::vector<engine::Ref<CohortSoldier>> cohortSoldiers;
    // None, or the hero's ring then the hero's aura.
    std::vector<engine::Ref<ParticleEffect>> heroAura;

    void Configure(const CohortData& data);
};
