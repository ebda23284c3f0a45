/*
 * Answers box tests, keeps the 32 layer names and passes the static physics calls on to the
 * current engine's world. The static calls look that world up afresh through PhysicsSystem::Get,
 * which adds it to an engine that has none yet. With no engine current, queries find nothing,
 * setters do nothing and settings read as fixed fallbacks. Layer names sit in one table shared by
 * all engines and outlive them, while the ignored layer pairs belong to each world.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/PhysicsInternal.h"
#include "engine/Rigidbody.h"

namespace engine {

using namespace physics_detail;

// Faces count as inside, so a box of zero size still contains its own centre.
bool Bounds::Contains(Vec3 p) const {
    Vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// Boxes overlap only if their ranges meet on all three axes. Touching is enough: x ranges 0..1 and
// 1..2 meet at 1.
bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

// Clamps each axis on its own. A point inside comes back unchanged, which is what makes
// SqrDistance 0 there.
Vec3 Bounds::ClosestPoint(Vec3 p) const { return Min(Max(p, min()), max()); }

float Bounds::SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

// Only ever grows the box, so it has to start at a real point: a zero-size box at the origin would
// keep the origin inside for good.
void Bounds::Encapsulate(Vec3 p) { *this = FromMinMax(Min(min(), p), Max(max(), p)); }

void Bounds::Encapsulate(const Bounds& o) { *this = FromMinMax(Min(min(), o.min()), Max(max(), o.max())); }

bool Bounds::IntersectRay(Vec3 origin, Vec3 direction, float& distance) const {
    RayQuery r = MakeRay(origin, direction, Physics::kInfinity);
    // Without a direction there is no ray to test, and `distance` stays as the caller left it.
    if (r.d == Vec3{}) return false;
    int axis;
    return RayBox(r, min(), max(), Physics::kInfinity, distance, axis);
}

// ---------------------------------------------------------------------------
// Hits

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// ---------------------------------------------------------------------------
// Layers

namespace {
std::array<std::string, 32>& LayerNames() {
    // Filled once, on first use. ResetLayerNames repeats these names, so a change here belongs
    // there too.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const auto& n : names) {
        int layer = NameToLayer(n);
        // Unknown names add no bit, so a list of only unknown names gives 0. "Water" and "UI" give
        // 16 + 32 = 48.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 by default.
    if (name.empty()) return -1;
    auto& names = LayerNames();
    // If two layers share a name, the lowest number wins.
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return LayerNames()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32) {
        Log::Warning("LayerMask: no layer " + std::to_string(layer));
        return;
    }
    LayerNames()[static_cast<size_t>(layer)] = name;
}

void LayerMask::ResetLayerNames() {
    auto& n = LayerNames();
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

// ---------------------------------------------------------------------------
// Static front

namespace {
PhysicsSystem* World() { return PhysicsSystem::Get(); }
} // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    auto* w = World();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // Cleared before the world is looked up, so without an engine the caller doesn't read a hit
    // left from an earlier call.
    hit = {};
    auto* w = World();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    if (auto* w = World()) w->RaycastAll(origin, direction, maxDistance, layerMask, q, out);
    return out;
}

int Physics::RaycastNonAlloc(Vec3 origin, Vec3 direction, RaycastHit* results, int capacity, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    auto* w = World();
    if (!w || !results || capacity <= 0) return 0;
    // Keeps its capacity between calls, one buffer per thread, so repeated queries seldom need to
    // grow it.
    thread_local std::vector<RaycastHit> hits;
    hits.clear();
    w->RaycastAll(origin, direction, maxDistance, layerMask, q, hits);
    // All hits are gathered before the cut: with 5 hits and room for 3, the first three in
    // RaycastAll's order are copied and 3 is returned. Entries past the returned count are not
    // written.
    int n = std::min(capacity, static_cast<int>(hits.size()));
    std::copy(hits.begin(), hits.begin() + n, results);
    return n;
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // A negative half extent would put min above max, and such a box fails the range tests. Bounds
    // takes the full size, hence the doubling below: half extents (1, 2, 1) make a box of (2, 4,
    // 2).
    Vec3 he{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    if (auto* w = World()) w->Overlap(Bounds(center, he * 2.0f), nullptr, 0, layerMask, q, out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    float r = std::fabs(radius);
    // The box is the cube around the sphere, 6 across for radius 3. Centre and radius go along
    // with it, where OverlapBox passes null and 0.
    if (auto* w = World()) w->Overlap(Bounds(center, Vec3{r, r, r} * 2.0f), &center, r, layerMask, q, out);
    return out;
}

Vec3 Physics::gravity() {
    auto* w = World();
    return w ? w->gravity : Vec3{0.0f, -9.81f, 0.0f};
}
void Physics::SetGravity(Vec3 g) {
    if (auto* w = World()) w->gravity = g;
}
bool Physics::queriesHitTriggers() {
    auto* w = World();
    return !w || w->queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    if (auto* w = World()) w->queriesHitTriggers = hit;
}
void Physics::SetAutoSyncTransforms(bool sync) {
    if (auto* w = World()) w->autoSyncTransforms = sync;
}
void Physics::SyncTransforms() {
    if (auto* w = World()) w->SyncTransforms();
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (auto* w = World()) w->IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    auto* w = World();
    return w && w->GetIgnoreLayerCollision(a, b);
}

// ---------------------------------------------------------------------------
// The world

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetOrAddSystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Keeps both the array index and the shift below in range; a bad layer number is dropped
    // without a warning.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // `ba` is b's bit, for a's row, and `bb` is a's bit, for b's row. Both rows change together so
    // the pair reads the same either way: layers 2 and 5 set 32 in row 2 and 4 in row 5.
    uint32_t ba = 1u << b, bb = 1u << a;
    if (ignore) {
        ignore_[a] |= ba;
        ignore_[b] |= bb;
    } else {
        ignore_[a] &= ~ba;
        ignore_[b] &= ~bb;
    }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    // One row is enough, as IgnoreLayerCollision writes both.
    return (ignore_[a] >> b) & 1u;
}

} // namespace engine
