#pragma once
// A ballista bolt: pushed once along its right axis and moved by the physics
// engine from then on. It hurts every attacker's hit box it passes through
// (with the ammunition's bonus) and sticks in the floor, or in the first
// attacker when it is made to stick in soldiers.
#include <array>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "state/GameEnums.h"


class ArrowVoltBehaviour : public engine::Component {
public:
    float timeToDestroy = 2.0f;             // lifetime after sticking
    float timeToDestroyNotStucked = 3.0f;   // lifetime while flying
    float forceMove = 500.0f;
    bool stuckInSoldiers = false;
    float arrowATK = 0.0f;
    TowerAmmoType ammoType = TowerAmmoType::Big;
    bool isStucked = false;
    bool isShooted = false;
    // The trail: the current position and the last three samples.
    std::array<engine::Vec3, 3> lastPositionTrail{};
    std::array<engine::Vec3, 4> trailLine{};
    float timeTrail = 0.0f;
    float timeTrailFlag = 0.05f;

    float ArrowATK() const { return arrowATK; }
    void ArrowATK(float value) { arrowATK = value; }

    void StartShoot(TowerAmmoType ammo);
    // The damage one hit deals to a soldier of a siege cohort or not.
    static float HitDamage(float arrowATK, TowerAmmoType ammo, bool targetIsSiege);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Stick(engine::GameObject* onto, bool onSoldier);
};
