/*
 * Carries a boulder from launch to blast and removal. SetTarget detaches it and starts the curve;
 * touching the floor or reaching the curve's end calls Land, which damages the cohorts, shows the
 * explosion and sets isStucked. Update then counts down and removes both boulder and explosion.
 */
#include "battle/ArrowBoulderBehaviour.h"

#include "battle/Cohort.h"
#include "battle/DefenceCommon.h"
#include "battle/UpgradesController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"

using engine::GameObject;
using engine::Vec3;

void ArrowBoulderBehaviour::Start() {
    if (!upgradesController) upgradesController = TarvelInjector::the().InjectInstance<UpgradesController>();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void ArrowBoulderBehaviour::SetTarget(CatapultAmmoType ammo, Vec3 initial, Vec3 middle, Vec3 final, float timeArrow,
                                      float atk) {
    // Detached first, so the arm's movement no longer carries the boulder along.
    transform()->SetParent(nullptr, true);
    ammoType = ammo;
    middlePosition = middle;
    finalPosition = final;
    timeMove = timeArrow;
    arrowATK = atk;
    isShooted = true;
    transform()->SetPosition(initial);
    // The two control points lie 1 either side of the middle in z: a middle z of 5 gives 6, then
    // 4.
    const engine::BezierPath curve(initial, {middle.x, middle.y, middle.z + 1.0f}, {middle.x, middle.y, middle.z - 1.0f},
                                   final);
    path_ = engine::Tween::MoveBezier(transform(), curve, timeArrow).SetEase(engine::Ease::Linear);
    // A landing point with no floor under it still ends the flight.
    path_.OnComplete([self = engine::Ref<ArrowBoulderBehaviour>(this)] {
        // Held through a Ref because the boulder may be gone when the tween ends; isStucked skips
        // a landing the floor has already caused.
        if (ArrowBoulderBehaviour* b = self.get(); b && !b->isStucked) b->Land(nullptr);
    });
}

void ArrowBoulderBehaviour::OnTriggerEnter(engine::Collider* other) {
    // Until SetTarget sets isShooted, a boulder resting on the arm ignores the floor.
    if (!isShooted || isStucked || !other || other->gameObject()->tag != "Floor") return;
    Land(other->gameObject());
}

// Takes null when the flight ended with no floor touched; the boulder then stays without a parent.
void ArrowBoulderBehaviour::Land(GameObject* floor) {
    isStucked = true;
    path_.Kill();
    const int s = defences::Screen();
    if (!upgradesController) upgradesController = TarvelInjector::the().InjectInstance<UpgradesController>();
    UpgradesController* up = upgradesController.get();
    // Screen 3 hurts the friend cohorts, 1 and 5 the enemy ones. On any other screen the boulder
    // still lands and explodes but damages nobody.
    if (up && (s == 1 || s == 3 || s == 5)) {
        // Read before the boulder is moved to ground height below, so the blast is measured where
        // it struck. Without a sphere the bounds have no size.
        const engine::Bounds blast = mySphereCollider ? mySphereCollider->bounds() : engine::Bounds(transform()->position(), {});
        const bool bonusSiege = ammoType == CatapultAmmoType::Big;
        // Copy: a hit may end a cohort and change the list.
        const auto cohorts = s == 3 ? up->cohortsFriendArray : up->cohortsEnemyArray;
        for (const auto& ref : cohorts)
            if (Cohort* c = ref.get()) c->CheckRadiusCollision(blast, arrowATK, bonusSiege);
    }
    defences::PlayBattleSound(audioSource.get(), defences::AnyClip(sfxHit), AudioPrefsController::volumeBattleBoulderHitGround);
    if (floor) transform()->SetParent(floor->transform(), true);
    Vec3 p = transform()->position();
    p.y = 0.0f;
    transform()->SetPosition(p);
    // Set slightly above the ground height of 0 and laid flat by the 90 degree turn.
    tempExplosion = engine::Resources::Instantiate(templateExplosion, {p.x, 0.025f, p.z},
                                                   engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    if (auto* own = GetComponent<engine::Collider>()) engine::Destroy(own);
}

void ArrowBoulderBehaviour::Update() {
    // Waiting and flying boulders have no time limit here.
    if (!isStucked) return;
    timeToDestroy -= engine::Time::deltaTime();
    if (timeToDestroy > 0.0f) return;
    // The explosion is an object of its own, so it has to be destroyed separately.
    if (GameObject* fx = tempExplosion.get()) engine::Destroy(fx);
    engine::Destroy(gameObject());
}
