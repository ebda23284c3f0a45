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
#include "engine/Rigidbody.h"

namespace engine {

namespace {
// Colliders, their objects and bodies lie all over the heap; asking for them a
// few ahead lets the loads overlap instead of queueing.
inline void Prefetch(const void* p, size_t bytes) {
    for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(static_cast<const char*>(p) + off);
}
} // namespace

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
// Both return the first place whose entry changed, or v's size when none did.
template <class T>
size_t InsertById(std::vector<T*>& v, T* x) {
    auto it = std::lower_bound(v.begin(), v.end(), x,
                               [](const T* a, const T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    if (it != v.end() && *it == x) return v.size();
    const size_t at = static_cast<size_t>(it - v.begin());
    v.insert(it, x);
    return at;
}
template <class T>
size_t EraseById(std::vector<T*>& v, T* x) {
    auto it = std::lower_bound(v.begin(), v.end(), x,
                               [](const T* a, const T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    if (it == v.end() || *it != x) return v.size();
    const size_t at = static_cast<size_t>(it - v.begin());
    v.erase(it);
    return at;
}
} // namespace

size_t PhysicsSystem::ColliderSlot(const Collider* c) const {
    const uint64_t id = c->GetInstanceID();
    const auto at = std::lower_bound(colliderIds_.begin(), colliderIds_.end(), id);
    if (at == colliderIds_.end() || *at != id) return colliderIds_.size();
    return static_cast<size_t>(at - colliderIds_.begin());
}

void PhysicsSystem::Register(Collider* c) {
    // Its object's destroy marks every collider there destroying at once, so
    // the build need not read the object to know; one added after is kept out.
    if (c->gameObject()->IsDestroying()) return;
    const size_t slot = ColliderSlot(c);
    if (slot == colliders_.size()) {
        // Mostly the newest of all: its place is at the end.
        const uint64_t id = c->GetInstanceID();
        const auto at = std::lower_bound(colliderIds_.begin(), colliderIds_.end(), id) - colliderIds_.begin();
        colliderIds_.insert(colliderIds_.begin() + at, id);
        colliders_.insert(colliders_.begin() + at, c);
        colliderObjects_.insert(colliderObjects_.begin() + at, c->gameObject());
        boxes_.insert(boxes_.begin() + at, BoxCache{});
    } else if (!colliders_[slot]) {
        colliders_[slot] = c;   // back before its hole was closed
        colliderObjects_[slot] = c->gameObject();
        boxes_[slot] = BoxCache{};
        --colliderHoles_;
    } else {
        return;   // registered already
    }
    ++structure_;
    JoinQueries(c);
}

std::vector<PhysicsSystem::Item>::iterator PhysicsSystem::ItemAt(uint64_t id) {
    // Items are in creation order, so by id.
    return std::lower_bound(items_.begin(), items_.end(), id, [](const Item& it, uint64_t v) { return it.id < v; });
}

void PhysicsSystem::JoinQueries(Collider* c) {
    // The query set in use takes the newcomer at its box as of the next query
    // (a new object is mostly placed after its collider comes); the others
    // stay as the last sync saw them.
    if (itemsDirty_) return;
    const uint64_t id = c->GetInstanceID();
    auto at = ItemAt(id);
    joining_.push_back(id);
    if (at != items_.end() && at->id == id) return;   // back the same frame it went: its item is kept
    const size_t pos = static_cast<size_t>(at - items_.begin());
    Item it{c, nullptr, Bounds{}, Vec3{}, Vec3{}, id, c->gameObject()->layer, c->isTrigger, false};
    it.live = false;   // until its box is taken
    items_.insert(at, it);
    // A tree still to be fitted pairs its items up by id later; a fitted one
    // takes the newcomer into its loose list. With no tree at all (nothing
    // was there at the sync), the next query makes one.
    if (nodes_.empty()) treeDirty_ = true;
    if (treeDirty_) return;
    if (pos + 1 < items_.size()) {
        for (int& k : order_)
            if (static_cast<size_t>(k) >= pos) ++k;
        for (int& k : loose_)
            if (static_cast<size_t>(k) >= pos) ++k;
    }
    treeIds_.insert(treeIds_.begin() + static_cast<std::ptrdiff_t>(pos), id);
    loose_.push_back(static_cast<int>(pos));
    looseDirty_ = true;
    if (loose_.size() > 16 + items_.size() / 32) treeDirty_ = true;   // too many to read whole: the next query rebuilds the tree
}

void PhysicsSystem::TakeJoiningBoxes() {
    looseDirty_ = true;   // a newcomer's box is taken now
    for (uint64_t id : joining_) {
        auto at = ItemAt(id);
        if (at == items_.end() || at->id != id) continue;
        Item& it = *at;
        // Switched off again since, it stays out.
        const size_t slot = ColliderSlot(it.collider);
        if (slot == colliders_.size() || colliders_[slot] != it.collider) continue;
        const Bounds b = CachedBounds(it.collider, boxes_[slot]);
        if (std::memcmp(&it.box, &b, sizeof(Bounds)) != 0) {
            // One back in the tree may have left its leaf's box; a newcomer is loose.
            if (std::find(loose_.begin(), loose_.end(), static_cast<int>(at - items_.begin())) == loose_.end())
                treeDirty_ = true;
            it.box = b;
            it.mn = b.min();
            it.mx = b.max();
        }
        it.layer = it.collider->gameObject()->layer;
        it.trigger = it.collider->isTrigger;
        it.live = true;
    }
    joining_.clear();
}

void PhysicsSystem::LeaveQueries(const Collider* c) {
    // Out of the query set in use at once; its item stays, switched off, until the next build.
    if (itemsDirty_) return;
    const uint64_t id = c->GetInstanceID();
    auto at = ItemAt(id);
    if (at != items_.end() && at->id == id) at->live = false;
}

void PhysicsSystem::Unregister(Collider* c) {
    if (ForgetCollider(c)) {
        ++structure_;
        LeaveQueries(c);
    }
    // Its contacts end now: take them out first so callbacks see the world without them.
    if (liveContacts_ == 0) return;
    std::vector<Contact> ended;
    EndContactsOf(c, &ended);
    for (auto& k : ended) Deliver(k, ContactEvent::Exit);
}

void PhysicsSystem::EndContactsOf(Collider* c, std::vector<Contact>* ended) {
    // Only the last step's colliders have contacts.
    const uint64_t id = c->GetInstanceID();
    auto at = std::lower_bound(stepIds_.begin(), stepIds_.end(), id);
    if (at == stepIds_.end() || *at != id) return;
    const size_t slot = static_cast<size_t>(at - stepIds_.begin());
    for (int i = contactStart_[slot]; i < contactStart_[slot + 1]; ++i) {
        Contact& k = contacts_[static_cast<size_t>(contactsOf_[static_cast<size_t>(i)])];
        if (!k.live) continue;
        k.live = false;
        --liveContacts_;
        if (ended) ended->push_back(k);
    }
}

void PhysicsSystem::Register(Rigidbody* rb) {
    // Mostly the newest of all, at the end: the others keep their places.
    const size_t at = InsertById(bodies_, rb);
    if (at + 1 < bodies_.size()) BodiesMovedFrom(at);
    BodiesChangedUnder(rb->gameObject());
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    BodiesMovedFrom(EraseById(bodies_, rb));
    BodiesChangedUnder(rb->gameObject());
}

void PhysicsSystem::BodiesChangedUnder(GameObject* go) {
    // Only colliders on this object or below it can find a body there.
    for (auto& comp : go->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) c->bodyGeneration_ = 0;
    for (Transform* t : go->transform()->children()) BodiesChangedUnder(t->gameObject());
}

void PhysicsSystem::OnDestroyed(Object* obj) {
    // Colliders unregister in OnDisable; this catches one freed without it.
    if (auto* c = dynamic_cast<Collider*>(obj)) {
        if (ForgetCollider(c)) {
            ++structure_;
            LeaveQueries(c);
        }
        EndContactsOf(c, nullptr);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(obj)) {
        auto it = std::lower_bound(bodies_.begin(), bodies_.end(), rb, [](const Rigidbody* a, const Rigidbody* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        if (it != bodies_.end() && *it == rb) {
            BodiesMovedFrom(static_cast<size_t>(it - bodies_.begin()));
            bodies_.erase(it);
        }
        BodiesChangedUnder(rb->gameObject());   // even one never registered may sit in a collider's cache
    }
}

bool PhysicsSystem::ForgetCollider(const Collider* c) {
    // A hole in its place, closed at the next build: a crowd's colliders going
    // one by one would each move the whole list down a place.
    const size_t slot = ColliderSlot(c);
    if (slot == colliders_.size() || colliders_[slot] != c) return false;
    colliders_[slot] = nullptr;
    ++colliderHoles_;
    return true;
}

uint8_t PhysicsSystem::StateOf(const Rigidbody* rb) {
    return static_cast<uint8_t>((rb->enabled() && !rb->IsDestroying() ? kBodyLive : 0) |
                                (rb->isKinematic ? kBodyKinematic : 0));
}

uint32_t PhysicsSystem::BodySlot(const Rigidbody* rb, uint32_t hint) const {
    // A few bodies came or went since the last look: the place is mostly a
    // step or two from where it was, found without reading the body.
    const size_t n = bodies_.size();
    if (hint < n) {
        if (bodies_[hint] == rb) return hint;
        constexpr uint32_t kNear = 8;
        for (uint32_t d = 1; d <= kNear; ++d) {
            if (hint >= d && bodies_[hint - d] == rb) return hint - d;
            if (hint + d < n && bodies_[hint + d] == rb) return hint + d;
        }
    }
    const uint64_t id = rb->GetInstanceID();
    const auto at = std::lower_bound(bodies_.begin(), bodies_.end(), id,
                                     [](const Rigidbody* b, uint64_t v) { return b->GetInstanceID() < v; });
    return at != bodies_.end() && *at == rb ? static_cast<uint32_t>(at - bodies_.begin()) : kBodyAbsent;
}

void PhysicsSystem::BuildItems(bool afterIntegrate) {
    items_.clear();
    joining_.clear();
    items_.reserve(colliders_.size());
    const size_t n = colliders_.size();
    if (afterIntegrate) {
        itemIds_.resize(n);
        stepBody_.resize(n);
        stepTrigger_.resize(n);
    }
    size_t count = 0;
    // A body that came or went moves those after it in bodies_: their
    // colliders look their body's place up anew.
    const uint32_t moved = afterIntegrate ? bodiesMoved_ : kBodyAbsent;
    if (afterIntegrate) {
        bodiesMoved_ = kBodyAbsent;
        ClearSweepBoxes();
        sweepBuiltAxis_ = sweepAxis_;
    }
    constexpr size_t kAhead = 8;
    // Holes close as the lists are read: a second pass over them would read
    // every box cache twice.
    size_t w = 0;
    auto build = [&](auto holes) {
        for (size_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) Prefetch(colliders_[i + 2 * kAhead], sizeof(BoxCollider));   // a hole asks for nothing
            // Only the layer and the transform's lines (see GameObject's fields): the rest would
            // crowd out what the next passes read.
            if (i + kAhead < n && (!holes || colliders_[i + kAhead]))
                Prefetch(&colliderObjects_[i + kAhead]->layer, sizeof(Transform));
            Collider* c = colliders_[i];
            size_t slot = i;
            if constexpr (holes) {
                if (!c) continue;
                if (w != i) {
                    colliders_[w] = c;
                    colliderIds_[w] = colliderIds_[i];
                    colliderObjects_[w] = colliderObjects_[i];
                    boxes_[w] = boxes_[i];
                }
                slot = w++;
            }
            BoxCache& cache = boxes_[slot];
            if (c->IsDestroying()) continue;
            // Queries never ask an item's body (a hit asks its collider), and the
            // step makes its own items: a query's build leaves the bodies unread.
            Rigidbody* rb = afterIntegrate ? c->CachedBody(bodiesGeneration_) : nullptr;
            uint8_t state = 0;
            if (rb) {
                if (c->bodyChanged_ || cache.bodySlot == kBodyUnknown || (cache.bodySlot >= moved && cache.bodySlot != kBodyAbsent)) {
                    c->bodyChanged_ = false;
                    if (cache.bodySlot >= bodies_.size() || bodies_[cache.bodySlot] != rb)
                        cache.bodySlot = BodySlot(rb, cache.bodySlot);
                }
                state = cache.bodySlot == kBodyAbsent ? StateOf(rb) : bodyState_[cache.bodySlot];
            }
            if (!(state & kBodyLive)) rb = nullptr;
            Bounds b = CachedBounds(c, cache);
            Item& it = items_.emplace_back(Item{c, rb, b, b.min(), b.max(), c->GetInstanceID(), c->gameObject()->layer,
                                                c->isTrigger, rb && !(state & kBodyKinematic)});
            it.capsule = c->capsule_;
            if (afterIntegrate) {
                // What the step reads of every item, packed, while the item is at hand.
                itemIds_[count] = it.id;
                stepBody_[count] = rb;
                stepTrigger_[count] = it.trigger;
                if (count == 0) itemsLo_ = itemsHi_ = it.mn;
                itemsLo_ = Min(itemsLo_, it.mn);
                itemsHi_ = Max(itemsHi_, it.mn);
                AddSweepBox(it, static_cast<int>(count), sweepAxis_);
            }
            ++count;
        }
    };
    if (colliderHoles_ > 0) {
        build(std::true_type{});
        colliders_.resize(w);
        colliderIds_.resize(w);
        colliderObjects_.resize(w);
        boxes_.resize(w);
        colliderHoles_ = 0;
    } else {
        build(std::false_type{});
    }
    if (afterIntegrate) {
        itemIds_.resize(count);
        stepBody_.resize(count);
        stepTrigger_.resize(count);
    }
    itemsDirty_ = false;
    treeDirty_ = true;
}

Bounds PhysicsSystem::CachedBounds(const Collider* c, BoxCache& cache) {
    // bounds() is a function of the chain's locals and the local box alone, so
    // equal bits in give equal bits out.
    // One that moved at the last looks mostly moves again: it is computed
    // without the look, and tried again every few times.
    constexpr uint8_t kMoving = 2, kRetry = kMoving + 8;
    if (cache.misses >= kMoving && cache.misses < kRetry) {
        ++cache.misses;
        return c->bounds();
    }
    if (cache.misses == kRetry) cache.misses = kMoving - 1;
    const Vec3 half = c->LocalHalfExtents();
    // Every stamp is taken, so the next look compares with the locals as of now.
    uint64_t newest = 0;
    for (const Transform* t = c->transform(); t; t = t->parent()) newest = std::max(newest, t->ChangeStamp());
    if (cache.stamp != 0 && newest <= cache.stamp && std::memcmp(&cache.center, &c->center, sizeof(Vec3)) == 0 &&
        std::memcmp(&cache.half, &half, sizeof(Vec3)) == 0) {
        cache.misses = 0;
        return cache.box;
    }
    ++cache.misses;
    cache.box = c->bounds();
    cache.stamp = Transform::StampClock();
    cache.center = c->center;
    cache.half = half;
    return cache.box;
}

// ---------------------------------------------------------------------------
// Query tree: a bounding-volume hierarchy rebuilt at each sync.

namespace {
struct TreeBox {
    Vec3 mn, mx, center;
};
// A tree of boxes split at the median of the centres along their widest
// spread, over order[first, first + count); box(k) is item k's, center(k)
// its centre alone (the split reads it over and over). Returns the node's
// index in `nodes`.
template <class Node, class BoxOf, class CenterOf>
int BuildBoxTree(std::vector<Node>& nodes, std::vector<int>& order, int first, int count, int depth, const BoxOf& box,
                 const CenterOf& center) {
    const int index = static_cast<int>(nodes.size());
    nodes.push_back({});
    Vec3 mn{Physics::kInfinity, Physics::kInfinity, Physics::kInfinity}, mx = -mn;
    Vec3 cmn = mn, cmx = mx;
    for (int i = first; i < first + count; ++i) {
        const TreeBox b = box(order[static_cast<size_t>(i)]);
        mn = Min(mn, b.mn);
        mx = Max(mx, b.mx);
        cmn = Min(cmn, b.center);
        cmx = Max(cmx, b.center);
    }
    nodes[static_cast<size_t>(index)].mn = mn;
    nodes[static_cast<size_t>(index)].mx = mx;
    if (count <= 4 || depth > 32) {
        nodes[static_cast<size_t>(index)].first = first;
        nodes[static_cast<size_t>(index)].count = count;
        return index;
    }
    const Vec3 span = cmx - cmn;
    const int axis = span.x >= span.y && span.x >= span.z ? 0 : (span.y >= span.z ? 1 : 2);
    const int half = count / 2;
    auto begin = order.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [&](int a, int b) {
        const float ca = Axis(center(a), axis), cb = Axis(center(b), axis);
        return ca < cb || (ca == cb && a < b);
    });
    const int left = BuildBoxTree(nodes, order, first, half, depth + 1, box, center);
    const int right = BuildBoxTree(nodes, order, first + half, count - half, depth + 1, box, center);
    nodes[static_cast<size_t>(index)].left = left;
    nodes[static_cast<size_t>(index)].right = right;
    return index;
}
} // namespace

int PhysicsSystem::BuildNode(int first, int count, int depth) {
    return BuildBoxTree(
        nodes_, order_, first, count, depth,
        [this](int k) {
            const size_t i = static_cast<size_t>(k);
            return TreeBox{treeMn_[i], treeMx_[i], treeCenter_[i]};
        },
        [this](int k) -> const Vec3& { return treeCenter_[static_cast<size_t>(k)]; });
}

void PhysicsSystem::RefitTree() {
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
}

bool PhysicsSystem::RemapTree() {
    const size_t n = items_.size(), old = treeIds_.size();
    // Mostly colliders only came, after the rest: the tree's items keep their
    // indices, and the newcomers join the loose ones.
    if (old <= n && loose_.size() + (n - old) <= 16 + n / 32) {
        size_t i = 0;
        while (i < old && treeIds_[i] == items_[i].id) ++i;
        if (i == old) {
            treeIds_.resize(n);
            for (size_t j = old; j < n; ++j) {
                loose_.push_back(static_cast<int>(j));
                treeIds_[j] = items_[j].id;
            }
            treeStructure_ = structure_;
            return true;
        }
    }
    // Old and new items are both in creation order: one merge pairs them up.
    remap_.assign(old, -1);
    size_t matched = 0;
    for (size_t i = 0, j = 0; i < old && j < n;) {
        if (treeIds_[i] == items_[j].id) {
            remap_[i] = static_cast<int>(j);
            ++matched;
            ++i;
            ++j;
        } else if (treeIds_[i] < items_[j].id) {
            ++i;   // gone
        } else {
            ++j;   // came
        }
    }
    // Newcomers wait in a short list every query reads whole; past a few, build anew.
    const size_t came = n - matched;
    if (loose_.size() + came > 16 + n / 32) return false;
    for (Node& node : nodes_) {
        if (node.left >= 0) continue;
        int w = node.first;
        for (int k = node.first; k < node.first + node.count; ++k) {
            const int to = remap_[static_cast<size_t>(order_[static_cast<size_t>(k)])];
            if (to >= 0) order_[static_cast<size_t>(w++)] = to;
        }
        node.count = w - node.first;
    }
    size_t w = 0;
    for (int k : loose_) {
        const int to = remap_[static_cast<size_t>(k)];
        if (to >= 0) loose_[w++] = to;
    }
    loose_.resize(w);
    if (came > 0) {
        size_t i = 0;
        for (size_t j = 0; j < n; ++j) {
            while (i < old && treeIds_[i] < items_[j].id) ++i;
            if (i == old || treeIds_[i] != items_[j].id) loose_.push_back(static_cast<int>(j));
        }
    }
    treeIds_.resize(n);
    for (size_t j = 0; j < n; ++j) treeIds_[j] = items_[j].id;
    treeStructure_ = structure_;
    return true;
}

void PhysicsSystem::EnsureQueryCache() {
    if (itemsDirty_ || autoSyncTransforms) BuildItems();
    if (!joining_.empty()) TakeJoiningBoxes();
    if (treeDirty_) {
        treeDirty_ = false;
        looseDirty_ = true;   // boxes moved, or the loose ones changed
        SyncTree();
    }
    if (looseDirty_) BuildLooseTree();
}

void PhysicsSystem::SyncTree() {
    // Refit the boxes of the tree there is, rebuilding now and then so moving
    // colliders do not wear it down. Colliders that came or went are patched
    // in: a query's answer never depends on the tree's shape, only its cost.
    if (!nodes_.empty() && refits_ < 30 &&
        ((treeStructure_ == structure_ && treeIds_.size() == items_.size()) || RemapTree())) {
        ++refits_;
        RefitTree();
        return;
    }
    refits_ = 0;
    treeStructure_ = structure_;
    nodes_.clear();
    loose_.clear();
    order_.resize(items_.size());
    treeIds_.resize(items_.size());
    // The build reads these, packed, over and over. A NaN centre sorts last:
    // the split's ordering must stay a strict one.
    treeMn_.resize(items_.size());
    treeMx_.resize(items_.size());
    treeCenter_.resize(items_.size());
    auto key = [](float v) { return std::isnan(v) ? Physics::kInfinity : v; };
    for (size_t i = 0; i < items_.size(); ++i) {
        order_[i] = static_cast<int>(i);
        treeIds_[i] = items_[i].id;
        treeMn_[i] = items_[i].mn;
        treeMx_[i] = items_[i].mx;
        const Vec3 c = items_[i].box.center;
        treeCenter_[i] = {key(c.x), key(c.y), key(c.z)};
    }
    if (!items_.empty()) BuildNode(0, static_cast<int>(items_.size()), 0);
}

void PhysicsSystem::BuildLooseTree() {
    looseDirty_ = false;
    looseNodes_.clear();
    looseOrder_.clear();
    looseOdd_.clear();
    constexpr size_t kReadWhole = 32;
    if (loose_.size() <= kReadWhole) return;
    // A box that is not finite is kept out: the tree's boxes could not be
    // trusted to hold it.
    for (int k : loose_) {
        const Item& it = items_[static_cast<size_t>(k)];
        const bool finite = std::isfinite(it.mn.x) && std::isfinite(it.mn.y) && std::isfinite(it.mn.z) &&
                            std::isfinite(it.mx.x) && std::isfinite(it.mx.y) && std::isfinite(it.mx.z);
        (finite ? looseOrder_ : looseOdd_).push_back(k);
    }
    if (looseOrder_.empty()) return;
    auto center = [this](int k) {
        const Item& it = items_[static_cast<size_t>(k)];
        return (it.mn + it.mx) * 0.5f;
    };
    BuildBoxTree(
        looseNodes_, looseOrder_, 0, static_cast<int>(looseOrder_.size()), 0,
        [&](int k) {
            const Item& it = items_[static_cast<size_t>(k)];
            return TreeBox{it.mn, it.mx, center(k)};
        },
        center);
}


template <class Meets, class Fn>
void PhysicsSystem::ForEachLoose(Meets&& meets, Fn&& fn) const {
    if (looseNodes_.empty()) {
        for (int k : loose_) fn(k);
        return;
    }
    int stack[64];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const Node& n = looseNodes_[static_cast<size_t>(stack[--sp])];
        if (!meets(n)) continue;
        if (n.left >= 0) {
            stack[sp++] = n.right;
            stack[sp++] = n.left;
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) fn(looseOrder_[static_cast<size_t>(i)]);
    }
    for (int k : looseOdd_) fn(k);
}

bool PhysicsSystem::Accepts(const Item& it, int mask, QueryTriggerInteraction q) const {
    if (!((static_cast<uint32_t>(mask) >> it.layer) & 1u) || !it.live) return false;
    if (it.trigger) {
        bool hit = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
        if (!hit) return false;
    }
    return true;
}

namespace {
// The entry axis of a ray that met a capsule: its normal comes from the capsule.
constexpr int kCapsuleAxis = -2;

// A box the ray entered at `t`: for a capsule, whether the ray meets the capsule
// itself (at `t`, moved to its surface, within `maxDist`).
bool MeetsShape(const Collider* c, bool capsule, const Bounds& box, const RayQuery& r, float maxDist, float& t, int& axis) {
    if (!capsule) return true;
    Vec3 normal;
    if (!static_cast<const CapsuleCollider*>(c)->IntersectRay(box.center, r.o, r.d, maxDist, t, normal)) return false;
    axis = kCapsuleAxis;
    return true;
}

RaycastHit MakeHit(Collider* c, const Bounds& box, const RayQuery& r, float t, int axis) {
    RaycastHit h;
    h.collider = c;
    h.distance = t;
    h.point = r.o + r.d * t;
    if (axis == kCapsuleAxis) {
        float at;
        h.normal = -r.d;
        static_cast<const CapsuleCollider*>(c)->IntersectRay(box.center, r.o, r.d, t, at, h.normal);
    } else if (axis < 0) {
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
    if (RayBox(r, nodes_[0].mn, nodes_[0].mx, best, t, axis)) stack[sp++] = {0, t};
    else if (loose_.empty()) return false;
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
            if (it.capsule && !MeetsShape(it.collider, true, it.box, r, best, t, axis)) [[unlikely]]
                continue;
            // Nearest wins; at equal distance the older collider does.
            if (bestItem < 0 || t < best || (t == best && it.id < items_[static_cast<size_t>(bestItem)].id)) {
                best = t;
                bestItem = k;
                bestAxis = axis;
            }
        }
    }
    if (!loose_.empty()) [[unlikely]]
        RaycastLoose(&r, mask, q, best, bestItem, bestAxis);
    if (bestItem < 0) return false;
    if (hit) {
        const Item& it = items_[static_cast<size_t>(bestItem)];
        *hit = MakeHit(it.collider, it.box, r, best, bestAxis);
    }
    return true;
}

// Out of the hot path: the colliders outside the tree, with the same test
// (the nearest stays the nearest in any order).
[[gnu::noinline]] void PhysicsSystem::RaycastLoose(const void* ray, int mask, QueryTriggerInteraction q, float& best,
                                                   int& bestItem, int& bestAxis) const {
    const RayQuery& r = *static_cast<const RayQuery*>(ray);
    float t;
    int axis;
    auto meets = [&](const Node& n) { return RayBox(r, n.mn, n.mx, best, t, axis); };
    ForEachLoose(meets, [&](int k) {
        const Item& it = items_[static_cast<size_t>(k)];
        if (!Accepts(it, mask, q) || !RayBox(r, it.mn, it.mx, best, t, axis)) return;
        if (!MeetsShape(it.collider, it.capsule, it.box, r, best, t, axis)) return;
        if (bestItem < 0 || t < best || (t == best && it.id < items_[static_cast<size_t>(bestItem)].id)) {
            best = t;
            bestItem = k;
            bestAxis = axis;
        }
    });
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
            if (RayBox(r, it.mn, it.mx, r.maxDist, t, axis) && MeetsShape(it.collider, it.capsule, it.box, r, r.maxDist, t, axis))
                out.push_back(MakeHit(it.collider, it.box, r, t, axis));
        }
    }
    auto meets = [&r](const Node& n) {
        float t;
        int axis;
        return RayBox(r, n.mn, n.mx, r.maxDist, t, axis);
    };
    ForEachLoose(meets, [&](int k) {
        const Item& it = items_[static_cast<size_t>(k)];
        float t;
        int axis;
        if (Accepts(it, mask, q) && RayBox(r, it.mn, it.mx, r.maxDist, t, axis) &&
            MeetsShape(it.collider, it.capsule, it.box, r, r.maxDist, t, axis))
            out.push_back(MakeHit(it.collider, it.box, r, t, axis));
    });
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
    auto meets = [&](const Node& n) {
        return !(n.mn.x > qmx.x || n.mx.x < qmn.x || n.mn.y > qmx.y || n.mx.y < qmn.y || n.mn.z > qmx.z || n.mx.z < qmn.z);
    };
    ForEachLoose(meets, [&](int k) {
        const Item& it = items_[static_cast<size_t>(k)];
        if (!Accepts(it, mask, q) || !it.box.Intersects(box)) return;
        if (sphereCenter && it.box.SqrDistance(*sphereCenter) > radius * radius) return;
        found.push_back(k);
    });
    // Items are built in creation order, so their index is the order to answer in.
    std::sort(found.begin(), found.end());
    for (int k : found) out.push_back(items_[static_cast<size_t>(k)].collider);
}

// ---------------------------------------------------------------------------
// The step

void PhysicsSystem::Integrate(float dt) {
    // A body's step sets transforms only and calls nothing, so the list holds still.
    const size_t n = bodies_.size();
    bodyState_.resize(n);
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) Prefetch(bodies_[i + 2 * kAhead], sizeof(Rigidbody));
        Rigidbody* rb = bodies_[i];
        // A registered body's object is active: it leaves the list in OnDisable,
        // which every deactivation calls. Its flag can still be off for a while
        // (switched off during a build), and that is on the body's own line.
        if (!rb->IsDestroying() && rb->enabled()) rb->Step(dt, gravity);
        bodyState_[i] = StateOf(rb);
    }
}

