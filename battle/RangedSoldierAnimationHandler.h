#pragma once
// Throws, the hit flash and the death tint of a javelin thrower's figure.
#include "battle/CohortSoldier.h"
#include "battle/SpriteColorAnimator.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class RangedSoldierAnimationHandler : public engine::Component {
public:
    engine::Ref<CohortSoldier> Soldier;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<SpriteColorAnimator> _spriteColorAnimator;

    void OnHit(CohortSoldier* sender);
    void OnDie(CohortSoldier* sender);
    void OnShoot(CohortSoldier* sender);
    void OnReset(CohortSoldier* sender);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<CohortSoldier> subscribed_;
};
