/*
 * Joins one soldier to one animator; the handlers are bound to the soldier's events from Awake
 * until OnDestroy.
 */
#pragma once
// Standing, running, falling and playback speed of a soldier's figure.
#include "battle/CohortSoldier.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class BaseSoldierAnimationHandler : public engine::Component {
public:
    engine::Ref<CohortSoldier> Soldier;
    engine::Ref<engine::Animator> Animator;

    void OnIdle(CohortSoldier* sender);
    void OnRun(CohortSoldier* sender);
    void OnDie(CohortSoldier* sender);
    void OnSpeedChange(CohortSoldier* sender, const AnimationSpeedEventArgs& args);
    void OnReset(CohortSoldier* sender);

    void Awake() override;
    void OnDestroy() override;

private:
    // Set by Awake after all five subscriptions; null means there is nothing for OnDestroy to
    // undo.
    engine::Ref<CohortSoldier> subscribed_;
};
