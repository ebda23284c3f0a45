/*
 * Component tying one CohortSoldier's animation events to one Animator for as long as the
 * component lives.
 */
#pragma once
// Blows, throws, the hit flash and the death tint of a melee soldier's figure.
#include "battle/CohortSoldier.h"
#include "battle/SpriteColorAnimator.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class MeleeSoldierAnimationHandler : public engine::Component {
public:
    engine::Ref<CohortSoldier> Soldier;
    engine::Ref<engine::Animator> Animator;
    // When false, OnAttack never sets AttackB and OnReset leaves it alone.
    bool HasTwoAttacks = true;
    engine::Ref<SpriteColorAnimator> _spriteColorAnimator;

    void OnHit(CohortSoldier* sender);
    void OnDie(CohortSoldier* sender);
    void OnAttack(CohortSoldier* sender);
    void OnShoot(CohortSoldier* sender);
    void OnReset(CohortSoldier* sender);

    void Awake() override;
    void OnDestroy() override;

private:
    // The soldier Awake subscribed to; null means OnDestroy has nothing to undo.
    engine::Ref<CohortSoldier> subscribed_;
};
