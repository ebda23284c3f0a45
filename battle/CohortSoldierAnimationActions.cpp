/*
 * Passes the event names raised by the figure's clips to the linked soldier as blows and throws;
 * an unknown name or a missing soldier does nothing.
 */
#include "battle/CohortSoldierAnimationActions.h"

#include "battle/CohortSoldier.h"

void CohortSoldierAnimationActions::SpawnJavaline() {
    if (CohortSoldier* s = cohortSoldierScript.get()) s->ShootJavaline();
}

void CohortSoldierAnimationActions::HitEnemyMeelee() {
    if (CohortSoldier* s = cohortSoldierScript.get()) s->HitEnemyMeelee();
}

void CohortSoldierAnimationActions::OnAnimationEvent(const std::string& function) {
    if (function == "SpawnJavaline")
        SpawnJavaline();
    else if (function == "HitEnemyMeelee")
        HitEnemyMeelee();
}
