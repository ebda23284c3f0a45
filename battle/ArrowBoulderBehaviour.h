#pragma once
// A catapult boulder: rests on the arm until launched, flies a curved path to
// its aim point, and on reaching the floor explodes and hurts every soldier of
// the side under fire whose body overlaps its damage sphere.
#include <string>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "state/GameEnums.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class UpgradesController;

class ArrowBoulderBehaviour : public engine::Component {
public:
    float timeToDestroy = 2.0f;   // lifetime after landing
    std::string templateExplosion = "Catapults/Boulders/Explosion";
    engine::Vec3 middlePosition{};
    engine::Vec3 finalPosition{};
    float arrowATK = 0.0f;
    float timeMove = 0.0f;
    CatapultAmmoType ammoType = CatapultAmmoType::Big;
    bool isStucked = false;
    bool isShooted = false;
    engine::Ref<engine::GameObject> tempExplosion;
    // The damage sphere: its collider's bounds are what the blast reaches.
    engine::Ref<engine::Collider> mySphereCollider;
    std::vector<const engine::AudioClip*> sfxHit;
    engine::Ref<UpgradesController> upgradesController;
    engine::Ref<engine::AudioSource> audioSource;

    void SetTarget(CatapultAmmoType ammo, engine::Vec3 initialPosition, engine::Vec3 middle, engine::Vec3 final,
                   float timeArrow, float atk);
    // The landing: blast, sound, explosion, and the countdown to removal.
    void Land(engine::GameObject* floor);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Tweener path_;
};
