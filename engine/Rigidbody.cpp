/*
 * Gathers forces and requested moves between fixed steps and spends them in Step. There a pending
 * move or rotation goes first, then forces, gravity and drag change the velocity, and the velocity
 * moves the body last.
 */
#include "engine/Rigidbody.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Physics.h"

namespace engine {

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // A zero or negative mass counts as 1, which keeps the divisions below finite.
    float m = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
    case ForceMode::Force: force_ += force / m; break;
    case ForceMode::Acceleration: force_ += force; break;
    case ForceMode::Impulse: impulse_ += force / m; break;
    case ForceMode::VelocityChange: impulse_ += force; break;
    }
}

void Rigidbody::MovePosition(Vec3 position) {
    movePosition_ = position;
    hasMove_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    moveRotation_ = rotation;
    hasRotate_ = true;
}

Vec3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::OnEnable() {
    if (auto* s = PhysicsSystem::Get()) s->Register(this);
}

void Rigidbody::OnDisable() {
    if (Engine* e = Engine::Current())
        if (auto* s = e->GetSystem<PhysicsSystem>()) s->Unregister(this);
}

void Rigidbody::Step(float dt, Vec3 gravity) {
    Transform* t = transform();
    bool moved = false;
    if (hasMove_) {
        t->SetPosition(movePosition_);
        hasMove_ = false;
        moved = true;
    }
    if (hasRotate_) {
        t->SetRotation(moveRotation_);
        hasRotate_ = false;
    }
    if (isKinematic) {
        // Dropped rather than kept, so they don't all land when the body stops being kinematic.
        force_ = impulse_ = {};
        return;
    }
    velocity += force_ * dt + impulse_;
    force_ = impulse_ = {};
    if (useGravity) velocity += gravity * dt;
    // The floor stops strong drag from reversing the velocity: drag 60 over a 0.02 s step gives 1
    // - 1.2, taken as 0.
    if (drag > 0.0f) velocity *= std::max(0.0f, 1.0f - drag * dt);
    if (!moved && velocity != Vec3{}) t->SetPosition(t->position() + velocity * dt);
}

} // namespace engine
