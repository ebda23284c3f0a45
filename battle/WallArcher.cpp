/*
 * Runs one ranged figure that picks the nearest living soldier in range, shoots at it and then
 * waits out a cooldown. Awake and UpdateStats settle attack and range first; Update then drives a
 * two-state loop of Idle and Attack. SearchTarget fills the three target references,
 * SetAction(Attack) starts the shot, and SpawnArrow launches the arrow and returns the figure to
 * Idle, which restarts the cooldown. A siege archer runs the same loop but hunts soldiers tagged
 * as defenders and can turn to face them.
 */
#include "battle/WallArcher.h"

#include <cmath>

#include "battle/ArrowBehaviour.h"
#include "battle/hooks/CardsHooks.h"
#include "battle/CohortSoldier.h"
#include "battle/DefenceCommon.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"

using engine::GameObject;
using engine::Vec3;

void WallArcher::Awake() {
    // Keeps the unboosted range, because UpdateStats overwrites maxRange and may run more than
    // once.
    templateRange_ = maxRange;
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    if (!mySpriteTransform && animator) mySpriteTransform = animator->gameObject();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    const int s = defences::Screen();
    if (GameObject* sprite = mySpriteTransform.get()) {
        // Minus one marks the screens where the sprite keeps its own yaw; the others replace only
        // y and leave x and z alone.
        const float yaw = s == 0 ? 340.0f : (s == 2 || s == 4) ? 20.0f : -1.0f;
        if (yaw >= 0.0f) {
            Vec3 e = sprite->transform()->localEulerAngles();
            sprite->transform()->SetLocalEulerAngles({e.x, yaw, e.z});
        }
    }
    if (auto* a = animator.get()) a->SetFloat("RandomFrame", engine::Random::Cosmetic().Range(0.0f, 1.0f));
    actualAction = Action::Idle;
    timeToCheckSituationCounter = timeToCheckSituationFlag;
    originalRotation = transform()->rotation();
}

void WallArcher::Start() {
    // Skipped when UpdateStats has already been called from outside before Start.
    if (!statsRead_) UpdateStats();
}

void WallArcher::UpdateStats() {
    using C = ConfigPrefsController;
    statsRead_ = true;
    const int s = defences::Screen();
    if (isSiegeArcher) {
        archerATK = C::GetUnitsBarbarianAttack(CohortType::Siege, CohortSubType::Javaline, PlayerSaveController::playerWave(),
                                               isElephantTrio ? 3 : 1);
    } else if (s <= 1) {
        archerATK = C::unitStats_Dravikan_Archer_AttackBase +
                    C::unitStats_Dravikan_Archer_AttackPerLevel * static_cast<float>(PlayerSaveController::ArchersLvl);
        // Scales from the saved template range, so repeated calls do not compound: a template
        // range of 10 with 0.05 per level at level 2 gives 11 every time.
        maxRange = templateRange_ *
                   (1.0f + C::generalBaseArchersRangePerLevel * static_cast<float>(PlayerSaveController::GeneralTechBase_ArchersRange));
    } else {
        archerATK = C::unitStats_Dravikan_Archer_AttackBase +
                    C::unitStats_Dravikan_Archer_AttackPerLevel * static_cast<float>(EnemyPrefsController::ArchersLvl);
    }
    // The bonus multiplies the level-adjusted attack, not just the base, so it has to come after
    // the branches above.
    if (faction == Faction::Dravikan)
        archerATK += archerATK * C::generalBaseArchersDamagePerLevel *
                     static_cast<float>(PlayerSaveController::GeneralTechBase_ArchersDamage);
}

Vec3 WallArcher::ShootingPoint() const {
    const GameObject* p = rangedPositionTransform.get();
    return p ? p->transform()->position() : transform()->position();
}

void WallArcher::Update() {
    const float dt = engine::Time::deltaTime();
    if (actualAction == Action::Attack) {
        if (!targetObject) SetAction(Action::Idle);
        // The cooldown does not tick during an attack, so the gap between shots is the time to
        // release plus rateOfFire.
        return;
    }
    rateOfFireCounter -= dt;
    if (!targetObject) {
        // The cooldown above keeps running while there is no target, so a figure that has waited
        // long enough can shoot on the update after it finds one.
        timeToCheckSituationCounter -= dt;
        if (timeToCheckSituationCounter <= 0.0f) {
            timeToCheckSituationCounter = timeToCheckSituationFlag;
            SearchTarget();
        }
        return;
    }
    if (rateOfFireCounter > 0.0f) return;
    // The target may have died, fled or walked out of range during the cooldown, so it is checked
    // again just before the shot.
    CohortSoldier* target = targetScript.get();
    if (target && !target->IsDeadOrFled() &&
        Vec3::Distance(ShootingPoint(), target->transform()->position()) <= maxRange) {
        SetAction(Action::Attack);
        return;
    }
    targetObject = nullptr;
    targetTransform = nullptr;
    targetScript = nullptr;
    // Going Idle restarts the cooldown, so a replacement target is not shot at until a full
    // rateOfFire has passed.
    SetAction(Action::Idle);
    SearchTarget();
}

