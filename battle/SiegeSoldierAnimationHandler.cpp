/*
 * Passes a soldier's attack and reset events to the Animator as one trigger, set or cleared, from
 * Awake until OnDestroy.
 */
#include "battle/SiegeSoldierAnimationHandler.h"

void SiegeSoldierAnimationHandler::Awake() {
    CohortSoldier* s = Soldier.get();
    if (!s) return;
    s->OnAnimateAttack += engine::Bind(this, &SiegeSoldierAnimationHandler::OnAttack);
    s->OnResetAnimations += engine::Bind(this, &SiegeSoldierAnimationHandler::OnReset);
    subscribed_ = s;
}

void SiegeSoldierAnimationHandler::OnDestroy() {
    // The soldier remembered by Awake, not the current Soldier, since the handlers must come off
    // the object they were added to.
    CohortSoldier* s = subscribed_.get();
    if (!s) return;
    s->OnAnimateAttack -= engine::Bind(this, &SiegeSoldierAnimationHandler::OnAttack);
    s->OnResetAnimations -= engine::Bind(this, &SiegeSoldierAnimationHandler::OnReset);
    subscribed_ = nullptr;
}

void SiegeSoldierAnimationHandler::OnAttack(CohortSoldier*) {
    if (auto* a = Animator.get()) a->SetTrigger("Attack");
}
void SiegeSoldierAnimationHandler::OnReset(CohortSoldier*) {
    if (auto* a = Animator.get()) a->ResetTrigger("Attack");
}
