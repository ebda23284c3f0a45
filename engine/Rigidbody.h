#pragma once
// A body the physics step moves: velocity, gravity, forces and MovePosition.
// Kinematic bodies ignore velocity, gravity and forces and move only by
// MovePosition or by their transform; the flag may change at any time.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class ForceMode {
    Force,           // velocity += force x step / mass over the next step
    Acceleration,    // velocity += force x step
    Impulse,         // velocity += force / mass
    VelocityChange,  // velocity += force
};

class Rigidbody : public Component {
public:
    Vec3 velocity{};
    float mass = 1.0f;
    float drag = 0.0f;        // velocity falls by drag x step each step
    bool useGravity = true;   // the world's gravity (Physics::gravity)
    bool isKinematic = false;

private:
    // Here, in the padding beside the flags: a step that has no move to make
    // reads no further than the forces.
    bool hasMove_ = false, hasRotate_ = false;

public:

    // Applied in the next fixed step (a force from FixedUpdate lands in the same step).
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Moves the body to `position` at the next fixed step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quaternion rotation);
    bool HasPendingMove() const { return hasMove_; }
    Vec3 position() const;
    void Sleep() { velocity = {}; }

    void OnEnable() override;
    void OnDisable() override;

    // The fixed step's part (PhysicsSystem calls it).
    void Step(float dt, Vec3 gravity);

private:
    Vec3 force_{};       // per unit of time, mass already divided
    Vec3 impulse_{};     // velocity change
    Vec3 movePosition_{};
    Quaternion moveRotation_{};
};

} // namespace engine
