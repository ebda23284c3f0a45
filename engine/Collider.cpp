#include "engine/Collider.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Rigidbody.h"

namespace engine {

namespace {
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
} // namespace

Bounds Collider::bounds() const {
    const Transform* t = transform();
    Vec3 c = t->TransformPoint(center);
    Vec3 he = Vec3::Scale(Abs(t->lossyScale()), LocalHalfExtents());
    Quaternion r = t->rotation();
    if (r == Quaternion::identity()) return Bounds(c, he * 2.0f);
    Vec3 ex = Abs(r * Vec3{he.x, 0, 0}), ey = Abs(r * Vec3{0, he.y, 0}), ez = Abs(r * Vec3{0, 0, he.z});
    return Bounds(c, (ex + ey + ez) * 2.0f);
}

Rigidbody* Collider::attachedRigidbody() const {
    Engine* e = Engine::Current();
    PhysicsSystem* s = e ? e->GetSystem<PhysicsSystem>() : nullptr;
    return CachedBody(s ? s->BodiesGeneration() : 0);
}

Rigidbody* Collider::CachedBody(uint64_t gen) const {
    if (gen == 0 || gen != bodyGeneration_) {
        Rigidbody* rb = GetComponentInParent<Rigidbody>();
        body_ = rb;
        bodyGeneration_ = gen;
        return rb;
    }
    return body_.get();
}

int Collider::layer() const { return gameObject()->layer; }

void Collider::OnEnable() {
    if (auto* s = PhysicsSystem::Get()) s->Register(this);
}

void Collider::OnDisable() {
    if (Engine* e = Engine::Current())
        if (auto* s = e->GetSystem<PhysicsSystem>()) s->Unregister(this);
}

Vec3 CapsuleCollider::LocalHalfExtents() const {
    float r = std::fabs(radius), h = std::max(std::fabs(height) * 0.5f, r);
    switch (direction) {
    case 0: return {h, r, r};
    case 2: return {r, r, h};
    default: return {r, h, r};
    }
}

} // namespace engine