void PhysicsSystem::MoveBody(Rigidbody* rb, Vec3 delta) {
    if (!bodyItemsBuilt_) {
        bodyItemsBuilt_ = true;
        bodyItems_.clear();
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].body) bodyItems_.emplace_back(items_[i].body, static_cast<int>(i));
        std::sort(bodyItems_.begin(), bodyItems_.end());
    }
    auto it = std::lower_bound(bodyItems_.begin(), bodyItems_.end(), std::pair<Rigidbody*, int>{rb, -1});
    for (; it != bodyItems_.end() && it->first == rb; ++it) {
        Item& other = items_[static_cast<size_t>(it->second)];
        other.box.center += delta;
        other.mn += delta;
        other.mx += delta;
    }
}

void PhysicsSystem::Separate(Item& a, Item& b, Vec3& normal, Vec3& point) {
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
    point = (ov0 + ov1) * 0.5f;
    if (axis < 0) return;
    Vec3 n{};
    AxisRef(n, axis) = Axis(a.box.center, axis) < Axis(b.box.center, axis) ? -1.0f : 1.0f;  // towards a
    normal = n;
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
        MoveBody(rb, delta);
    };
    if (wa > 0) push(a, n * (depth * wa), n);
    if (wb > 0) push(b, n * (-depth * wb), -n);
}

