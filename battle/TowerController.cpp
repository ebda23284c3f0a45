/*
 * Finds the nearest attacker, turns a turret toward it and fires volleys. Update runs SearchTarget
 * once per syncTime but Aim every frame, so the turret follows a moving target between searches.
 * ShootVolt doesn't look at the target: it lines the bolts up with the muzzle as Aim has turned it
 * so far. Yaw is kept within 0 ... 360 in yaw_, and YawStep takes care of the seam between 360 and
 * 0.
 */
#include "battle/TowerController.h"

#include <algorithm>
#include <cmath>

#include "battle/ArrowVoltBehaviour.h"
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

namespace {
// fmod keeps the sign of its input, so negative angles need the extra turn: -30 becomes 330, while
// 725 becomes 5.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
} // namespace

void TowerController::Awake() {
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // The turret starts at rest facing down the field.
    yaw_ = YawOf({1.0f, 0.0f, 0.0f});
    if (GameObject* yawPivot = pivotYTransform.get())
        yawPivot->transform()->SetRotation(engine::Quaternion::Euler(-90.0f, yaw_, 0.0f));
}

// The limits are exclusive: level 25 shows decoration 0 alone, level 26 adds 1 and 2.
bool TowerController::DecorationShown(int index, int level) {
    if (index == 0) return level > 10;
    if (index <= 2) return level > 25;
    if (index <= 5) return level > 50;
    if (index == 6) return level > 75;
    return false;
}

void TowerController::SetInitialStatus() {
    const int s = defences::Screen();
    // Screens up to 1 use the player's tower level, 2 to 5 the enemy's; on others level 0 hides
    // every decoration.
    const int level = s <= 1 ? PlayerSaveController::TowerLvl : s <= 5 ? EnemyPrefsController::TowerLvl : 0;
    for (size_t i = 0; i < upgradesObject.size(); ++i)
        if (auto* deco = upgradesObject[i].get()) deco->SetActive(DecorationShown(static_cast<int>(i), level));
}

float TowerController::AnimatorSpeed(int towerLvl) { return 0.095f * static_cast<float>(1 + towerLvl / 100); }

float TowerController::VoltDamage(TowerAmmoType ammo) {
    using C = ConfigPrefsController;
    const int s = defences::Screen();
    const bool big = ammo == TowerAmmoType::Big;
    const float base = big ? C::damageTowerAmmoBigBase : C::damageTowerAmmoSmallBase;
    const float perLevel = big ? C::damageTowerAmmoBigPerLevel : C::damageTowerAmmoSmallPerLevel;
    // Stays 0 on a screen that is neither the player's nor an invasion, so bolts do no damage
    // there.
    float d = 0.0f;
    if (defences::PlayerScreen(s)) {
        const int lvl = big ? PlayerSaveController::TowerAmmoBigLvl : PlayerSaveController::TowerAmmoSmallLvl;
        d = base + perLevel * static_cast<float>(lvl);
        // The general upgrade scales the ammunition's damage including its levels: 20 damage with
        // 0.1 per level at level 3 becomes 20 + 20 * 0.3 = 26.
        d += d * C::generalBaseTowerDamagePerLevel * static_cast<float>(PlayerSaveController::UpgradeTowerDamageLevel());
    } else if (defences::InvasionScreen(s)) {
        const int lvl = big ? EnemyPrefsController::TowerAmmoBigLvl : EnemyPrefsController::TowerAmmoSmallLvl;
        d = base + perLevel * static_cast<float>(lvl);
    }
    return d * CardsHooks::Get().CardMultiplier(CardEffect::TowerDamage);
}

void TowerController::Update() {
    const float dt = engine::Time::deltaTime();
    checkSituationTimeCounter += dt;
    if (checkSituationTimeCounter >= syncTime) {
        checkSituationTimeCounter = 0.0f;
        SearchTarget();
    }
    Aim(dt);
}

