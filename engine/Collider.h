#pragma once
// Colliders: boxes and capsules in the physics world while their component is
// active and enabled. A capsule pairs and overlaps as its enclosing box; rays
// meet the capsule itself. See Physics.h for the rules.
#include <memory>

#include "engine/Component.h"
#include "engine/Physics.h"

namespace engine {

class Collider : public Component {
public:
    bool isTrigger = false;
private:
    friend class PhysicsSystem;
    // Set when the body cache looks its body up anew (in the padding here).
    mutable bool bodyChanged_ = true;
protected:
    // Rays test the exact shape (CapsuleCollider::IntersectRay), not only the box.
    bool capsule_ = false;
public:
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
    // Inline: the step's build asks it of every collider.
    Rigidbody* CachedBody(uint64_t generation) const {
        return generation != 0 && generation == bodyGeneration_ ? body_ : LookUpBody(generation);
    }
    Rigidbody* LookUpBody(uint64_t generation) const;
    // The world clears the generation of every collider at or below an object
    // whose body comes, goes or is freed, or that moves to another parent, so
    // a pointer cached under the current generation is alive and current.
    // Kept small: the physics step reads every collider's first lines, and a
    // box's size comes right after these. Its box cache is the world's own.
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyGeneration_ = 0;
    // The components of its object that hear contacts, with their hooks, as of
    // the object's components version (see Engine::ComponentsVersion); made at
    // the first contact.
    static constexpr int kListeners = 4;
    struct Listener {
        Component* component;
        uint32_t hooks;
    };
    struct Listeners {
        Listener list[kListeners];
        int count = -1;   // -1: not known, or more than fit
        uint64_t version = 0;
    };
    mutable std::unique_ptr<Listeners> listeners_;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Vec3 LocalHalfExtents() const override { return size * 0.5f; }
};

// A capsule along `direction` (0 x, 1 y, 2 z): `height` end to end, caps
// included. It pairs and overlaps as its enclosing box; rays meet the capsule.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() { capsule_ = true; }
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Vec3 LocalHalfExtents() const override;

    // The world segment between the caps' centres and the world radius, for a
    // capsule whose middle is at `worldCenter` (the physics world passes the
    // middle as of its last sync), turned and scaled by the transform.
    void WorldSegment(Vec3 worldCenter, Vec3& a, Vec3& b, float& worldRadius) const;
    // Distance along a normalised direction to the capsule's surface (0 from
    // inside) and the outward normal there; false on a miss within maxDistance.
    bool IntersectRay(Vec3 worldCenter, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                      Vec3& normal) const;
};

} // namespace engine
