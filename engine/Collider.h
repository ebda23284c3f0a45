#pragma once
// Colliders: boxes (and capsules, as their enclosing box) in the physics
// world while their component is active and enabled. See Physics.h for the rules.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace engine {

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};   // local space

    // The world AABB now, from the transform as it is.
    Bounds bounds() const;
    // The Rigidbody on this object or the nearest parent, if any.
    Rigidbody* attachedRigidbody() const;
    Vec3 ClosestPoint(Vec3 position) const { return bounds().ClosestPoint(position); }
    int layer() const;

    void OnEnable() override;
    void OnDisable() override;

    // Half the local box, before the transform's scale.
    virtual Vec3 LocalHalfExtents() const = 0;

private:
    friend class PhysicsSystem;
    Rigidbody* CachedBody(uint64_t generation) const;
    // bounds(), kept from the last call while nothing it reads has changed: the
    // same transforms with the same bits, and the same local box. Most of a
    // crowd stands still between two syncs of the world.
    Bounds CachedBounds() const;
    static constexpr int kCachedDepth = 4;
    struct Locals {
        float v[10];   // localPosition, localRotation, localScale
    };
    mutable const Transform* boundsChain_[kCachedDepth] = {};
    mutable Locals boundsLocals_[kCachedDepth];
    mutable Vec3 boundsCenter_{}, boundsHalf_{};
    mutable Bounds boundsBox_;
    mutable int boundsDepth_ = 0;   // 0: nothing kept
    mutable uint8_t boundsMisses_ = 0;   // the looks in a row that found it moved
    // The world clears the generation of every collider at or below an object
    // whose body comes, goes or is freed, or that moves to another parent, so
    // a pointer cached under the current generation is alive and current.
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyGeneration_ = 0;
    // The components of its object that hear contacts, with their hooks, as of
    // the object's components version (see Engine::ComponentsVersion).
    static constexpr int kListeners = 4;
    struct Listener {
        Component* component;
        uint32_t hooks;
    };
    mutable Listener listeners_[kListeners];
    mutable int listenerCount_ = -1;   // -1: not known, or more than fit
    mutable uint64_t listenersVersion_ = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Vec3 LocalHalfExtents() const override { return size * 0.5f; }
};

// A capsule along `direction` (0 x, 1 y, 2 z); it collides as its enclosing box.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Vec3 LocalHalfExtents() const override;
};

} // namespace engine
