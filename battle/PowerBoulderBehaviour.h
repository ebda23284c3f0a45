#pragma once
// One boulder of the boulder rain: at its first touch of the floor it hurts
// every enemy soldier whose body overlaps its damage sphere (siege soldiers
// the more), explodes, and tells its rain it has landed.
#include <string>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class BouldersShower;
class UpgradesController;

class PowerBoulderBehaviour : public engine::Component {
public:
    int boulderIndex = 0;
    engine::Ref<BouldersShower> boulderShower;
    std::string templateExplosion = "Catapults/Boulders/Explosion";
    engine::Ref<engine::GameObject> particlesToDestroy;
    engine::Ref<engine::Collider> mySphereCollider;
    float arrowATK = 0.0f;
    bool isStucked = false;
    engine::Ref<UpgradesController> upgradesController;

    float ArrowATK() const { return arrowATK; }
    static float RainDamage();

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Land();
};
