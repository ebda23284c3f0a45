#include "engine/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"

namespace engine {

// ---------------------------------------------------------------------------
// Bounds

namespace {
float Axis(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float& AxisRef(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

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

RayQuery MakeRay(Vec3 origin, Vec3 direction, float maxDistance) {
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
} // namespace

bool Bounds::Contains(Vec3 p) const {
    Vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

Vec3 Bounds::ClosestPoint(Vec3 p) const { return Min(Max(p, min()), max()); }

float Bounds::SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

void Bounds::Encapsulate(Vec3 p) { *this = FromMinMax(Min(min(), p), Max(max(), p)); }

void Bounds::Encapsulate(const Bounds& o) { *this = FromMinMax(Min(min(), o.min()), Max(max(), o.max())); }

bool Bounds::IntersectRay(Vec3 origin, Vec3 direction, float& distance) const {
    RayQuery r = MakeRay(origin, direction, Physics::kInfinity);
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
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& names = LayerNames();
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
    thread_local std::vector<RaycastHit> hits;
    hits.clear();
    w->RaycastAll(origin, direction, maxDistance, layerMask, q, hits);
    int n = std::min(capacity, static_cast<int>(hits.size()));
    std::copy(hits.begin(), hits.begin() + n, results);
    return n;
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    Vec3 he{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    if (auto* w = World()) w->Overlap(Bounds(center, he * 2.0f), nullptr, 0, layerMask, q, out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    float r = std::fabs(radius);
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
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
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
    return (ignore_[a] >> b) & 1u;
}

namespace {
template <class T>
void InsertById(std::vector<T*>& v, T* x) {
    auto it = std::lower_bound(v.begin(), v.end(), x,
                               [](const T* a, const T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    if (it != v.end() && *it == x) return;
    v.insert(it, x);
}
template <class T>
void EraseById(std::vector<T*>& v, T* x) {
    auto it = std::lower_bound(v.begin(), v.end(), x,
                               [](const T* a, const T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    if (it != v.end() && *it == x) v.erase(it);
}
} // namespace

void PhysicsSystem::Register(Collider* c) {
    InsertById(colliders_, c);
    itemsDirty_ = true;
    ++structure_;
}

void PhysicsSystem::Unregister(Collider* c) {
    EraseById(colliders_, c);
    itemsDirty_ = true;
    ++structure_;
    // Its contacts end now: take them out first so callbacks see the world without them.
    if (c->contactCount_ == 0) return;
    c->contactCount_ = 0;
    std::vector<Contact> ended;
    const uint64_t id = c->GetInstanceID();
    std::erase_if(contacts_, [&](const Contact& k) {
        if (k.ida != id && k.idb != id) return false;
        ended.push_back(k);
        return true;
    });
    for (auto& k : ended) {
        Collider* other = k.ida == id ? k.b.get() : k.a.get();
        if (other && other->contactCount_ > 0) --other->contactCount_;
    }
    for (auto& k : ended) Deliver(k, ContactEvent::Exit);
}

void PhysicsSystem::Register(Rigidbody* rb) {
    InsertById(bodies_, rb);
    ++bodiesGeneration_;
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    EraseById(bodies_, rb);
    ++bodiesGeneration_;
}

void PhysicsSystem::OnDestroyed(Object* obj) {
    // Colliders unregister in OnDisable; this catches one freed without it.
    if (auto* c = dynamic_cast<Collider*>(obj)) {
        const uint64_t id = c->GetInstanceID();
        auto it = std::lower_bound(colliders_.begin(), colliders_.end(), c, [](const Collider* a, const Collider* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        if (it != colliders_.end() && *it == c) {
            colliders_.erase(it);
            itemsDirty_ = true;
            ++structure_;
        }
        if (c->contactCount_ > 0)
            std::erase_if(contacts_, [&](const Contact& k) { return k.ida == id || k.idb == id; });
        c->contactCount_ = 0;
    } else if (auto* rb = dynamic_cast<Rigidbody*>(obj)) {
        auto it = std::lower_bound(bodies_.begin(), bodies_.end(), rb, [](const Rigidbody* a, const Rigidbody* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        if (it != bodies_.end() && *it == rb) {
            bodies_.erase(it);
            ++bodiesGeneration_;
        }
    }
}

void PhysicsSystem::BuildItems() {
    items_.clear();
    items_.reserve(colliders_.size());
    for (Collider* c : colliders_) {
        if (c->IsDestroying() || c->gameObject()->IsDestroying()) continue;
        Rigidbody* rb = c->CachedBody(bodiesGeneration_);
        if (rb && (!rb->enabled() || rb->IsDestroying())) rb = nullptr;
        Bounds b = c->bounds();
        items_.push_back(Item{c, rb, b, b.min(), b.max(), c->GetInstanceID(), c->gameObject()->layer, c->isTrigger,
                              rb && !rb->isKinematic});
    }
    itemsDirty_ = false;
    treeDirty_ = true;
}

// ---------------------------------------------------------------------------
// Query tree: a bounding-volume hierarchy rebuilt at each sync.

int PhysicsSystem::BuildNode(int first, int count, int depth) {
    int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    Vec3 mn{Physics::kInfinity, Physics::kInfinity, Physics::kInfinity}, mx = -mn;
    Vec3 cmn = mn, cmx = mx;
    for (int i = first; i < first + count; ++i) {
        const Item& it = items_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
        mn = Min(mn, it.mn);
        mx = Max(mx, it.mx);
        cmn = Min(cmn, it.box.center);
        cmx = Max(cmx, it.box.center);
    }
    nodes_[static_cast<size_t>(index)].mn = mn;
    nodes_[static_cast<size_t>(index)].mx = mx;
    if (count <= 4 || depth > 32) {
        nodes_[static_cast<size_t>(index)].first = first;
        nodes_[static_cast<size_t>(index)].count = count;
        return index;
    }
    Vec3 span = cmx - cmn;
    int axis = span.x >= span.y && span.x >= span.z ? 0 : (span.y >= span.z ? 1 : 2);
    int half = count / 2;
    auto begin = order_.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [&](int a, int b) {
        float ca = Axis(items_[static_cast<size_t>(a)].box.center, axis);
        float cb = Axis(items_[static_cast<size_t>(b)].box.center, axis);
        return ca < cb || (ca == cb && a < b);
    });
    int left = BuildNode(first, half, depth + 1);
    int right = BuildNode(first + half, count - half, depth + 1);
    nodes_[static_cast<size_t>(index)].left = left;
    nodes_[static_cast<size_t>(index)].right = right;
    return index;
}

void PhysicsSystem::EnsureQueryCache() {
    if (itemsDirty_ || autoSyncTransforms) BuildItems();
    if (!treeDirty_) return;
    treeDirty_ = false;
    // Same colliders as the last build: refit the boxes, rebuilding now and
    // then so moving colliders do not wear the tree down.
    if (!nodes_.empty() && treeStructure_ == structure_ && order_.size() == items_.size() && refits_ < 30) {
        ++refits_;
        for (size_t i = nodes_.size(); i-- > 0;) {
            Node& n = nodes_[i];
            if (n.left >= 0) {
                n.mn = Min(nodes_[static_cast<size_t>(n.left)].mn, nodes_[static_cast<size_t>(n.right)].mn);
                n.mx = Max(nodes_[static_cast<size_t>(n.left)].mx, nodes_[static_cast<size_t>(n.right)].mx);
                continue;
            }
            Vec3 mn{Physics::kInfinity, Physics::kInfinity, Physics::kInfinity}, mx = -mn;
            for (int k = n.first; k < n.first + n.count; ++k) {
                const Item& it = items_[static_cast<size_t>(order_[static_cast<size_t>(k)])];
                mn = Min(mn, it.mn);
                mx = Max(mx, it.mx);
            }
            n.mn = mn;
            n.mx = mx;
        }
        return;
    }
    refits_ = 0;
    treeStructure_ = structure_;
    nodes_.clear();
    order_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) order_[i] = static_cast<int>(i);
    if (!items_.empty()) BuildNode(0, static_cast<int>(items_.size()), 0);
}

bool PhysicsSystem::Accepts(const Item& it, int mask, QueryTriggerInteraction q) const {
    if (!((static_cast<uint32_t>(mask) >> it.layer) & 1u)) return false;
    if (it.trigger) {
        bool hit = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
        if (!hit) return false;
    }
    return true;
}

namespace {
RaycastHit MakeHit(Collider* c, const RayQuery& r, float t, int axis) {
    RaycastHit h;
    h.collider = c;
    h.distance = t;
    h.point = r.o + r.d * t;
    if (axis < 0) {
        h.normal = -r.d;
    } else {
        Vec3 n{};
        AxisRef(n, axis) = Axis(r.d, axis) > 0 ? -1.0f : 1.0f;
        h.normal = n;
    }
    return h;
}
} // namespace

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, int mask,
                            QueryTriggerInteraction q) {
    RayQuery r = MakeRay(origin, direction, maxDistance);
    if (r.d == Vec3{} || r.maxDist < 0.0f) return false;
    EnsureQueryCache();
    if (nodes_.empty()) return false;
    float best = r.maxDist;
    int bestItem = -1, bestAxis = -1;
    // Near child first, so the best hit so far prunes the far side.
    struct Entry {
        int node;
        float t;
    };
    Entry stack[64];
    int sp = 0;
    float t;
    int axis;
    if (!RayBox(r, nodes_[0].mn, nodes_[0].mx, best, t, axis)) return false;
    stack[sp++] = {0, t};
    while (sp > 0) {
        Entry e = stack[--sp];
        if (e.t > best) continue;
        const Node& n = nodes_[static_cast<size_t>(e.node)];
        if (n.left >= 0) {
            const Node& L = nodes_[static_cast<size_t>(n.left)];
            const Node& R = nodes_[static_cast<size_t>(n.right)];
            float tl = 0, tr = 0;
            bool hl = RayBox(r, L.mn, L.mx, best, tl, axis);
            bool hr = RayBox(r, R.mn, R.mx, best, tr, axis);
            if (hl && hr) {
                if (tl <= tr) {
                    stack[sp++] = {n.right, tr};
                    stack[sp++] = {n.left, tl};
                } else {
                    stack[sp++] = {n.left, tl};
                    stack[sp++] = {n.right, tr};
                }
            } else if (hl) {
                stack[sp++] = {n.left, tl};
            } else if (hr) {
                stack[sp++] = {n.right, tr};
            }
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            int k = order_[static_cast<size_t>(i)];
            const Item& it = items_[static_cast<size_t>(k)];
            if (!Accepts(it, mask, q)) continue;
            if (!RayBox(r, it.mn, it.mx, best, t, axis)) continue;
            // Nearest wins; at equal distance the older collider does.
            if (bestItem < 0 || t < best || (t == best && it.id < items_[static_cast<size_t>(bestItem)].id)) {
                best = t;
                bestItem = k;
                bestAxis = axis;
            }
        }
    }
    if (bestItem < 0) return false;
    if (hit) *hit = MakeHit(items_[static_cast<size_t>(bestItem)].collider, r, best, bestAxis);
    return true;
}

void PhysicsSystem::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int mask, QueryTriggerInteraction q,
                               std::vector<RaycastHit>& out) {
    out.clear();
    RayQuery r = MakeRay(origin, direction, maxDistance);
    if (r.d == Vec3{} || r.maxDist < 0.0f) return;
    EnsureQueryCache();
    if (nodes_.empty()) return;
    int stack[64];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const Node& n = nodes_[static_cast<size_t>(stack[--sp])];
        float t;
        int axis;
        if (!RayBox(r, n.mn, n.mx, r.maxDist, t, axis)) continue;
        if (n.left >= 0) {
            stack[sp++] = n.right;
            stack[sp++] = n.left;
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            const Item& it = items_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
            if (!Accepts(it, mask, q)) continue;
            if (RayBox(r, it.mn, it.mx, r.maxDist, t, axis)) out.push_back(MakeHit(it.collider, r, t, axis));
        }
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

void PhysicsSystem::Overlap(const Bounds& box, const Vec3* sphereCenter, float radius, int mask,
                            QueryTriggerInteraction q, std::vector<Collider*>& out) {
    out.clear();
    EnsureQueryCache();
    if (nodes_.empty()) return;
    Vec3 qmn = box.min(), qmx = box.max();
    std::vector<int> found;
    int stack[64];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const Node& n = nodes_[static_cast<size_t>(stack[--sp])];
        if (n.mn.x > qmx.x || n.mx.x < qmn.x || n.mn.y > qmx.y || n.mx.y < qmn.y || n.mn.z > qmx.z || n.mx.z < qmn.z)
            continue;
        if (n.left >= 0) {
            stack[sp++] = n.right;
            stack[sp++] = n.left;
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            int k = order_[static_cast<size_t>(i)];
            const Item& it = items_[static_cast<size_t>(k)];
            if (!Accepts(it, mask, q) || !it.box.Intersects(box)) continue;
            if (sphereCenter && it.box.SqrDistance(*sphereCenter) > radius * radius) continue;
            found.push_back(k);
        }
    }
    // Items are built in creation order, so their index is the order to answer in.
    std::sort(found.begin(), found.end());
    for (int k : found) out.push_back(items_[static_cast<size_t>(k)].collider);
}

// ---------------------------------------------------------------------------
// The step

void PhysicsSystem::Integrate(float dt) {
    std::vector<Ref<Rigidbody>> bodies(bodies_.begin(), bodies_.end());
    for (auto& rb : bodies) {
        if (!rb || rb->IsDestroying() || !rb->isActiveAndEnabled()) continue;
        rb->Step(dt, gravity);
    }
}

void PhysicsSystem::Separate(Item& a, Item& b, Contact& c) {
    Vec3 amn = a.box.min(), amx = a.box.max(), bmn = b.box.min(), bmx = b.box.max();
    int axis = -1;
    float depth = Physics::kInfinity;
    for (int i = 0; i < 3; ++i) {
        // Flat boxes (a 2D sprite's zero depth) are never pushed along their flat axis.
        if (Axis(a.box.extents, i) <= 0.0f || Axis(b.box.extents, i) <= 0.0f) continue;
        float o = std::min(Axis(amx, i), Axis(bmx, i)) - std::max(Axis(amn, i), Axis(bmn, i));
        if (o < depth) {
            depth = o;
            axis = i;
        }
    }
    Vec3 ov0 = Max(amn, bmn), ov1 = Min(amx, bmx);
    c.point = (ov0 + ov1) * 0.5f;
    if (axis < 0) return;
    Vec3 n{};
    AxisRef(n, axis) = Axis(a.box.center, axis) < Axis(b.box.center, axis) ? -1.0f : 1.0f;  // towards a
    c.normal = n;
    if (depth <= 0.0f || (!a.dynamic && !b.dynamic)) return;
    float wa = 0, wb = 0;
    if (a.dynamic && b.dynamic) {
        float ia = 1.0f / std::max(a.body->mass, 1e-6f), ib = 1.0f / std::max(b.body->mass, 1e-6f);
        wa = ia / (ia + ib);
        wb = ib / (ia + ib);
    } else {
        wa = a.dynamic ? 1.0f : 0.0f;
        wb = b.dynamic ? 1.0f : 0.0f;
    }
    auto push = [&](Item& it, Vec3 delta, Vec3 away) {
        Rigidbody* rb = it.body;
        Transform* t = rb->transform();
        t->SetPosition(t->position() + delta);
        float into = Vec3::Dot(rb->velocity, away);
        if (into < 0.0f) rb->velocity -= away * into;
        for (Item& other : items_) {
            if (other.body != rb) continue;
            other.box.center += delta;
            other.mn += delta;
            other.mx += delta;
        }
    };
    if (wa > 0) push(a, n * (depth * wa), n);
    if (wb > 0) push(b, n * (-depth * wb), -n);
}

void PhysicsSystem::FixedStep(float dt) {
    Integrate(dt);
    BuildItems();

    // Sweep along the axis the colliders spread most on (a battle line crowds
    // x), then keep only pairs that may report. Pairs are sorted afterwards, so
    // the axis never changes what is reported.
    int axis = 0;
    if (!items_.empty()) {
        Vec3 lo = items_[0].box.min(), hi = lo;
        for (const Item& it : items_) {
            Vec3 m = it.box.min();
            lo = {std::min(lo.x, m.x), std::min(lo.y, m.y), std::min(lo.z, m.z)};
            hi = {std::max(hi.x, m.x), std::max(hi.y, m.y), std::max(hi.z, m.z)};
        }
        Vec3 spread = hi - lo;
        if (spread.y > spread.x && spread.y >= spread.z) axis = 1;
        else if (spread.z > spread.x && spread.z > spread.y) axis = 2;
    }
    auto minOn = [axis](const Bounds& b) { Vec3 m = b.min(); return axis == 0 ? m.x : axis == 1 ? m.y : m.z; };
    auto maxOn = [axis](const Bounds& b) { Vec3 m = b.max(); return axis == 0 ? m.x : axis == 1 ? m.y : m.z; };
    std::vector<int> byX(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) byX[i] = static_cast<int>(i);
    std::sort(byX.begin(), byX.end(), [&](int a, int b) {
        float xa = minOn(items_[static_cast<size_t>(a)].box), xb = minOn(items_[static_cast<size_t>(b)].box);
        return xa < xb || (xa == xb && a < b);
    });
    struct Pair {
        int a, b;  // item indices, a older
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < byX.size(); ++i) {
        const Item& p = items_[static_cast<size_t>(byX[i])];
        float pmax = maxOn(p.box);
        for (size_t j = i + 1; j < byX.size(); ++j) {
            const Item& r = items_[static_cast<size_t>(byX[j])];
            if (minOn(r.box) > pmax) break;
            if ((ignore_[p.layer] >> r.layer) & 1u) continue;
            bool trigger = p.trigger || r.trigger;
            if (!trigger && !p.body && !r.body) continue;
            if (!p.box.Intersects(r.box)) continue;
            bool sameBody = p.body ? p.body == r.body : (!r.body && p.collider->gameObject() == r.collider->gameObject());
            if (sameBody) continue;
            int a = byX[i], b = byX[j];
            if (a > b) std::swap(a, b);
            pairs.push_back({a, b});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.a < y.a || (x.a == y.a && x.b < y.b); });

    std::vector<Contact> now;
    now.reserve(pairs.size());
    for (const Pair& p : pairs) {
        Item& a = items_[static_cast<size_t>(p.a)];
        Item& b = items_[static_cast<size_t>(p.b)];
        Contact c{Ref<Collider>(a.collider), Ref<Collider>(b.collider), a.id, b.id, a.trigger || b.trigger, {}, {}};
        if (!c.trigger) Separate(a, b, c);
        now.push_back(std::move(c));
    }
    treeDirty_ = true;

    // Compare with the last step's contacts (both sorted by ids and kind).
    auto key = [](const Contact& c) { return std::make_tuple(c.ida, c.idb, c.trigger); };
    std::sort(now.begin(), now.end(), [&](const Contact& x, const Contact& y) { return key(x) < key(y); });
    std::vector<PendingEvent> events;
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < now.size()) {
        if (j == now.size() || (i < contacts_.size() && key(contacts_[i]) < key(now[j]))) {
            events.push_back({contacts_[i++], ContactEvent::Exit});
        } else if (i == contacts_.size() || key(now[j]) < key(contacts_[i])) {
            events.push_back({now[j++], ContactEvent::Enter});
        } else {
            events.push_back({now[j++], ContactEvent::Stay});
            ++i;
        }
    }
    contacts_ = std::move(now);
    for (const Item& it : items_) it.collider->contactCount_ = 0;
    for (const Contact& k : contacts_) {
        if (Collider* a = k.a.get()) ++a->contactCount_;
        if (Collider* b = k.b.get()) ++b->contactCount_;
    }

    for (auto& e : events) {
        if (e.kind == ContactEvent::Stay) {
            // Most contacts stay for many steps and nobody listens to that.
            const uint32_t bit = e.contact.trigger ? kHookTriggerStay : kHookCollisionStay;
            Collider* a = e.contact.a.get();
            Collider* b = e.contact.b.get();
            if (a && b && !((a->gameObject()->hookMask() | b->gameObject()->hookMask()) & bit)) continue;
        }
        if (e.kind != ContactEvent::Exit) {
            // A collider switched off by an earlier callback already reported its exit.
            Collider* a = e.contact.a.get();
            Collider* b = e.contact.b.get();
            if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
            if (!std::binary_search(contacts_.begin(), contacts_.end(), e.contact,
                                    [&](const Contact& x, const Contact& y) { return key(x) < key(y); }))
                continue;
        }
        Deliver(e.contact, e.kind);
    }
}

// ---------------------------------------------------------------------------
// Callbacks

void PhysicsSystem::Deliver(const Contact& c, ContactEvent kind) {
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (!a || !b) return;
    DeliverTo(a, b, c, true, kind);
    // The first side's callbacks may have freed nothing (destroy waits for the
    // frame's end), but re-read the handles all the same.
    a = c.a.get();
    b = c.b.get();
    if (!a || !b) return;
    DeliverTo(b, a, c, false, kind);
}

void PhysicsSystem::DeliverTo(Collider* self, Collider* other, const Contact& c, bool selfIsA, ContactEvent kind) {
    GameObject* go = self->gameObject();
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
    static constexpr uint32_t triggerBits[3] = {kHookTriggerEnter, kHookTriggerStay, kHookTriggerExit};
    static constexpr uint32_t collisionBits[3] = {kHookCollisionEnter, kHookCollisionStay, kHookCollisionExit};
    const uint32_t bit = (c.trigger ? triggerBits : collisionBits)[static_cast<int>(kind)];
    if (!(go->hookMask() & bit)) return;
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components().size());
    for (auto& comp : go->components())
        if (comp->hookMask() & bit) comps.emplace_back(comp.get());
    Ref<Collider> otherRef(other);
    Collision col;
    if (!c.trigger) {
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        Rigidbody* mine = self->attachedRigidbody();
        Vec3 va = mine ? mine->velocity : Vec3{}, vb = col.rigidbody ? col.rigidbody->velocity : Vec3{};
        col.relativeVelocity = va - vb;
        col.normal = selfIsA ? c.normal : -c.normal;
        col.point = c.point;
    }
    for (auto& ref : comps) {
        Component* comp = ref.get();
        if (!comp || comp->IsDestroying() || !otherRef) continue;
        try {
            if (c.trigger) {
                switch (kind) {
                case ContactEvent::Enter: comp->OnTriggerEnter(other); break;
                case ContactEvent::Stay: comp->OnTriggerStay(other); break;
                case ContactEvent::Exit: comp->OnTriggerExit(other); break;
                }
            } else {
                switch (kind) {
                case ContactEvent::Enter: comp->OnCollisionEnter(col); break;
                case ContactEvent::Stay: comp->OnCollisionStay(col); break;
                case ContactEvent::Exit: comp->OnCollisionExit(col); break;
                }
            }
        } catch (const std::exception& e) {
            Log::Error(comp->TypeName() + " contact callback failed: " + e.what());
        } catch (...) {
            Log::Error(comp->TypeName() + " contact callback failed");
        }
    }
}

} // namespace engine
