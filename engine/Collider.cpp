#include "engine/Collider.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Rigidbody.h"

namespace engine {

namespace {
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Abs(q * axis vector of length h), without the products the zeros of the
// axis vector make zero. With a finite q the terms left out are zeros, so the
// result is the full product's but for the sign of zeros, which Abs drops.
Vec3 AbsTurnedX(const Quaternion& q, float h) {
    const float ty = (q.z * h) * 2.0f, tz = -(q.y * h) * 2.0f;
    return Abs({h + (q.y * tz - q.z * ty), ty * q.w - q.x * tz, tz * q.w + q.x * ty});
}
Vec3 AbsTurnedY(const Quaternion& q, float h) {
    const float tx = -(q.z * h) * 2.0f, tz = (q.x * h) * 2.0f;
    return Abs({tx * q.w + q.y * tz, h + (q.z * tx - q.x * tz), tz * q.w - q.y * tx});
}
Vec3 AbsTurnedZ(const Quaternion& q, float h) {
    const float tx = (q.y * h) * 2.0f, ty = -(q.x * h) * 2.0f;
    return Abs({tx * q.w - q.z * ty, ty * q.w + q.z * tx, h + (q.x * ty - q.y * tx)});
}
} // namespace

Bounds Collider::bounds() const {
    const Transform* t = transform();
    // The parent chain once, for the world point, scale and turn, each with
    // the same operations in the same order as Transform's own.
    constexpr int kDepth = 16;
    const Transform* chain[kDepth];
    int depth = 0;
    for (const Transform* p = t; p && depth < kDepth; p = p->parent()) chain[depth++] = p;
    Vec3 c = center, lossy;
    Quaternion r;
    if (chain[depth - 1]->parent()) {   // deeper than the chain holds
        c = t->TransformPoint(center);
        lossy = t->lossyScale();
        r = t->rotation();
    } else {
        for (int i = 0; i < depth; ++i)
            c = chain[i]->localPosition + chain[i]->localRotation * Vec3::Scale(chain[i]->localScale, c);
        lossy = chain[depth - 1]->localScale;
        r = chain[depth - 1]->localRotation;
        for (int i = depth - 2; i >= 0; --i) {
            lossy = Vec3::Scale(lossy, chain[i]->localScale);
            r = r * chain[i]->localRotation;
        }
    }
    Vec3 he = Vec3::Scale(Abs(lossy), LocalHalfExtents());
    if (r == Quaternion::identity()) return Bounds(c, he * 2.0f);
    Vec3 ex, ey, ez;
    if (Finite(r)) {
        ex = AbsTurnedX(r, he.x);
        ey = AbsTurnedY(r, he.y);
        ez = AbsTurnedZ(r, he.z);
    } else {
        ex = Abs(r * Vec3{he.x, 0, 0});
        ey = Abs(r * Vec3{0, he.y, 0});
        ez = Abs(r * Vec3{0, 0, he.z});
    }
    return Bounds(c, (ex + ey + ez) * 2.0f);
}

Rigidbody* Collider::attachedRigidbody() const {
    Engine* e = Engine::Current();
    PhysicsSystem* s = e ? e->GetSystem<PhysicsSystem>() : nullptr;
    return CachedBody(s ? s->BodiesGeneration() : 0);
}

Rigidbody* Collider::LookUpBody(uint64_t gen) const {
    Rigidbody* rb = GetComponentInParent<Rigidbody>();
    body_ = rb;
    bodyGeneration_ = gen;
    bodyChanged_ = true;
    return rb;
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
