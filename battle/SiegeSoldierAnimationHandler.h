/*
 * Declares a component that drives one Animator trigger from a soldier's attack and reset events.
 */
#pragma once
// The strike of a battering ram or an elephant.
#include "battle/CohortSoldier.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class SiegeSoldierAnimationHandler : public engine::Component {
public:
    engine::Ref<CohortSoldier> Soldier;
    engine::Ref<engine::Animator> Animator;

    void OnAttack(CohortSoldier* sender);
    void OnReset(CohortSoldier* sender);

    void Awake() override;
    void OnDestroy() override;

private:
    // The soldier whose events were joined; null when there is nothing to leave.
    engine::Ref<CohortSoldier> subscribed_;
};