void TowerController::SearchTarget() {
    const Vec3 me = transform()->position();
    CohortSoldier* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& ref : CohortSoldier::SoldiersWithTag("CohortAttack")) {
        CohortSoldier* s = ref.get();
        if (!s || s->IsDeadOrFled() || s->IsDestroying()) continue;
        const float d = Vec3::Distance(me, s->transform()->position());
        if (d > findTargetDistance) continue;
        if (!best || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    // Overwrites the old target even when nobody qualifies, which sends Aim back to its rest
    // direction. Of two attackers equally near, the one earlier in the list wins.
    targetScript = best;
    targetObject = best ? best->gameObject() : nullptr;
}

// Measured from +z toward +x: {0, 0, 1} gives 0, and the rest direction {1, 0, 0} gives 90.
float TowerController::YawOf(Vec3 d) { return Wrap360(std::atan2(d.x, d.z) * engine::kRad2Deg); }

float TowerController::PitchOf(Vec3 d) {
    const float m = d.Magnitude();
    // A direction without length has no pitch, and dividing by it would give NaN. The clamp below
    // guards asin against rounding just past 1. Upward directions count as negative before
    // wrapping, so 30 degrees up gives 330.
    if (m < 1e-6f) return 0.0f;
    return Wrap360(-std::asin(std::clamp(d.y / m, -1.0f, 1.0f)) * engine::kRad2Deg);
}

// Shifts `desired` by a full turn when the short way crosses the seam. From 350 to 10, desired
// becomes 370 and the difference -20; with maxStep 0.5 the result is -0.5, and the caller's
// subtraction gives 350.5.
float TowerController::YawStep(float c, float desired, float maxStep) {
    if (c < 180.0f && desired > c + 180.0f) desired -= 360.0f;
    else if (c > 180.0f && desired < c - 180.0f) desired += 360.0f;
    return std::clamp(c - desired, -maxStep, maxStep);
}

void TowerController::Aim(float dt) {
    Vec3 aim;
    // Together with the 0.1 added below, the turret aims 0.35 above the target's position. Without
    // a target it looks 5 units down the field and slightly downward.
    if (GameObject* t = targetObject.get()) aim = t->transform()->position() + Vec3{0.0f, 0.25f, 0.0f};
    else if (auto* v = voltPosition.get()) aim = v->transform()->position() + Vec3{5.0f, -0.5f, 0.0f};
    else aim = transform()->position() + Vec3{5.0f, -0.5f, 0.0f};
    aim.y += 0.1f;
    GameObject* yawPivot = pivotYTransform.get();
    // Without the yaw pivot nothing turns, the pitch pivot included.
    if (!yawPivot) return;
    const Vec3 fromYaw = aim - yawPivot->transform()->position();
    const float c = yaw_;
    const float s = YawStep(c, YawOf(fromYaw), speedRotationY * dt);
    yaw_ = Wrap360(c - s);
    yawPivot->transform()->SetRotation(engine::Quaternion::Euler(-90.0f, yaw_, 0.0f));
    if (GameObject* pitchPivot = pivotXTransform.get()) {
        const float p1 = PitchOf(aim - pitchPivot->transform()->position());
        const float p0 = PitchOf(fromYaw);
        const float e = std::clamp(p0 - p1, -speedRotationX * dt, speedRotationX * dt);
        pitchPivot->transform()->localRotation = engine::Quaternion::Euler(p0 - e, 0.0f, 0.0f);
    }
}

void TowerController::ShootVolt() {
    GameObject* muzzle = voltPosition.get();
    engine::Transform* parent = muzzle ? muzzle->transform() : transform();
    const bool small = ballistaSelected == TowerAmmoType::Small;
    const float damage = VoltDamage(ballistaSelected);
    const int count = small ? kSmallVolley : 1;
    auto& rng = engine::Random::Gameplay();
    for (int i = 0; i < count; ++i) {
        GameObject* bolt = engine::Resources::Instantiate(small ? templateVoltSmall : templateVoltBig, parent);
        // A missing template costs just that bolt; the trigger and the sound below still go off
        // once for the volley.
        if (!bolt) continue;
        bolt->transform()->localPosition = Vec3{};
        if (small) {
            // Two statements fix the order of the draws; as arguments of one call their order
            // would be up to the compiler, and a seeded run could differ.
            const float r1 = rng.Range(-3.0f, 3.0f);
            const float r2 = rng.Range(-3.0f, 3.0f);
            bolt->transform()->localRotation = engine::Quaternion::Euler(0.0f, r1, r2);
        } else {
            bolt->transform()->localRotation = engine::Quaternion::identity();
        }
        if (auto* volt = bolt->GetComponent<ArrowVoltBehaviour>()) {
            volt->ArrowATK(damage);
            volt->StartShoot(ballistaSelected);
        }
    }
    if (auto* a = animator.get()) {
        a->speed = AnimatorSpeed(PlayerSaveController::TowerLvl);
        a->SetTrigger("Attack");
    }
    defences::PlayBattleSound(audioSource.get(), defences::AnyClip(sfxShoot), AudioPrefsController::volumeBattleTowerShoot);
}
