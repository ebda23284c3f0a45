/*
 * Flies an arrow along a parabola worked out from its launch point and total flying time, and
 * settles what happens where it meets something. Start places the arrow, so the launch position
 * and velocity must be set before it runs. Each physics step then casts a ray from the present
 * position to the next point on the path, and a hit either lets the arrow fly on, destroys it or
 * leaves it stuck to what it struck until a countdown ends. Update only draws the trail, from a
 * ring of past positions, and stops once the arrow is stuck or destroyed.
 */
#include "challenge/ChallengeArrowBehaviour.h"

#include <algorithm>
#include <cmath>

#include "challenge/ChallengeArrowReciever.h"
#include "challenge/ChallengeGameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "framework/TarvelInjector.h"
#include "state/AudioPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::Vec2;
using engine::Vec3;

// A negative t leaves x at the start while y still follows the formula. From (0, 0) with velocity
// (10, 5) and gravity 9.81, t = 1 gives (10, 0.095).
Vec2 ChallengeArrowBehaviour::PathPoint(Vec2 start, Vec2 v, float g, float t) {
    return {start.x + v.x * std::max(t, 0.0f), start.y + v.y * t - 0.5f * g * t * t};
}

// Straight down gives 180 degrees, level flight 270 and straight up 360. The angle is unsigned, so
// left and right give the same result; a zero direction counts as straight down.
float ChallengeArrowBehaviour::RotationFor(Vec2 d) {
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0.0f) return 180.0f;
    // Unsigned angle between (0, -1) and d.
    const float cosine = std::clamp(-d.y / len, -1.0f, 1.0f);
    return 180.0f + std::acos(cosine) * engine::kRad2Deg;
}

void ChallengeArrowBehaviour::SetRotation(Vec2 direction) {
    transform()->SetRotation(engine::Quaternion::Euler(0, 0, RotationFor(direction)));
}

void ChallengeArrowBehaviour::Start() {
    if (PlayerSaveController::isSfx)
        sfxArrowFire.PlayRandomSoundAtPosition(transform()->position(), AudioPrefsController::volumeMaster *
                                                                            sfxArrowFire.volumeModifier *
                                                                            AudioPrefsController::volumeBattle);
    SetRotation(velocity);
    transform()->SetPosition(initialPosition);
    // Every slot begins at the launch point, so the trail grows out of it. The ring keeps this
    // size, so trailPoints must not be raised later.
    trailPositions.assign(static_cast<size_t>(std::max(trailPoints, 1)), initialPosition);
    if (auto* line = trail.get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(trailPoints);
        for (int i = 0; i < trailPoints; ++i) line->SetPosition(i, initialPosition);
    }
}

void ChallengeArrowBehaviour::FixedUpdate() {
    // Keeps a step that still arrives after the destroy request from handling another hit.
    if (destroyed_) return;
    const float dt = engine::Time::deltaTime();
    if (isStucked_) {
        timeToDestroy -= dt;
        if (timeToDestroy <= 0) {
            destroyed_ = true;
            engine::Destroy(gameObject());
        }
        return;
    }
    arrowFlyingTime += dt;
    const float t = arrowFlyingTime;
    // Computed from the launch and not from the last position, so errors do not add up. An arrow
    // held back at a collider it passes also catches up, as its next step spans the distance still
    // owed.
    const Vec2 target = PathPoint({initialPosition.x, initialPosition.y}, velocity, gravity, t);
    const Vec3 here = transform()->position();
    const Vec2 step{target.x - here.x, target.y - here.y};
    SetRotation(step);
    const float length = std::sqrt(step.x * step.x + step.y * step.y);
    // A step too short to normalise gets no direction and casts no ray, which avoids dividing by
    // zero.
    const Vec3 direction = length < 1e-5f ? Vec3{} : Vec3{step.x / length, step.y / length, 0};
    if (length >= 1e-5f) {
        // The first thing ahead. The untagged collider the arrow stopped on last step holds
        // its start and is passed; a zone that marched onto the arrow is still a hit.
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(here, direction, length, hitLayerMask,
                                                                        engine::QueryTriggerInteraction::Ignore)) {
            // Both tests are needed: distance zero alone would also skip a zone that has moved
            // over the arrow, and the collider alone would skip a real later hit on it.
            if (hit.distance <= 0.0f && hit.collider == passed_.get()) continue;
            transform()->SetPosition(hit.point);
            HandleCollision(hit.collider, hit.point);
            return;
        }
    }
    // Depth drifts linearly with time, apart from the parabola; the ray itself runs at the depth
    // of the step before.
    transform()->SetPosition({target.x, target.y, initialPosition.z + maxOffsetZ * t});
}

