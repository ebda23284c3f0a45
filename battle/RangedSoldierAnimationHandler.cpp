/*
 * Connects a soldier's events to its figure: throws set an Animator trigger, while hits and death
 * tint the sprites. Awake joins four events and OnDestroy leaves the same four.
 */
#include "battle/RangedSoldierAnimationHandler.h"

#include "engine/GameObject.h"
#include "engine/Random.h"

void RangedSoldierAnimationHandler::Awake() {
    CohortSoldier* s = Soldier.get();
    if (!s) return;
    s->OnAnimateHitted += engine::Bind(this, &RangedSoldierAnimationHandler::OnHit);
    s->OnAnimateDie += engine::Bind(this, &RangedSoldierAnimationHandler::OnDie);
    s->OnAnimateShoot += engine::Bind(this, &RangedSoldierAnimationHandler::OnShoot);
    s->OnResetAnimations += engine::Bind(this, &RangedSoldierAnimationHandler::OnReset);
    // Kept apart from the public Soldier field, so OnDestroy unsubscribes from the soldier joined
    // here even if that field has changed since.
    subscribed_ = s;
    if (auto* a = Animator.get()) {
        a->SetFloat("RandomFrame", engine::Random::Cosmetic().NextFloat());
        // Added to the Animator's object because the tinter looks for sprites among the direct
        // children of its own object.
        _spriteColorAnimator = a->gameObject()->AddComponent<SpriteColorAnimator>();
    }
}

void RangedSoldierAnimationHandler::OnDestroy() {
    CohortSoldier* s = subscribed_.get();
    if (!s) return;
    s->OnAnimateHitted -= engine::Bind(this, &RangedSoldierAnimationHandler::OnHit);
    s->OnAnimateDie -= engine::Bind(this, &RangedSoldierAnimationHandler::OnDie);
    s->OnAnimateShoot -= engine::Bind(this, &RangedSoldierAnimationHandler::OnShoot);
    s->OnResetAnimations -= engine::Bind(this, &RangedSoldierAnimationHandler::OnReset);
    subscribed_ = nullptr;
}

void RangedSoldierAnimationHandler::OnHit(CohortSoldier*) {
    // The first request on a figure only collects its sprites, so no flash shows. Later ones take
    // six steps of 0.03 seconds each way, about 0.36 in all.
    if (auto* c = _spriteColorAnimator.get()) c->DoPingPongColorAnimationNoOverlap({1, 0, 0, 1}, 0.15f);
}
void RangedSoldierAnimationHandler::OnDie(CohortSoldier*) {
    if (auto* c = _spriteColorAnimator.get()) c->DoColorChangeOverlap({0.5f, 0.5f, 0.5f, 1}, 0.05f);
}
void RangedSoldierAnimationHandler::OnShoot(CohortSoldier*) {
    if (auto* a = Animator.get()) a->SetTrigger("Javaline");
}
void RangedSoldierAnimationHandler::OnReset(CohortSoldier*) {
    if (auto* a = Animator.get()) a->ResetTrigger("Javaline");
}
