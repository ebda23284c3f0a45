#pragma once
// An arrow in flight on its closed-form path: each physics step it casts one
// ray along the step and reacts to what it meets (a hit zone, the floor).
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Ref.h"
#include "framework/SoundPool.h"

class ChallengeArrowReciever;

class ChallengeArrowBehaviour : public engine::Component {
public:
    static constexpr const char* particleHitHeadPath = "Challenge/Particles/HeadHitParticle";
    static constexpr const char* particleHitShieldPath = "Challenge/Particles/ShieldHitParticle";
    static constexpr const char* particleCrownPath = "Challenge/Particles/VDayCrownParticle";
    static constexpr const char* particleHeartPath = "Challenge/Particles/VDayHeartParticle";
    static constexpr const char* particleRosesPath = "Challenge/Particles/VDayRoseParticle";
    static constexpr const char* kFloorTag = "Floor";

    engine::Vec3 initialPosition{};
    engine::Vec2 velocity{};
    float gravity = 9.81f;
    float damage = 1.0f;
    float maxOffsetZ = 0.0f;
    float arrowFlyingTime = 0.0f;
    float timeToDestroy = 3.0f;
    int trailPoints = 4;
    float trailUpdateTime = 0.05f;
    std::vector<engine::Vec3> trailPositions;
    int trailIndex = 0;
    int hitLayerMask = 0;
    SoundPool sfxArrowFire, sfxHitWood, sfxHitFlesh, sfxHitSomething;
    engine::Ref<engine::LineRenderer> trail;

    bool isStucked() const { return isStucked_; }

    // The path: (x0 + vx max(t, 0), y0 + vy t - g t^2 / 2).
    static engine::Vec2 PathPoint(engine::Vec2 start, engine::Vec2 velocity, float gravity, float t);
    // 180 degrees plus the angle between straight down and `direction`.
    static float RotationFor(engine::Vec2 direction);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void HandleCollision(engine::Collider* collider, engine::Vec3 point);
    void PlayImpact(const ChallengeArrowReciever* zone);
    void SpawnParticle(const ChallengeArrowReciever& zone, engine::Vec3 point);
    void SetRotation(engine::Vec2 direction);
    engine::Ref<engine::Collider> passed_;
    bool isStucked_ = false;
    bool destroyed_ = false;
    float trailCounter_ = 0.0f;
};