void PhysicsSystem::ConsiderPair(int i, int j) {
    const size_t pi = static_cast<size_t>(i), ri = static_cast<size_t>(j);
    Rigidbody* pb = stepBody_[pi];
    Rigidbody* rb = stepBody_[ri];
    bool trigger = stepTrigger_[pi] || stepTrigger_[ri];
    if (!trigger && !pb && !rb) return;
    bool sameBody = pb ? pb == rb
                       : (!rb && items_[pi].collider->gameObject() == items_[ri].collider->gameObject());
    if (sameBody) return;
    if (i > j) std::swap(i, j);
    pairs_.push_back((static_cast<uint64_t>(i) << pairShift_) | static_cast<uint64_t>(j));
}

namespace {
// The box test of Bounds::Intersects on the two axes the sweep does not order
// by, and the sweep axis's far side (the near side is the sweep's own break).
// Without branches: whether boxes meet is a coin toss the predictor loses.
[[gnu::always_inline]] inline bool Overlaps(const float* p, const float* r) {
    // p and r point at {lo, hi, mn1, mx1, mn2, mx2}.
    return (p[0] <= r[1]) & (p[2] <= r[3]) & (r[2] <= p[3]) & (p[4] <= r[5]) & (r[4] <= p[5]);
}

// A float's order as an unsigned key (NaNs are kept out beforehand).
uint32_t OrderKey(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Sorts by bits [low, low + 32), a byte at a time, keeping the order of
// equals; the counts of all four bytes come from one read of the list.
void RadixSort32(std::vector<uint64_t>& v, std::vector<uint64_t>& spare, int low) {
    size_t count[4][257] = {};
    for (uint64_t x : v) {
        const uint32_t k = static_cast<uint32_t>(x >> low);
        ++count[0][(k & 0xffu) + 1];
        ++count[1][((k >> 8) & 0xffu) + 1];
        ++count[2][((k >> 16) & 0xffu) + 1];
        ++count[3][(k >> 24) + 1];
    }
    spare.resize(v.size());
    for (int pass = 0; pass < 4; ++pass) {
        const int shift = low + 8 * pass;
        size_t* c = count[pass];
        if (v.empty() || c[((v[0] >> shift) & 0xffu) + 1] == v.size()) continue;   // one bucket: nothing moves
        for (size_t d = 0; d < 256; ++d) c[d + 1] += c[d];
        for (uint64_t x : v) spare[c[(x >> shift) & 0xffu]++] = x;
        v.swap(spare);
    }
}
} // namespace

void PhysicsSystem::SweepOne(const SweepBox* list, size_t n) {
    if (hits_.size() < n) hits_.resize(n);
    int* hits = hits_.data();
    for (size_t i = 0; i < n; ++i) {
        const SweepBox& p = list[i];
        size_t count = 0;
        for (size_t j = i + 1; j < n && list[j].lo <= p.hi; ++j) {
            hits[count] = static_cast<int>(j);
            count += Overlaps(&p.lo, &list[j].lo);
        }
        for (size_t k = 0; k < count; ++k) ConsiderPair(p.item, list[static_cast<size_t>(hits[k])].item);
    }
}

void PhysicsSystem::SweepTwo(const SweepBox* a, size_t na, const SweepBox* b, size_t nb) {
    if (hits_.size() < std::max(na, nb)) hits_.resize(std::max(na, nb));
    int* hits = hits_.data();
    // `p` against the boxes of `list` from `from` on that start before its end.
    auto meet = [&](const SweepBox& p, const SweepBox* list, size_t from, size_t n) {
        size_t count = 0;
        for (size_t k = from; k < n && list[k].lo <= p.hi; ++k) {
            hits[count] = static_cast<int>(k);
            count += Overlaps(&p.lo, &list[k].lo);
        }
        for (size_t k = 0; k < count; ++k) ConsiderPair(p.item, list[static_cast<size_t>(hits[k])].item);
    };
    size_t i = 0, j = 0;
    while (i < na && j < nb) {
        // The box that starts first meets every box of the other list that starts before its end.
        if (a[i].lo < b[j].lo || (a[i].lo == b[j].lo && a[i].item < b[j].item)) {
            meet(a[i], b, j, nb);
            ++i;
        } else {
            meet(b[j], a, i, na);
            ++j;
        }
    }
}

void PhysicsSystem::SweepSelf(const std::vector<SweepBox>& list) {
    // A crowd spreads on a second axis too (a battle line's depth): cut it
    // into strips across that axis, each about one box deep, so a box meets
    // the boxes of its own strip and the next only. Boxes much deeper than
    // most go to a list of their own that meets everything.
    const size_t n = list.size();
    if (n < 64) return SweepOne(list.data(), n);
    auto mnOf = [](const SweepBox& b, int f) { return f == 1 ? b.mn1 : b.mn2; };
    auto mxOf = [](const SweepBox& b, int f) { return f == 1 ? b.mx1 : b.mx2; };
    float lo1 = list[0].mn1, hi1 = lo1, lo2 = list[0].mn2, hi2 = lo2;
    for (const SweepBox& b : list) {
        lo1 = std::min(lo1, b.mn1);
        hi1 = std::max(hi1, b.mn1);
        lo2 = std::min(lo2, b.mn2);
        hi2 = std::max(hi2, b.mn2);
    }
    const int f = hi2 - lo2 > hi1 - lo1 ? 2 : 1;
    stripDepths_.resize(n);
    for (size_t k = 0; k < n; ++k) stripDepths_[k] = mxOf(list[k], f) - mnOf(list[k], f);
    const size_t p90 = n * 9 / 10;
    std::nth_element(stripDepths_.begin(), stripDepths_.begin() + static_cast<std::ptrdiff_t>(p90), stripDepths_.end());
    const float depth = stripDepths_[p90];   // the deepest of the ordinary boxes
    // A box meets boxes starting less than one depth past its start; the
    // margin keeps rounding from pushing one of them two strips away.
    float width = depth * 1.01f;
    float base = Physics::kInfinity, top = -Physics::kInfinity;
    auto ordinary = [&](const SweepBox& b) {
        const float d = mxOf(b, f) - mnOf(b, f);
        return std::isfinite(mnOf(b, f)) && std::isfinite(d) && d <= depth;
    };
    for (const SweepBox& b : list)
        if (ordinary(b)) {
            base = std::min(base, mnOf(b, f));
            top = std::max(top, mnOf(b, f));
        }
    const float spread = top - base;
    constexpr float kMaxStrips = 4096.0f;
    if (!(width > 0.0f) || spread / width > kMaxStrips) width = spread / kMaxStrips;
    if (!std::isfinite(depth) || !(width > 0.0f) || !std::isfinite(spread) || spread / width < 3.0f)
        return SweepOne(list.data(), n);
    const size_t strips = static_cast<size_t>(spread / width) + 1;
    // Strips in order, each still in sweep order (a stable bucket sort).
    stripStart_.assign(strips + 1, 0);
    stripOf_.resize(n);
    oversize_.clear();
    for (size_t k = 0; k < n; ++k) {
        if (!ordinary(list[k])) {
            stripOf_[k] = -1;
            oversize_.push_back(list[k]);
            continue;
        }
        const size_t strip = std::min(strips - 1, static_cast<size_t>((mnOf(list[k], f) - base) / width));
        stripOf_[k] = static_cast<int>(strip);
        ++stripStart_[strip + 1];
    }
    for (size_t k = 0; k < strips; ++k) stripStart_[k + 1] += stripStart_[k];
    stripBoxes_.resize(n - oversize_.size());
    stripFill_.assign(stripStart_.begin(), stripStart_.end() - 1);
    for (size_t k = 0; k < n; ++k)
        if (stripOf_[k] >= 0) stripBoxes_[static_cast<size_t>(stripFill_[static_cast<size_t>(stripOf_[k])]++)] = list[k];
    const SweepBox* boxes = stripBoxes_.data();
    for (size_t k = 0; k < strips; ++k) {
        const size_t first = static_cast<size_t>(stripStart_[k]), end = static_cast<size_t>(stripStart_[k + 1]);
        SweepOne(boxes + first, end - first);
        if (k + 1 < strips)
            SweepTwo(boxes + first, end - first, boxes + end, static_cast<size_t>(stripStart_[k + 2]) - end);
    }
    if (oversize_.empty()) return;
    // The deep ones among themselves and against all the others, in sweep order.
    SweepOne(oversize_.data(), oversize_.size());
    ordinary_.clear();
    for (const SweepBox& b : list)
        if (ordinary(b)) ordinary_.push_back(b);
    SweepTwo(oversize_.data(), oversize_.size(), ordinary_.data(), ordinary_.size());
}

void PhysicsSystem::SweepPair(const std::vector<SweepBox>& a, const std::vector<SweepBox>& b) {
    // Two long lists swept on one axis meet every box of the other within that
    // axis's reach, however far off it lies on the others (lanes side by side):
    // both go into strips across a second axis, and a strip meets the other
    // list's same strip and its two neighbours only. Boxes deeper than a strip
    // meet the whole other list. The strips start where the step's colliders
    // do, so no pass over the lists is needed to place them.
    const size_t na = a.size(), nb = b.size();
    constexpr size_t kStripsFrom = 256;
    if (na < kStripsFrom || nb < kStripsFrom) return SweepTwo(a.data(), na, b.data(), nb);
    const int a1 = sweepAxis_ == 0 ? 1 : 0, a2 = sweepAxis_ == 2 ? 1 : 2;
    const Vec3 spreadAll = itemsHi_ - itemsLo_;
    const bool second = Axis(spreadAll, a2) > Axis(spreadAll, a1);
    const int worldAxis = second ? a2 : a1;
    const size_t off = second ? 4 : 2;   // mn2 or mn1 among {lo, hi, mn1, mx1, mn2, mx2}
    const float base = Axis(itemsLo_, worldAxis), spread = Axis(spreadAll, worldAxis);
    // The width: the deepest of nine in ten of a spread-out sample. Any width
    // finds the same pairs; this one keeps most boxes in the strips.
    constexpr size_t kSample = 64;
    stripDepths_.clear();
    for (const auto* list : {&a, &b})
        for (size_t k = 0; k < kSample; ++k) {
            const float* x = &(*list)[k * list->size() / kSample].lo;
            stripDepths_.push_back(x[off + 1] - x[off]);
        }
    const size_t p90 = stripDepths_.size() * 9 / 10;
    std::nth_element(stripDepths_.begin(), stripDepths_.begin() + static_cast<std::ptrdiff_t>(p90), stripDepths_.end());
    const float depth = stripDepths_[p90];
    float width = depth * 1.01f;
    constexpr float kMaxStrips = 4096.0f;
    if (!(width > 0.0f) || spread / width > kMaxStrips) width = spread / kMaxStrips;
    if (!std::isfinite(base) || !std::isfinite(depth) || !std::isfinite(spread) || !(width > 0.0f) || spread / width < 3.0f)
        return SweepTwo(a.data(), na, b.data(), nb);
    const size_t strips = static_cast<size_t>(spread / width) + 1;
    const float perWidth = 1.0f / width;
    constexpr uint32_t kDeep = ~0u;
    // Each list into the strips in order, each strip still in sweep order.
    auto cut = [&](const std::vector<SweepBox>& list, PairStrips& out) {
        out.start.assign(strips + 1, 0);
        out.over.clear();
        pairStripOf_.resize(list.size());
        uint32_t* of = pairStripOf_.data();
        int* start = out.start.data();
        for (size_t k = 0; k < list.size(); ++k) {
            const float* x = &list[k].lo;
            // NaN and endless depths fail the test too.
            if (!(x[off + 1] - x[off] <= depth)) {
                of[k] = kDeep;
                out.over.push_back(list[k]);
                continue;
            }
            const float at = std::max(0.0f, (x[off] - base) * perWidth);
            const uint32_t strip = static_cast<uint32_t>(std::min(static_cast<float>(strips - 1), at));
            of[k] = strip;
            ++start[strip + 1];
        }
        for (size_t k = 0; k < strips; ++k) start[k + 1] += start[k];
        out.boxes.resize(list.size() - out.over.size());
        out.fill.assign(out.start.begin(), out.start.end() - 1);
        int* fill = out.fill.data();
        SweepBox* boxes = out.boxes.data();
        for (size_t k = 0; k < list.size(); ++k)
            if (of[k] != kDeep) boxes[fill[of[k]]++] = list[k];
    };
    PairStrips& sa = pairStrips_[0];
    PairStrips& sb = pairStrips_[1];
    cut(a, sa);
    cut(b, sb);
    for (size_t k = 0; k < strips; ++k) {
        const size_t af = static_cast<size_t>(sa.start[k]), an = static_cast<size_t>(sa.start[k + 1]) - af;
        if (an == 0) continue;
        const size_t j1 = std::min(strips - 1, k + 1);
        for (size_t j = k == 0 ? 0 : k - 1; j <= j1; ++j) {
            const size_t bf = static_cast<size_t>(sb.start[j]), bn = static_cast<size_t>(sb.start[j + 1]) - bf;
            if (bn > 0) SweepTwo(sa.boxes.data() + af, an, sb.boxes.data() + bf, bn);
        }
    }
    // The deep ones: the second list's against the whole first, the first's
    // against the second's boxes in strips (in sweep order again, read off
    // the marks its cut left).
    if (!sb.over.empty()) SweepTwo(a.data(), na, sb.over.data(), sb.over.size());
    if (sa.over.empty()) return;
    if (sb.over.empty()) return SweepTwo(sa.over.data(), sa.over.size(), b.data(), nb);
    ordinary_.resize(nb - sb.over.size());
    SweepBox* w = ordinary_.data();
    for (size_t k = 0; k < nb; ++k)
        if (pairStripOf_[k] != kDeep) *w++ = b[k];
    SweepTwo(sa.over.data(), sa.over.size(), ordinary_.data(), ordinary_.size());
}

void PhysicsSystem::ClearSweepBoxes() {
    for (auto& list : layerBoxes_) list.clear();
    sweepPresent_ = 0;
}

void PhysicsSystem::AddSweepBox(const Item& it, int index, int axis) {
    const int a1 = axis == 0 ? 1 : 0, a2 = axis == 2 ? 1 : 2;
    SweepBox s{Axis(it.mn, axis), Axis(it.mx, axis), Axis(it.mn, a1), Axis(it.mx, a1), Axis(it.mn, a2), Axis(it.mx, a2), index};
    // A box with a NaN side overlaps nothing; it must not upset the sort either.
    if (std::isnan(s.lo) || std::isnan(s.hi) || std::isnan(s.mn1) || std::isnan(s.mx1) || std::isnan(s.mn2) ||
        std::isnan(s.mx2))
        return;
    const int layer = it.layer & 31;
    layerBoxes_[layer].push_back(s);
    sweepPresent_ |= 1u << layer;
}

void PhysicsSystem::FindPairs() {
    pairs_.clear();
    pairShift_ = 1;
    while ((size_t{1} << pairShift_) < items_.size() && pairShift_ < 32) ++pairShift_;
    // Sweep along the axis the colliders spread most on (a battle line crowds
    // x), layer by layer against the layers each meets. Pairs are sorted
    // afterwards, so neither the axis nor the layers change what is reported.
    int axis = 0;
    if (!items_.empty()) {
        Vec3 spread = itemsHi_ - itemsLo_;
        if (spread.y > spread.x && spread.y >= spread.z) axis = 1;
        else if (spread.z > spread.x && spread.z > spread.y) axis = 2;
    }
    // The build made the lists on the last step's axis; mostly it holds.
    if (sweepBuiltAxis_ != axis) {
        ClearSweepBoxes();
        for (size_t i = 0; i < items_.size(); ++i) AddSweepBox(items_[i], static_cast<int>(i), axis);
    }
    sweepBuiltAxis_ = -1;
    sweepAxis_ = axis;
    const uint32_t present = sweepPresent_;
    // Which layers meet which; a layer that meets none needs no sorting.
    uint32_t meets[32] = {};
    for (int la = 0; la < 32; ++la)
        if ((present >> la) & 1u) meets[la] = present & ~ignore_[la];
    for (int l = 0; l < 32; ++l) {
        std::vector<SweepBox>& list = layerBoxes_[l];
        if (!meets[l] || list.size() < 2) continue;
        // By the start on the sweep axis (ties in any order: the sweep finds the same pairs).
        sortKeys_.resize(list.size());
        for (size_t k = 0; k < list.size(); ++k)
            sortKeys_[k] = (uint64_t{OrderKey(list[k].lo)} << 32) | static_cast<uint32_t>(k);
        if (list.size() < 512) std::sort(sortKeys_.begin(), sortKeys_.end());
        else RadixSort32(sortKeys_, sortSpare_, 32);
        sortScratch_.resize(list.size());
        for (size_t k = 0; k < list.size(); ++k) sortScratch_[k] = list[static_cast<size_t>(sortKeys_[k] & 0xffffffffu)];
        list.swap(sortScratch_);
    }
    // Only the layers there are, and each pair once (lb from la up).
    for (uint32_t left = present; left != 0; left &= left - 1) {
        const int la = std::countr_zero(left);
        for (uint32_t right = meets[la] & (~0u << la); right != 0; right &= right - 1) {
            const int lb = std::countr_zero(right);
            if (la == lb) SweepSelf(layerBoxes_[la]);
            else SweepPair(layerBoxes_[la], layerBoxes_[lb]);
        }
    }
    // Into (a, b) order: bucket by a, then order each (short) bucket by b.
    const size_t items = items_.size();
    pairStart_.assign(items + 1, 0);
    for (uint64_t p : pairs_) ++pairStart_[static_cast<size_t>(p >> pairShift_) + 1];
    for (size_t k = 0; k < items; ++k) pairStart_[k + 1] += pairStart_[k];
    sortSpare_.resize(pairs_.size());
    for (uint64_t p : pairs_) sortSpare_[static_cast<size_t>(pairStart_[static_cast<size_t>(p >> pairShift_)]++)] = p;
    pairs_.swap(sortSpare_);
    for (size_t k = 0, begin = 0; k < items; ++k) {
        const size_t end = static_cast<size_t>(pairStart_[k]);   // now the bucket's end
        if (end - begin > 16) {
            std::sort(pairs_.begin() + static_cast<std::ptrdiff_t>(begin), pairs_.begin() + static_cast<std::ptrdiff_t>(end));
        } else {
            for (size_t x = begin + 1; x < end; ++x) {
                const uint64_t v = pairs_[x];
                size_t y = x;
                for (; y > begin && pairs_[y - 1] > v; --y) pairs_[y] = pairs_[y - 1];
                pairs_[y] = v;
            }
        }
        begin = end;
    }
}

void PhysicsSystem::FixedStep(float dt) {
    Integrate(dt);
    BuildItems(true);
    FindPairs();

    const uint64_t pairMask = (uint64_t{1} << pairShift_) - 1;
    auto first = [&](uint64_t pair) { return static_cast<size_t>(pair >> pairShift_); };
    auto second = [&](uint64_t pair) { return static_cast<size_t>(pair & pairMask); };
    bodyItemsBuilt_ = false;
    pairNormal_.assign(pairs_.size(), Vec3{});
    pairPoint_.assign(pairs_.size(), Vec3{});
    for (size_t k = 0; k < pairs_.size(); ++k) {
        Item& a = items_[first(pairs_[k])];
        Item& b = items_[second(pairs_[k])];
        if (!(a.trigger || b.trigger)) Separate(a, b, pairNormal_[k], pairPoint_[k]);
    }
    treeDirty_ = true;
    stepIds_.swap(itemIds_);   // the next build makes itemIds_ anew

    // Compare with the last step's contacts. Both are in (ida, idb, trigger)
    // order: items are in creation order, and a pair of colliders is one kind.
    ++step_;
    nextContacts_.clear();
    ended_.clear();
    events_.clear();
    using Key = std::tuple<uint64_t, uint64_t, bool>;
    size_t i = 0, j = 0;
    while (true) {
        while (i < contacts_.size() && !contacts_[i].live) ++i;   // ended by a switch-off: reported already
        if (i == contacts_.size() && j == pairs_.size()) break;
        Key oldKey{}, newKey{};
        if (i < contacts_.size()) oldKey = Key{contacts_[i].ida, contacts_[i].idb, contacts_[i].trigger};
        size_t a = 0, b = 0;
        if (j < pairs_.size()) {
            a = first(pairs_[j]);
            b = second(pairs_[j]);
            newKey = Key{stepIds_[a], stepIds_[b], stepTrigger_[a] || stepTrigger_[b]};
        }
        if (j == pairs_.size() || (i < contacts_.size() && oldKey < newKey)) {
            ended_.push_back(std::move(contacts_[i++]));
            events_.push_back({static_cast<uint32_t>(ended_.size() - 1), ContactEvent::Exit});
            continue;
        }
        if (i < contacts_.size() && oldKey == newKey) {
            Contact& k = nextContacts_.emplace_back(std::move(contacts_[i++]));
            k.normal = pairNormal_[j];
            k.point = pairPoint_[j];
            events_.push_back({static_cast<uint32_t>(nextContacts_.size() - 1), ContactEvent::Stay});
        } else {
            Collider* ca = items_[a].collider;
            Collider* cb = items_[b].collider;
            nextContacts_.push_back(Contact{Ref<Collider>(ca), Ref<Collider>(cb), ca, cb, ca->gameObject(), cb->gameObject(),
                                            stepIds_[a], stepIds_[b],
                                            std::get<2>(newKey), true, pairNormal_[j], pairPoint_[j]});
            events_.push_back({static_cast<uint32_t>(nextContacts_.size() - 1), ContactEvent::Enter});
        }
        ++j;
    }
    contacts_.swap(nextContacts_);
    nextContacts_.clear();
    liveContacts_ = static_cast<int>(contacts_.size());

    // Each collider's contact list, by its item slot (contact k is pair k).
    contactStart_.assign(items_.size() + 1, 0);
    for (uint64_t p : pairs_) {
        ++contactStart_[first(p) + 1];
        ++contactStart_[second(p) + 1];
    }
    for (size_t k = 0; k < items_.size(); ++k) contactStart_[k + 1] += contactStart_[k];
    contactsOf_.resize(pairs_.size() * 2);
    for (size_t k = 0; k < pairs_.size(); ++k) {
        // Filled from the slot's start; contactStart_[slot] ends up at the next slot's start.
        contactsOf_[static_cast<size_t>(contactStart_[first(pairs_[k])]++)] = static_cast<int>(k);
        contactsOf_[static_cast<size_t>(contactStart_[second(pairs_[k])]++)] = static_cast<int>(k);
    }
    for (size_t k = items_.size(); k > 0; --k) contactStart_[k] = contactStart_[k - 1];
    contactStart_[0] = 0;

    // Nothing is freed inside the step (destroy waits for the frame's end), so
    // the colliders of these contacts stay readable throughout.
    stepDelivering_ = true;
    const size_t count = events_.size();
    constexpr size_t kAhead = 6;
    auto contactOf = [&](size_t n) -> const Contact& {
        const PendingEvent& e = events_[n];
        return e.kind == ContactEvent::Exit ? ended_[e.index] : contacts_[e.index];
    };
    for (size_t n = 0; n < count; ++n) {
        // The second colliders lie all over the heap: ask for them ahead, then
        // for their listeners. An object's first line holds what the delivery asks.
        if (n + 2 * kAhead < count) Prefetch(contactOf(n + 2 * kAhead).pb, sizeof(BoxCollider));
        if (n + kAhead < count) {
            const Contact& ahead = contactOf(n + kAhead);
            Prefetch(ahead.ga, 1);
            Prefetch(ahead.gb, 1);
            const Collider* f = ahead.pb;
            if (f->listeners_ && f->listeners_->count > 0) __builtin_prefetch(f->listeners_->list[0].component);
        }
        const PendingEvent& e = events_[n];
        const Contact& k = contactOf(n);
        Collider* a = k.pa;
        Collider* b = k.pb;
        if (e.kind == ContactEvent::Stay) {
            // Most contacts stay for many steps and nobody listens to that.
            const uint32_t bit = k.trigger ? kHookTriggerStay : kHookCollisionStay;
            if (!((k.ga->hookMask() | k.gb->hookMask()) & bit)) continue;
        }
        // A collider switched off by an earlier callback already reported its exit.
        if (e.kind != ContactEvent::Exit && (!k.live || !a->isActiveAndEnabled() || !b->isActiveAndEnabled())) continue;
        DeliverTo(a, b, k, true, e.kind);
        DeliverTo(b, a, k, false, e.kind);
    }
    stepDelivering_ = false;
    ended_.clear();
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
    // An object's destroy marks its colliders at once, and one added after
    // never pairs: only a collider marked itself can sit on a going object,
    // so the object's first line is read for those alone.
    if (!go || (self->IsDestroying() && go->IsDestroying()) || !go->activeInHierarchy()) return;
    static constexpr uint32_t triggerBits[3] = {kHookTriggerEnter, kHookTriggerStay, kHookTriggerExit};
    static constexpr uint32_t collisionBits[3] = {kHookCollisionEnter, kHookCollisionStay, kHookCollisionExit};
    static constexpr uint32_t contactBits = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit |
                                            kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit;
    const uint32_t bit = (c.trigger ? triggerBits : collisionBits)[static_cast<int>(kind)];
    if (!(go->hookMask() & bit)) return;
    // The listeners as they are now, taken before any is called. Nothing is
    // freed before the frame's end, so the pointers hold while callbacks add
    // or destroy components. The collider keeps the object's listeners while
    // its components stay the same: reading every component each time is
    // most of the cost of a contact.
    const uint64_t version = Engine::ComponentsVersion(go);
    if (!self->listeners_) self->listeners_ = std::make_unique<Collider::Listeners>();
    Collider::Listeners& known = *self->listeners_;
    if (known.count < 0 || known.version != version) {
        known.version = version;
        int n = 0;
        for (auto& comp : go->components()) {
            const uint32_t hooks = comp->hookMask() & contactBits;
            if (!hooks) continue;
            if (n == Collider::kListeners) {
                n = -1;
                break;
            }
            known.list[n++] = {comp.get(), hooks};
        }
        known.count = n;
    }
    Component* inlineComps[Collider::kListeners];
    std::vector<Component*> manyComps;
    Component** comps = inlineComps;
    size_t count = 0;
    if (known.count >= 0) {
        for (int i = 0; i < known.count; ++i)
            if (known.list[i].hooks & bit) inlineComps[count++] = known.list[i].component;
    } else {
        for (auto& comp : go->components())
            if (comp->hookMask() & bit) manyComps.push_back(comp.get());
        comps = manyComps.data();
        count = manyComps.size();
    }
    const bool inStep = stepDelivering_;
    const Ref<Collider>& otherRef = selfIsA ? c.b : c.a;
    Collision col;
    if (!c.trigger) {
        col.collider = other;
        col.rigidbody = other->CachedBody(bodiesGeneration_);
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        Rigidbody* mine = self->CachedBody(bodiesGeneration_);
        Vec3 va = mine ? mine->velocity : Vec3{}, vb = col.rigidbody ? col.rigidbody->velocity : Vec3{};
        col.relativeVelocity = va - vb;
        col.normal = selfIsA ? c.normal : -c.normal;
        col.point = c.point;
    }
    for (size_t i = 0; i < count; ++i) {
        Component* comp = comps[i];
        if (comp->IsDestroying() || (!inStep && !otherRef)) continue;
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
