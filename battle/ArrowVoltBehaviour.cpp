/*
 * Drives a bolt that physics moves after one push from StartShoot. Update keeps the trail and the
 * two lifetimes, one for flight and one for after sticking. OnTriggerEnter deals damage through
 * the hit box's receiver and calls Stick on the floor, or on a soldier's hit box if
 * stuckInSoldiers is set; otherwise the bolt flies on and can hurt more soldiers.
 */
#include "battle/ArrowVoltBehaviour.h"

#include "battle/Cohort.h"
#include "battle/CohortSoldier.h"
#include "battle/CohortSoldierArrowReceiver.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "state/ConfigPrefsController.h"

using engine::Vec3;

void ArrowVoltBehaviour::Awake() {
    const Vec3 p = transform()->position();
    lastPositionTrail = {p, p, p};
}

// Big ammunition gains only against siege and Small only against the rest; other pairs deal plain
// atk. With a bonus of 0.5, an atk of 20 becomes 30.
float ArrowVoltBehaviour::HitDamage(float atk, TowerAmmoType ammo, bool targetIsSiege) {
    float damage = atk;
    if (targetIsSiege) {
        if (ammo == TowerAmmoType::Big) damage += atk * ConfigPrefsController::bonusBigAmmoVsSiege;
    } else if (ammo == TowerAmmoType::Small) {
        damage += atk * ConfigPrefsController::bonusSmallAmmoVsSoldier;
    }
    return damage;
}

void ArrowVoltBehaviour::StartShoot(TowerAmmoType ammo) {
    ammoType = ammo;
    isShooted = true;
    transform()->SetParent(nullptr, true);
    const Vec3 p = transform()->position();
    // Starts the trail afresh at the launch point, or it would stretch back to where the bolt was
    // when it woke.
    lastPositionTrail = {p, p, p};
    if (auto* body = GetComponent<engine::Rigidbody>()) body->AddForce(transform()->right() * forceMove);
}

void ArrowVoltBehaviour::Update() {
    const float dt = engine::Time::deltaTime();
    if (isStucked) {
        timeToDestroy -= dt;
        if (timeToDestroy <= 0.0f) engine::Destroy(gameObject());
        return;
    }
    const Vec3 p = transform()->position();
    timeTrail += dt;
    // The timer restarts from zero, so samples fall on whole frames: at 30 frames a second and a
    // flag of 0.05, every second frame.
    if (timeTrail >= timeTrailFlag) {
        timeTrail = 0.0f;
        // The newest sample goes in front and the oldest drops out.
        lastPositionTrail = {p, lastPositionTrail[0], lastPositionTrail[1]};
    }
    trailLine = {p, lastPositionTrail[0], lastPositionTrail[1], lastPositionTrail[2]};
    timeToDestroyNotStucked -= dt;
    if (timeToDestroyNotStucked <= 0.0f) engine::Destroy(gameObject());
}

void ArrowVoltBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (isStucked || !other) return;
    engine::GameObject* go = other->gameObject();
    if (go->tag == "ArrowReceiverAttack") {
        auto* receiver = go->GetComponent<CohortSoldierArrowReceiver>();
        CohortSoldier* soldier = receiver ? receiver->soldierScript.get() : nullptr;
        if (soldier) {
            // The soldier is looked up only for its cohort's type; one without a cohort counts as
            // not siege.
            const Cohort* cohort = soldier->cohortParent.get();
            const bool siege = cohort && cohort->type == CohortType::Siege;
            receiver->Hitted(HitDamage(arrowATK, ammoType, siege));
        }
        // Applies even when the hit box has no soldier and took no damage.
        if (stuckInSoldiers) Stick(go, true);
    } else if (go->tag == "Floor") {
        Stick(go, false);
    }
}

void ArrowVoltBehaviour::Stick(engine::GameObject* onto, bool onSoldier) {
    isStucked = true;
    auto* body = GetComponent<engine::Rigidbody>();
    if (body) {
        if (body->isKinematic) body->MovePosition(transform()->position());
        else body->velocity = Vec3{};
    }
    // Update returns early once stuck, so the cleared trail stays cleared.
    trailLine = {};
    transform()->SetParent(onto->transform(), true);
    if (onSoldier) {
        // Centres the bolt on the hit box in x and z but keeps the height at which it struck.
        Vec3 local = transform()->localPosition;
        transform()->localPosition = {0.0f, local.y, 0.0f};
    }
    // Without collider and body the stuck bolt causes no more hits and simply follows its new
    // parent.
    if (auto* c = GetComponent<engine::Collider>()) engine::Destroy(c);
    if (body) engine::Destroy(body);
}
