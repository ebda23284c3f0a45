#pragma once
// A projectile hit box of a soldier; projectiles hit the soldier through it.
#include "engine/Component.h"
#include "engine/Ref.h"

class CohortSoldier;

class CohortSoldierArrowReceiver : public engine::Component {
public:
    engine::Ref<CohortSoldier> soldierScript;

    // A projectile hit: not a melee hit, no attacker.
    void Hitted(float damage);
};
