/*
 * Component that keeps two animators in step with the events of one CohortSoldier.
 */
#pragma once
// A mounted hero's two figures: the rider fights, the horse stands and runs.
#include "battle/CohortSoldier.h"
#include "battle/SpriteColorAnimator.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class MountedHeroAnimationHandler : public engine::Component {
public:
    // Set this and the animators before Awake, which returns early without a soldier and then sets
    // up neither figure.
    engine::Ref<CohortSoldier> Soldier;
    engine::Ref<engine::Animator> SoldierAnimator;   // the rider
    engine::Ref<engine::Animator> HorseAnimator;
    // Created by Awake on the rider animator's object.
    engine::Ref<SpriteColorAnimator> _spriteColorAnimator;

    void OnIdle(CohortSoldier* sender);
    void OnRun(CohortSoldier* sender);
    void OnHit(CohortSoldier* sender);
    void OnDie(CohortSoldier* sender);
    void OnAttack(CohortSoldier* sender);
    void OnSpeedChange(CohortSoldier* sender, const AnimationSpeedEventArgs& args);
    void OnReset(CohortSoldier* sender);

    void Awake() override;
    void OnDestroy() override;

private:
    // The soldier actually subscribed to, which OnDestroy uses in place of Soldier.
    engine::Ref<CohortSoldier> subscribed_;
};