void ChallengeArrowBehaviour::HandleCollision(engine::Collider* collider, Vec3 point) {
    if (!collider) return;
    engine::GameObject* other = collider->gameObject();
    const bool receiver = other->CompareTag(ChallengeArrowReciever::kTag);
    // Neither a hit zone nor floor: the arrow has already been moved to the hit point, and
    // remembering the collider stops the next ray from catching on it again.
    if (!receiver && !other->CompareTag(kFloorTag)) {
        passed_ = collider;   // flies on from here next step
        return;
    }
    ChallengeArrowReciever* zone = receiver ? other->GetComponent<ChallengeArrowReciever>() : nullptr;
    PlayImpact(zone);
    if (zone) {
        SpawnParticle(*zone, point);
        zone->ArrowHit(damage);
        if (!zone->arrowCanStuck) {
            destroyed_ = true;
            engine::Destroy(gameObject());
            return;
        }
    }
    // Becoming a child of the struck object lets the arrow move along with it while timeToDestroy
    // runs down.
    transform()->SetParent(other->transform(), true);
    isStucked_ = true;
    if (auto* own = gameObject()->GetComponent<engine::Collider>()) engine::Destroy(own);
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) engine::Destroy(body);
    if (auto* line = trail.get()) engine::Destroy(line);
    trail = nullptr;
}

void ChallengeArrowBehaviour::PlayImpact(const ChallengeArrowReciever* zone) {
    // The general pool must hold sounds for any impact to be heard, because it is also the
    // fallback when the flesh or wood pool is empty.
    if (!PlayerSaveController::isSfx || sfxHitSomething.audios.empty()) return;
    const SoundPool* pool = &sfxHitSomething;
    if (zone) {
        switch (zone->bodyPart) {
            case ChallengeEnemyPart::Head:
            case ChallengeEnemyPart::Legs:
            case ChallengeEnemyPart::Body:
                if (!sfxHitFlesh.audios.empty()) pool = &sfxHitFlesh;
                break;
            case ChallengeEnemyPart::Shield:
            case ChallengeEnemyPart::CriticalHitpoint:
                if (!sfxHitWood.audios.empty()) pool = &sfxHitWood;
                break;
            default: break;
        }
    }
    pool->PlayRandomSoundAtPosition(transform()->position(), AudioPrefsController::volumeMaster * pool->volumeModifier *
                                                                 AudioPrefsController::volumeBattle);
}

void ChallengeArrowBehaviour::SpawnParticle(const ChallengeArrowReciever& zone, Vec3 point) {
    auto* manager = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    const bool seasonal = manager && manager->eventActive;
    const char* path = nullptr;
    // Head and shield hits show a particle at all times, legs and body only while the manager's
    // event is active, and other parts none.
    switch (zone.bodyPart) {
        case ChallengeEnemyPart::Head: path = seasonal ? particleCrownPath : particleHitHeadPath; break;
        case ChallengeEnemyPart::Shield: path = particleHitShieldPath; break;
        case ChallengeEnemyPart::Legs: path = seasonal ? particleRosesPath : nullptr; break;
        case ChallengeEnemyPart::Body: path = seasonal ? particleHeartPath : nullptr; break;
        default: break;
    }
    if (!path) return;
    engine::Quaternion rotation = engine::Quaternion::identity();
    if (zone.bodyPart == ChallengeEnemyPart::Shield)
        rotation = transform()->rotation() * engine::Quaternion::Euler(90, 0, 0);
    engine::Resources::Instantiate(path, point, rotation);
}

void ChallengeArrowBehaviour::Update() {
    if (isStucked_ || destroyed_) return;
    engine::LineRenderer* line = trail.get();
    if (!line || trailPoints < 1) return;
    const Vec3 here = transform()->position();
    line->SetPositionCount(trailPoints);
    line->SetPosition(0, here);
    for (int k = 1; k < trailPoints; ++k) {
        // trailIndex is the next slot to write, so going back from it runs from newest to oldest.
        // With 4 points and trailIndex 1, k = 1, 2, 3 reads slots 0, 3, 2; adding trailPoints
        // keeps the remainder from going negative.
        const int slot = ((trailIndex - k) % trailPoints + trailPoints) % trailPoints;
        line->SetPosition(k, trailPositions[static_cast<size_t>(slot)]);
    }
    trailCounter_ += engine::Time::deltaTime();
    if (trailCounter_ > trailUpdateTime) {
        trailPositions[static_cast<size_t>(trailIndex)] = here;
        trailCounter_ = 0;
        trailIndex = (trailIndex + 1) % trailPoints;
    }
}
