/*
 * Turns a soldier's animation events into Animator triggers and colour effects. Awake subscribes
 * five handlers and remembers the soldier, the handlers act only when an event arrives, and
 * OnDestroy removes the same five. Soldier and Animator must be set before Awake, which links them
 * once: with no soldier nothing is subscribed, and with no animator no colour effect is created.
 */
#include "battle/MeleeSoldierAnimationHandler.h"

#include "engine/GameObject.h"
#include "engine/Random.h"

void MeleeSoldierAnimationHandler::Awake() {
    CohortSoldier* s = Soldier.get();
    if (!s) return;
    s->OnAnimateHitted += engine::Bind(this, &MeleeSoldierAnimationHandler::OnHit);
    s->OnAnimateDie += engine::Bind(this, &MeleeSoldierAnimationHandler::OnDie);
    s->OnAnimateAttack += engine::Bind(this, &MeleeSoldierAnimationHandler::OnAttack);
    s->OnAnimateShoot += engine::Bind(this, &MeleeSoldierAnimationHandler::OnShoot);
    s->OnResetAnimations += engine::Bind(this, &MeleeSoldierAnimationHandler::OnReset);
    // Kept apart from Soldier, so OnDestroy unsubscribes from the object used here even if Soldier
    // is reassigned later.
    subscribed_ = s;
    if (auto* a = Animator.get()) {
        a->SetFloat("RandomFrame", engine::Random::Cosmetic().NextFloat());
        _spriteColorAnimator = a->gameObject()->AddComponent<SpriteColorAnimator>();
    }
}

// Each removal must mirror a subscription in Awake; an event added there needs its line here, or
// the soldier keeps a handler bound to a destroyed component.
void MeleeSoldierAnimationHandler::OnDestroy() {
    CohortSoldier* s = subscribed_.get();
    if (!s) return;
    s->OnAnimateHitted -= engine::Bind(this, &MeleeSoldierAnimationHandler::OnHit);
    s->OnAnimateDie -= engine::Bind(this, &MeleeSoldierAnimationHandler::OnDie);
    s->OnAnimateAttack -= engine::Bind(this, &MeleeSoldierAnimationHandler::OnAttack);
    s->OnAnimateShoot -= engine::Bind(this, &MeleeSoldierAnimationHandler::OnShoot);
    s->OnResetAnimations -= engine::Bind(this, &MeleeSoldierAnimationHandler::OnReset);
    subscribed_ = nullptr;
}

void MeleeSoldierAnimationHandler::OnHit(CohortSoldier*) {
    if (auto* c = _spriteColorAnimator.get()) c->DoPingPongColorAnimationNoOverlap({1, 0, 0, 1}, 0.15f);
}
// Death sends no trigger here; the tint to opaque half grey is the whole effect.
void MeleeSoldierAnimationHandler::OnDie(CohortSoldier*) {
    if (auto* c = _spriteColorAnimator.get()) c->DoColorChangeOverlap({0.5f, 0.5f, 0.5f, 1}, 0.05f);
}
void MeleeSoldierAnimationHandler::OnAttack(CohortSoldier*) {
    auto* a = Animator.get();
    if (!a) return;
    // With HasTwoAttacks false the test stops before the draw, so no random number is used and the
    // trigger is Attack.
    if (HasTwoAttacks && engine::Random::Cosmetic().Range(0, 2) == 1)
        a->SetTrigger("AttackB");
    else
        a->SetTrigger("Attack");
}
void MeleeSoldierAnimationHandler::OnShoot(CohortSoldier*) {
    if (auto* a = Animator.get()) a->SetTrigger("Javaline");
}
// Clears triggers still pending, so a blow or throw requested before the reset does not start
// after it.
void MeleeSoldierAnimationHandler::OnReset(CohortSoldier*) {
    auto* a = Animator.get();
    if (!a) return;
    a->ResetTrigger("Attack");
    if (HasTwoAttacks) a->ResetTrigger("AttackB");
    a->ResetTrigger("Javaline");
}
