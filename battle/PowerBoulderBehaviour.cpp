/*
 * Waits for the first contact with the floor, then settles the landing in one call to Land: sound,
 * area damage, report to the rain, explosion and clearing away of the moving parts. The boulder's
 * own object is left in place.
 */
#include "battle/PowerBoulderBehaviour.h"

#include "battle/BouldersShower.h"
#include "battle/Cohort.h"
#include "battle/UpgradesController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "framework/TarvelInjector.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::Vec3;

float PowerBoulderBehaviour::RainDamage() {
    return ConfigPrefsController::generalPowerBouldersDamageBase +
           ConfigPrefsController::generalPowerBouldersDamagePerLevel *
               static_cast<float>(PlayerSaveController::UpgradeCatapultShowerLevel());
}

void PowerBoulderBehaviour::Awake() {
    arrowATK = RainDamage();
    if (!upgradesController) upgradesController = TarvelInjector::the().InjectInstance<UpgradesController>();
}

void PowerBoulderBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (isStucked || !other || other->gameObject()->tag != "Floor") return;
    Land();
}

// Has no guard of its own: the isStucked test in OnTriggerEnter is what keeps a second contact
// from dealing the damage again.
void PowerBoulderBehaviour::Land() {
    isStucked = true;
    BouldersShower* rain = boulderShower.get();
    if (rain) rain->PlayHitSound();
    // Asked for again in case Awake found none; if there is still none, the boulder lands without
    // hurting anyone.
    if (!upgradesController) upgradesController = TarvelInjector::the().InjectInstance<UpgradesController>();
    if (UpgradesController* up = upgradesController.get()) {
        // Taken before the boulder is moved to ground level and its colliders go, so the damage
        // area is where it touched.
        const engine::Bounds blast = mySphereCollider ? mySphereCollider->bounds() : engine::Bounds(transform()->position(), {});
        // The loop runs over a copy, so a change to the controller's list cannot upset it; emptied
        // references are skipped.
        const auto cohorts = up->cohortsEnemyArray;   // a hit may end a cohort
        for (const auto& ref : cohorts)
            if (Cohort* c = ref.get()) c->CheckRadiusCollision(blast, arrowATK, true);
    }
    if (rain) rain->SetStucked(boulderIndex);
    Vec3 p = transform()->position();
    p.y = 0.0f;
    transform()->SetPosition(p);
    if (engine::GameObject* fx = engine::Resources::Instantiate(templateExplosion, {p.x, 0.025f, p.z},
                                                                engine::Quaternion::Euler(90.0f, 0.0f, 0.0f)))
        engine::Destroy(fx, 2.0f);
    if (engine::GameObject* trail = particlesToDestroy.get()) engine::Destroy(trail);
    if (auto* c = GetComponent<engine::Collider>()) engine::Destroy(c);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->velocity = {};
        engine::Destroy(body);
    }
}
