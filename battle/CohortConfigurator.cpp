/*
 * Copies a cohort record onto the Cohort beside it, then onto the soldiers and effects below. It
 * works on the children present at the call, so the soldiers have to be spawned first. Movement
 * speed and javalinesAmount stop at the cohort here and reach the soldiers when SetCohortStats
 * runs afterwards.
 */
#include "battle/CohortConfigurator.h"

#include "battle/Cohort.h"
#include "battle/CohortSoldier.h"
#include "battle/ParticleEffect.h"
#include "engine/GameObject.h"
#include "state/CohortData.h"

void CohortConfigurator::Configure(const CohortData& data) {
    cohortScript = GetComponent<Cohort>();
    Cohort* c = cohortScript.get();
    if (!c) return;
    c->faction = data.faction;
    c->type = data.type;
    c->subType = data.subtype;
    c->isMounted = data.isMounted;
    c->isHeroe = data.isHero;
    // Replaces whatever perk was set before, so a perk given to a non-hero cohort has to come
    // after Configure.
    c->perk = data.heroeType;
    c->moveSpeed = data.movementSpeed;
    c->javalineReloadSpeed = data.javalineReloadSpeed;
    c->javalinesAmount = data.javalineAmount;
    cohortSoldiers.clear();
    for (auto* s : GetComponentsInChildren<CohortSoldier>(true)) cohortSoldiers.push_back(s);
    // An empty override keeps each soldier's own projectile.
    if (!data.javelineOverride.empty())
        for (auto& s : cohortSoldiers)
            if (s) s->templateJavaline = data.javelineOverride;
    heroAura.clear();
    for (auto* p : GetComponentsInChildren<ParticleEffect>(true)) heroAura.push_back(p);
    // Either none or the ring and the aura; a lone effect is left as it is.
    if (heroAura.size() >= 2) {
        // The order in which the effects are found decides: first the ring, second the aura.
        if (auto* ring = heroAura[0].get()) ring->SetStartColor(data.heroAuraRingColor);
        if (auto* aura = heroAura[1].get()) aura->SetStartColor(data.heroAuraColor);
    }
}
