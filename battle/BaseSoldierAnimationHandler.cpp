/*
 * Turns a soldier's events into animator triggers and playback speed. Awake subscribes the five
 * handlers and remembers the soldier in subscribed_, and OnDestroy takes them off again. Each
 * handler does nothing while there is no animator.
 */
#include "battle/BaseSoldierAnimationHandler.h"

// Soldier has to be set before this runs: with none, nothing is subscribed, and it is not tried
// again here later.
void BaseSoldierAnimationHandler::Awake() {
    CohortSoldier* s = Soldier.get();
    if (!s) return;
    s->OnAnimateIdle += engine::Bind(this, &BaseSoldierAnimationHandler::OnIdle);
    s->OnAnimateRun += engine::Bind(this, &BaseSoldierAnimationHandler::OnRun);
    s->OnAnimateDie += engine::Bind(this, &BaseSoldierAnimationHandler::OnDie);
    s->OnAnimateSpeedChange += engine::Bind(this, &BaseSoldierAnimationHandler::OnSpeedChange);
    s->OnResetAnimations += engine::Bind(this, &BaseSoldierAnimationHandler::OnReset);
    subscribed_ = s;
}

// Works from subscribed_ rather than Soldier, so the handlers come off the soldier they were put
// on even if Soldier has since been pointed elsewhere.
void BaseSoldierAnimationHandler::OnDestroy() {
    CohortSoldier* s = subscribed_.get();
    if (!s) return;
    s->OnAnimateIdle -= engine::Bind(this, &BaseSoldierAnimationHandler::OnIdle);
    s->OnAnimateRun -= engine::Bind(this, &BaseSoldierAnimationHandler::OnRun);
    s->OnAnimateDie -= engine::Bind(this, &BaseSoldierAnimationHandler::OnDie);
    s->OnAnimateSpeedChange -= engine::Bind(this, &BaseSoldierAnimationHandler::OnSpeedChange);
    s->OnResetAnimations -= engine::Bind(this, &BaseSoldierAnimationHandler::OnReset);
    subscribed_ = nullptr;
}

void BaseSoldierAnimationHandler::OnIdle(CohortSoldier*) {
    if (auto* a = Animator.get()) a->SetTrigger("Idle");
}
void BaseSoldierAnimationHandler::OnRun(CohortSoldier*) {
    if (auto* a = Animator.get()) a->SetTrigger("Run");
}
void BaseSoldierAnimationHandler::OnDie(CohortSoldier*) {
    if (auto* a = Animator.get()) a->SetTrigger("Die");
}
void BaseSoldierAnimationHandler::OnSpeedChange(CohortSoldier*, const AnimationSpeedEventArgs& args) {
    if (auto* a = Animator.get()) a->speed = args.Speed;
}
// Die is not reset, so a fall already asked for is not withdrawn.
void BaseSoldierAnimationHandler::OnReset(CohortSoldier*) {
    if (auto* a = Animator.get()) {
        a->ResetTrigger("Run");
        a->ResetTrigger("Idle");
    }
}