void WallArcher::SearchTarget() {
    const Vec3 from = ShootingPoint();
    CohortSoldier* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& ref : CohortSoldier::SoldiersWithTag(isSiegeArcher ? "CohortDefence" : "CohortAttack")) {
        CohortSoldier* s = ref.get();
        if (!s || s->IsDeadOrFled() || s->IsDestroying()) continue;
        const float d = Vec3::Distance(from, s->transform()->position());
        if (d > maxRange) continue;
        // The strict comparison keeps the first soldier found when two are equally near.
        if (!best || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    if (!best) return;
    targetScript = best;
    targetObject = best->gameObject();
    targetTransform = best->gameObject();
}

void WallArcher::SetAction(Action action) {
    actualAction = action;
    engine::Animator* a = animator.get();
    if (action == Action::Attack) {
        if (a) {
            // A stale Idle would end the attack before its release frame.
            a->ResetTrigger("Idle");
            a->SetTrigger("Attack");
        }
        // Turns half a circle from the original rotation, not the current one, so repeated attacks
        // on the same side do not flip the figure back and forth.
        if (isSiegeArcher) {
            const GameObject* t = targetTransform.get();
            if (t && t->transform()->position().x > ShootingPoint().x) {
                const Vec3 e = originalRotation.EulerAngles();
                transform()->SetRotation(engine::Quaternion::Euler(e.x, e.y + 180.0f, e.z));
            } else {
                transform()->SetRotation(originalRotation);
            }
        }
        // A figure without an animation releases at once.
        if (!a) SpawnArrow();
        return;
    }
    rateOfFireCounter = rateOfFire;
    if (a) {
        // Clears an Attack trigger that was not consumed, so it cannot start another swing after
        // the figure has gone Idle.
        a->ResetTrigger("Attack");
        a->SetTrigger("Idle");
    }
    transform()->SetRotation(originalRotation);
}

// Shifts a leading target by one unit of x, adds the error, then overshoots by 1.5 units along the
// line of flight while keeping the target's height. From (0,4,0) to a leading target at (4,0,0)
// without error, the aim is (3,0,0), the direction (0.6,-0.8,0) and the result (3.9,0,0). The
// length check avoids dividing by zero when both points coincide.
Vec3 WallArcher::LandingPoint(Vec3 o, Vec3 target, bool leading, float ex, float ez) {
    const float x = leading ? target.x - 1.0f : target.x;
    const Vec3 a{x + ex, target.y, target.z + ez};
    const Vec3 d = a - o;
    const float m = d.Magnitude();
    const Vec3 u = m < 0.00001f ? Vec3{} : d / m;
    return {a.x + 1.5f * u.x, a.y, a.z + 1.5f * u.z};
}

// Halfway in x and z, but always one unit above the origin whatever the height of the landing
// point, which gives the flight its arc.
Vec3 WallArcher::MiddlePoint(Vec3 o, Vec3 f) {
    return {o.x + (f.x - o.x) * 0.5f, o.y + 1.0f, o.z + (f.z - o.z) * 0.5f};
}

void WallArcher::SpawnArrow() {
    const Vec3 o = ShootingPoint() + Vec3{0.07f, 0.02f, 0.0f};
    CohortSoldier* target = targetScript.get();
    const GameObject* targetGo = targetTransform.get();
    Vec3 f{};
    if (targetGo) {
        const bool leading = target && (target->state == CohortSoldierState::Advancing ||
                                         target->state == CohortSoldierState::Predating);
        auto& rng = engine::Random::Gameplay();
        const float ex = rng.Range(-precisionRadiusError, precisionRadiusError);
        const float ez = rng.Range(-precisionRadiusError, precisionRadiusError);
        f = LandingPoint(o, targetGo->transform()->position(), leading, ex, ez);
    }
    const Vec3 d = f - o;
    // Yaw is 0 along z and 90 along x, and the spawn rotation subtracts 90 so that x becomes the
    // neutral heading. Pitch is negated, so a downward shot is positive: an offset of (3,-4,0)
    // gives yaw 90 and pitch about 53.
    const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    const float pitch = -std::atan2(d.y, horizontal) * engine::kRad2Deg;
    GameObject* arrowGo =
        engine::Resources::Instantiate(templateArrow, o, engine::Quaternion::Euler(pitch, yaw - 90.0f, 270.0f));
    if (arrowGo) {
        // Flight time follows the straight distance to the target itself, not to the scattered
        // landing point.
        const float flight = targetGo ? Vec3::Distance(o, targetGo->transform()->position()) * timeArrowPerMeter : 0.0f;
        arrowGo->tag = isSiegeArcher ? "JavalineAttack" : "ArrowDefence";
        float damage = archerATK;
        // The card multiplier is read at each release instead of being stored in archerATK, so a
        // change counts from the next arrow.
        if (faction == Faction::Dravikan) damage *= CardsHooks::Get().CardMultiplier(CardEffect::ArcherDamage);
        if (auto* arrow = arrowGo->GetComponent<ArrowBehaviour>())
            arrow->SetTarget(MiddlePoint(o, f), f, flight, damage, targetGo ? target : nullptr);
    }
    if (!sfxShoot.empty() && PlayerSaveController::isSfx && engine::Random::Cosmetic().Value01() < probSound)
        defences::PlayBattleSound(audioSource.get(), defences::AnyClip(sfxShoot), AudioPrefsController::volumeBattleWallArrow);
    // Runs even when no arrow could be created; otherwise Update would sit in Attack for as long
    // as the target exists.
    SetAction(Action::Idle);
}
