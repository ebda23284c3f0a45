/*
 * Drives a rider and a horse from one soldier's events. Awake subscribes seven handlers and
 * OnDestroy removes the same seven from the soldier remembered in subscribed_. Idle, run, death
 * and speed changes go to both animators, while attacks differ between the two and colour effects
 * go through a component on the rider's object. Either animator may be missing, and the other
 * still plays.
 */
#include "battle/MountedHeroAnimationHandler.h"

#include "engine/GameObject.h"
#include "engine/Random.h"

void MountedHeroAnimationHandler::Awake() {
    CohortSoldier* s = Soldier.get();
    if (!s) return;
    s->OnAnimateIdle += engine::Bind(this, &MountedHeroAnimationHandler::OnIdle);
    s->OnAnimateRun += engine::Bind(this, &MountedHeroAnimationHandler::OnRun);
    s->OnAnimateHitted += engine::Bind(this, &MountedHeroAnimationHandler::OnHit);
    s->OnAnimateDie += engine::Bind(this, &MountedHeroAnimationHandler::OnDie);
    s->OnAnimateAttack += engine::Bind(this, &MountedHeroAnimationHandler::OnAttack);
    s->OnAnimateSpeedChange += engine::Bind(this, &MountedHeroAnimationHandler::OnSpeedChange);
    s->OnResetAnimations += engine::Bind(this, &MountedHeroAnimationHandler::OnReset);
    subscribed_ = s;
    // One draw shared by both animators, so rider and horse get the same RandomFrame value; two
    // draws would set them apart.
    const float r = engine::Random::Cosmetic().NextFloat();
    if (auto* a = SoldierAnimator.get()) a->SetFloat("RandomFrame", r);
    if (auto* h = HorseAnimator.get()) h->SetFloat("RandomFrame", r);
    // Without a rider animator no colour component is created, and the hit and death colours are
    // skipped.
    if (auto* a = SoldierAnimator.get()) _spriteColorAnimator = a->gameObject()->AddComponent<SpriteColorAnimator>();
}

// Keep this list matched to the one in Awake, or the soldier keeps a handler bound to a destroyed
// component.
void MountedHeroAnimationHandler::OnDestroy() {
    CohortSoldier* s = subscribed_.get();
    if (!s) return;
    s->OnAnimateIdle -= engine::Bind(this, &MountedHeroAnimationHandler::OnIdle);
    s->OnAnimateRun -= engine::Bind(this, &MountedHeroAnimationHandler::OnRun);
    s->OnAnimateHitted -= engine::Bind(this, &MountedHeroAnimationHandler::OnHit);
    s->OnAnimateDie -= engine::Bind(this, &MountedHeroAnimationHandler::OnDie);
    s->OnAnimateAttack -= engine::Bind(this, &MountedHeroAnimationHandler::OnAttack);
    s->OnAnimateSpeedChange -= engine::Bind(this, &MountedHeroAnimationHandler::OnSpeedChange);
    s->OnResetAnimations -= engine::Bind(this, &MountedHeroAnimationHandler::OnReset);
    subscribed_ = nullptr;
}

void MountedHeroAnimationHandler::OnIdle(CohortSoldier*) {
    if (auto* a = SoldierAnimator.get()) a->SetTrigger("Idle");
    if (auto* h = HorseAnimator.get()) h->SetTrigger("Idle");
}
void MountedHeroAnimationHandler::OnRun(CohortSoldier*) {
    if (auto* a = SoldierAnimator.get()) a->SetTrigger("Run");
    if (auto* h = HorseAnimator.get()) h->SetTrigger("Run");
}
void MountedHeroAnimationHandler::OnHit(CohortSoldier*) {
    if (auto* c = _spriteColorAnimator.get()) c->DoPingPongColorAnimationNoOverlap({1, 0, 0, 1}, 0.15f);
}
void MountedHeroAnimationHandler::OnDie(CohortSoldier*) {
    if (auto* c = _spriteColorAnimator.get()) c->DoColorChangeOverlap({0.5f, 0.5f, 0.5f, 1}, 0.05f);
    if (auto* a = SoldierAnimator.get()) a->SetTrigger("Die");
    if (auto* h = HorseAnimator.get()) h->SetTrigger("Die");
}
// The rider strikes while the horse is told to stand. A draw of 0 gives Attack and anything else
// AttackB.
void MountedHeroAnimationHandler::OnAttack(CohortSoldier*) {
    const int variant = engine::Random::Cosmetic().Range(0, 2);
    if (auto* a = SoldierAnimator.get()) a->SetTrigger(variant == 0 ? "Attack" : "AttackB");
    if (auto* h = HorseAnimator.get()) h->SetTrigger("Idle");
}
// The speed replaces the old one and is not multiplied into it: 1.5 followed by 1 leaves both
// figures at 1.
void MountedHeroAnimationHandler::OnSpeedChange(CohortSoldier*, const AnimationSpeedEventArgs& args) {
    if (auto* a = SoldierAnimator.get()) a->speed = args.Speed;
    if (auto* h = HorseAnimator.get()) h->speed = args.Speed;
}
// Clears pending triggers only; the animator speed stays as last set. The horse's list is shorter
// because no handler here sends it an attack trigger.
void MountedHeroAnimationHandler::OnReset(CohortSoldier*) {
    if (auto* a = SoldierAnimator.get())
        for (const char* t : {"Idle", "Run", "Die", "Attack", "AttackB"}) a->ResetTrigger(t);
    if (auto* h = HorseAnimator.get())
        for (const char* t : {"Idle", "Run", "Die"}) h->ResetTrigger(t);
}
