#pragma once
// A ballista tower on the wall. Once a second it picks the nearest living
// attacker in range, turns its turret toward it, and fires one big bolt or a
// spread of five small ones when the display (or the enemy city's play) asks.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
} // namespace engine

class CohortSoldier;

class TowerController : public engine::Component {
public:
    static constexpr int kSmallVolley = 5;

    std::vector<engine::Ref<engine::GameObject>> upgradesObject;   // 7 decorations
    TowerAmmoType ballistaSelected = TowerAmmoType::Big;
    float findTargetDistance = 20.0f;
    std::string templateVoltBig = "Towers/Volts/VoltBig";
    std::string templateVoltSmall = "Towers/Volts/VoltSmall";
    engine::Ref<engine::GameObject> voltPosition;
    float syncTime = 1.0f;
    float speedRotationY = 30.0f;
    float speedRotationX = 15.0f;
    float checkSituationTimeCounter = 0.0f;
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<CohortSoldier> targetScript;
    engine::Ref<engine::GameObject> pivotYTransform;
    engine::Ref<engine::GameObject> pivotXTransform;
    std::vector<const engine::AudioClip*> sfxShoot;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;

    engine::GameObject* TargetObject() const { return targetObject.get(); }

    // Called by the builder after it assigns the ammunition.
    void SetInitialStatus();
    // One volley at the current aim.
    void ShootVolt();
    void SearchTarget();
    void Aim(float dt);

    void Awake() override;
    void Update() override;

    // The damage of one bolt of this ammunition on the current screen.
    static float VoltDamage(TowerAmmoType ammo);
    // The firing animation's pace for a saved tower level.
    static float AnimatorSpeed(int towerLvl);
    // Whether decoration i shows at level L.
    static bool DecorationShown(int index, int level);
    // One turret step toward `desired` from `current` (both 0 ... 360), limited to `maxStep`:
    // the angle to subtract from `current`.
    static float YawStep(float current, float desired, float maxStep);
    // Yaw and pitch (0 ... 360) of a direction, as a look rotation gives them.
    static float YawOf(engine::Vec3 direction);
    static float PitchOf(engine::Vec3 direction);

    float currentYaw() const { return yaw_; }

private:
    float yaw_ = 0.0f;
};
