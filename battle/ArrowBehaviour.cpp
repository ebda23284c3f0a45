/*
 * Flies a projectile along a tweened curve and deals its damage once. SetTarget starts the flight,
 * which ends either in OnTriggerEnter, on touching something CountsHit accepts, or in Landed, when
 * the curve runs out first. Both go through Stick, whose isStucked flag shuts out the other ending
 * and starts the countdown in Update.
 */
#include "battle/ArrowBehaviour.h"

#include "battle/CohortSoldier.h"
#include "battle/CohortSoldierArrowReceiver.h"
#include "battle/GateController.h"
#include "battle/MainController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {
bool IsProjectileTag(const std::string& t) {
    return t == "ArrowDefence" || t == "JavalineDefence" || t == "JavalineAttack" || t == "JavalineGate";
}
} // namespace

// The floor stops everything; otherwise the tags must pair up, so a JavalineAttack hits
// ArrowReceiverDefence but passes through ArrowReceiverAttack.
bool ArrowBehaviour::CountsHit(const std::string& p, const std::string& o) {
    if (o == "Floor") return true;
    return (p == "JavalineAttack" && o == "ArrowReceiverDefence") || (p == "JavalineDefence" && o == "ArrowReceiverAttack") ||
           (p == "ArrowDefence" && o == "ArrowReceiverAttack") || (p == "JavalineGate" && o == "Gate");
}

// The curve starts at the current position, so the projectile must be placed before this call.
void ArrowBehaviour::SetTarget(engine::Vec3 middle, engine::Vec3 final, float timeArrow, float atk, CohortSoldier* target) {
    middlePosition = middle;
    finalPosition = final;
    timeMove = timeArrow;
    arrowATK = atk;
    wallArcherTarget = target;
    engine::BezierPath curve(transform()->position(), middle, middle, final);
    path_ = engine::Tween::MoveBezier(transform(), curve, timeArrow).SetEase(engine::Ease::Linear).SetTarget(gameObject());
    // Without a floor under the landing point the flight's end counts as landing.
    path_.OnComplete([this] { Landed(); });
    // The turn is timed for twice the flight, so it is still under way at landing. A shot with no
    // sideways travel after its middle point is not turned.
    if (final.x != middle.x)
        engine::Tween::RotateAround(transform(), {0, 0, 1}, -30.0f, timeArrow * 2.0f).SetTarget(gameObject());
}

void ArrowBehaviour::Update() {
    // These screens remove the projectile at once, in flight or stuck.
    const auto screen = MainController::worldScreen;
    if (screen == WorldScreen::Upgrade || screen == WorldScreen::Attack || screen == WorldScreen::Defend) {
        engine::Destroy(gameObject());
        return;
    }
    if (isStucked) {
        timeToDestroy -= engine::Time::deltaTime();
        if (timeToDestroy <= 0.0f) engine::Destroy(gameObject());
    }
}

void ArrowBehaviour::Stick(engine::GameObject* onto) {
    // Set before anything else, as Landed and OnTriggerEnter both test it to avoid a second hit.
    isStucked = true;
    path_.Kill();
    if (onto) transform()->SetParent(onto->transform(), true);
    if (auto* c = GetComponent<engine::Collider>()) engine::Destroy(c);
}

void ArrowBehaviour::Landed() {
    if (isStucked) return;
    Stick(nullptr);
    // The target may have gone during the flight; then nobody is hurt.
    if (CohortSoldier* t = wallArcherTarget.get()) t->Hitted(arrowATK, false, nullptr);
}

void ArrowBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (isStucked || !other) return;
    engine::GameObject* go = other->gameObject();
    const std::string& otherTag = go->tag;
    if (IsProjectileTag(otherTag) || !CountsHit(gameObject()->tag, otherTag)) return;
    Stick(go);
    if (otherTag == "Gate") {
        GateController* gate = go->GetComponent<GateController>();
        if (!gate) gate = go->GetComponentInParent<GateController>();
        if (gate) gate->Hitted(arrowATK);
        // A gate hit leaves nothing sticking, so the countdown is not used.
        engine::Destroy(gameObject());
    } else if (auto* receiver = go->GetComponent<CohortSoldierArrowReceiver>()) {
        receiver->Hitted(arrowATK);
    } else if (CohortSoldier* t = wallArcherTarget.get()) {
        t->Hitted(arrowATK, false, nullptr);
    }
}
