#pragma once
// An archer on the wall, or riding a siege elephant. It looks for the nearest
// soldier of the other side in range once a second while it has none, waits
// its rate of fire, plays its attack, and at the animation's release frame
// shoots an arrow on an arc toward the target with a random error.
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

class WallArcher : public engine::Component {
public:
    enum class Action { Idle = 0, Attack = 1 };

    bool isSiegeArcher = false;
    bool isElephantTrio = false;
    Faction faction = Faction::Dravikan;
    float archerATK = 0.0f;
    float timeArrowPerMeter = 0.05f;
    float precisionRadiusError = 0.3f;
    float rateOfFire = 2.0f;
    float maxRange = 14.0f;
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::GameObject> targetTransform;
    engine::Ref<CohortSoldier> targetScript;
    std::string templateArrow = "Soldiers/Projectiles/WallArrow";
    Action actualAction = Action::Idle;
    float rateOfFireCounter = 0.0f;
    float timeToCheckSituationFlag = 1.0f;
    float timeToCheckSituationCounter = 1.0f;
    engine::Ref<engine::GameObject> rangedPositionTransform;
    std::vector<const engine::AudioClip*> sfxShoot;
    float probSound = 0.8f;
    engine::Quaternion originalRotation{};
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> mySpriteTransform;
    engine::Ref<engine::AudioSource> audioSource;

    // Re-reads the archer's statistics (first activation and every rebuild that keeps it).
    void UpdateStats();
    // The animation's release frame.
    void SpawnArrow();
    void SearchTarget();
    void SetAction(Action action);
    // The range the template gave, before any bonus.
    float templateRange() const { return templateRange_; }

    // Where an arrow shot from `origin` at a target at `target` lands, with the
    // errors already drawn; `leading` takes the target's x one unit lower.
    static engine::Vec3 LandingPoint(engine::Vec3 origin, engine::Vec3 target, bool leading, float ex, float ez);
    static engine::Vec3 MiddlePoint(engine::Vec3 origin, engine::Vec3 landing);
    // The point arrows start from, and from which distances are measured.
    engine::Vec3 ShootingPoint() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float templateRange_ = 14.0f;
    bool statsRead_ = false;
};
