#pragma once
// What the physics world's sources share: ray and box arithmetic and the
// prefetch hint. Not for use outside engine/Physics*.cpp.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/Math.h"

namespace engine::physics_detail {

// Colliders, their objects and bodies lie all over the heap; asking for them a
// few ahead lets the loads overlap instead of queueing.
inline void Prefetch(const void* p, size_t bytes) {
    for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(static_cast<const char*>(p) + off);
}

inline float Axis(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
inline float& AxisRef(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
inline Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
inline Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// One slab of the ray-box test; `par` marks a ray parallel to this axis.
[[gnu::always_inline]] inline bool Slab(float o, float inv, bool par, float lo, float hi, float& t0, float& t1, int& axis, int i) {
    if (par) return o >= lo && o <= hi;
    float a = (lo - o) * inv, b = (hi - o) * inv;
    if (a > b) std::swap(a, b);
    if (a > t0) {
        t0 = a;
        axis = i;
    }
    if (b < t1) t1 = b;
    return t0 <= t1;
}

struct RayQuery {
    Vec3 o, d, inv;
    bool par[3] = {false, false, false};
    float maxDist = 0;
};

// Entry distance along the ray into [mn, mx] (0 from inside) and the entry
// axis (-1 from inside); false when the box is missed within `maxDist`.
[[gnu::always_inline]] inline bool RayBox(const RayQuery& r, const Vec3& mn, const Vec3& mx, float maxDist, float& tEnter, int& axis) {
    float t0 = 0.0f, t1 = maxDist;
    axis = -1;
    if (!Slab(r.o.x, r.inv.x, r.par[0], mn.x, mx.x, t0, t1, axis, 0)) return false;
    if (!Slab(r.o.y, r.inv.y, r.par[1], mn.y, mx.y, t0, t1, axis, 1)) return false;
    if (!Slab(r.o.z, r.inv.z, r.par[2], mn.z, mx.z, t0, t1, axis, 2)) return false;
    tEnter = t0;
    return true;
}

inline RayQuery MakeRay(Vec3 origin, Vec3 direction, float maxDistance) {
    RayQuery r;
    r.o = origin;
    r.d = direction.Normalized();
    r.inv = {1.0f / r.d.x, 1.0f / r.d.y, 1.0f / r.d.z};
    r.par[0] = r.d.x == 0.0f;
    r.par[1] = r.d.y == 0.0f;
    r.par[2] = r.d.z == 0.0f;
    r.maxDist = std::isnan(maxDistance) ? 0.0f : maxDistance;
    return r;
}

} // namespace engine::physics_detail
