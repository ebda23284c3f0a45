#pragma once
// An arrow or javelin: flies along a curve to its landing point and hits the
// first hit box of the other side (or the gate, for gate javelins) it touches.
#include <string>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

class CohortSoldier;

class ArrowBehaviour : public engine::Component {
public:
    float timeToDestroy = 2.0f;   // lifetime after sticking
    engine::Vec3 middlePosition{};
    engine::Vec3 finalPosition{};
    float arrowATK = 0.0f;
    float timeMove = 0.0f;
    bool isStucked = false;
    engine::Ref<CohortSoldier> wallArcherTarget;

    void SetTarget(engine::Vec3 middle, engine::Vec3 final, float timeArrow, float atk, CohortSoldier* target);

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Whether a projectile with `projectileTag` counts a hit on a collider tagged `otherTag`.
    static bool CountsHit(const std::string& projectileTag, const std::string& otherTag);

private:
    void Stick(engine::GameObject* onto);
    void Landed();
    engine::Tweener path_;
};
