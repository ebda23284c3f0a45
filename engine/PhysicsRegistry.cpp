// The world's colliders and bodies: registration, the per-frame item list and
// the cached boxes the queries and the step read.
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

} // namespace engine
