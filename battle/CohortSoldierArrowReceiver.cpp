/*
 * Forwards a projectile's damage to its soldier, if there is one.
 */
#include "battle/CohortSoldierArrowReceiver.h"

#include "battle/CohortSoldier.h"

void CohortSoldierArrowReceiver::Hitted(float damage) {
    if (CohortSoldier* s = soldierScript.get()) s->Hitted(damage, false, nullptr);
}
