#include "engine/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

void CapsuleCollider::WorldSegment(Vec3 worldCenter, Vec3& a, Vec3& b, float& worldRadius) const {
    const Transform* t = transform();
    const Vec3 lossy = Abs(t->lossyScale());
    const int axis = direction == 0 || direction == 2 ? direction : 1;
    const float along = axis == 0 ? lossy.x : axis == 1 ? lossy.y : lossy.z;
    // The radius takes the larger of the two scales across the axis, as the box does on each.
    const float across = axis == 0 ? std::max(lossy.y, lossy.z) : axis == 1 ? std::max(lossy.x, lossy.z) : std::max(lossy.x, lossy.y);
    worldRadius = std::fabs(radius) * across;
    const float half = std::max(std::fabs(height) * 0.5f * along, worldRadius);
    Vec3 local{};
    (axis == 0 ? local.x : axis == 1 ? local.y : local.z) = 1.0f;
    const Vec3 dir = (t->rotation() * local).Normalized();
    a = worldCenter - dir * (half - worldRadius);
    b = worldCenter + dir * (half - worldRadius);
}

namespace {
Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float len2 = Vec3::Dot(ab, ab);
    if (len2 <= 0.0f) return a;
    return a + ab * std::clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}
} // namespace

bool CapsuleCollider::IntersectRay(Vec3 worldCenter, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                                   Vec3& normal) const {
    Vec3 a, b;
    float r;
    WorldSegment(worldCenter, a, b, r);
    const Vec3 d = direction;
    const float r2 = r * r;
    // Inside: hit where the ray starts, facing back along it.
    if ((origin - ClosestOnSegment(a, b, origin)).SqrMagnitude() <= r2) {
        distance = 0.0f;
        normal = -d;
        return true;
    }
    float best = std::numeric_limits<float>::infinity();
    // The side: the infinite cylinder about the axis, kept between the caps.
    const Vec3 ba = b - a, oa = origin - a;
    const float baba = Vec3::Dot(ba, ba), bard = Vec3::Dot(ba, d), baoa = Vec3::Dot(ba, oa);
    const float A = baba - bard * bard;
    if (baba > 0.0f && A > 1e-9f * baba) {
        const float B = baba * Vec3::Dot(oa, d) - baoa * bard;
        const float C = baba * Vec3::Dot(oa, oa) - baoa * baoa - r2 * baba;
        const float h = B * B - A * C;
        if (h >= 0.0f) {
            const float t = (-B - std::sqrt(h)) / A;
            const float y = baoa + t * bard;
            if (t >= 0.0f && y > 0.0f && y < baba) best = t;
        }
    }
    // The two caps.
    for (const Vec3& c : {a, b}) {
        const Vec3 oc = origin - c;
        const float B = Vec3::Dot(oc, d), h = B * B - (Vec3::Dot(oc, oc) - r2);
        if (h < 0.0f) continue;
        const float t = -B - std::sqrt(h);
        if (t >= 0.0f && t < best) best = t;
    }
    if (best == std::numeric_limits<float>::infinity() || !(best <= maxDistance)) return false;
    distance = best;
    const Vec3 p = origin + d * best;
    normal = (p - ClosestOnSegment(a, b, p)).Normalized();
    if (normal == Vec3{}) normal = -d;
    return true;
}

} // namespace engine
