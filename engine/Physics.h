#pragma once
// Physics: axis-aligned boxes, rigid bodies, ray and overlap queries, and
// trigger and collision contacts, stepped in the fixed step.
//
// The rules, all deterministic:
// - Geometry is plain AABBs: a collider's box is its local box scaled and
//   turned by its transform and then enclosed in a world AABB (a capsule is
//   its enclosing box, except to rays, which meet the capsule itself). Boxes
//   that touch count as overlapping.
// - Every fixed step: bodies move (pending MovePosition, forces, gravity,
//   velocity), then colliders are paired in creation order, dynamic bodies
//   are pushed out of solid colliders, and contacts are reported.
// - Pairs report triggers when either collider is a trigger, and collisions
//   when both are solid and either has a Rigidbody (kinematic ones too).
//   Colliders of the same Rigidbody (or, without one, of the same object)
//   never pair; layers set to ignore each other never pair either.
// - Solid separation: a dynamic body overlapping a solid collider is moved
//   back along the axis of least penetration (thin axes, of zero size, are
//   never used) and loses its velocity into the other; two dynamic bodies
//   share the move by inverse mass. One pass per step, in pair order.
// - Contacts: "enter" the first step a pair overlaps, "stay" each later step,
//   "exit" the first step it no longer does. Switching a collider off (or
//   deactivating or destroying its object) reports "exit" at once, so
//   switching it on again reports "enter" anew at the next step.
//   Callbacks go to every component of both objects in the order they were
//   added (enabled or not), the older collider's object first, pairs in
//   creation order; an inactive object hears nothing. Destroy waits for the
//   frame's end, so a collider destroyed in a callback still exists for the
//   rest of the step; it reports its exits when it goes, and callbacks never
//   see a freed collider.
// - Queries see the colliders as they were at the last sync: each fixed step,
//   the first query of each frame, and Physics::SyncTransforms() (or every
//   query with autoSyncTransforms). A collider switched on between syncs
//   joins at its box as of the next query, and one switched off (or
//   destroyed) is gone at once; the others stay as the sync saw them.
// - Ray hits come nearest first, ties in creation order. A collider that holds
//   the ray origin is hit at distance 0 with the normal against the ray.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

// An axis-aligned box.
struct Bounds {
    Vec3 center{};
    Vec3 extents{};  // half the size

    Bounds() = default;
    Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(Vec3 p) const;
    bool Intersects(const Bounds& o) const;
    Vec3 ClosestPoint(Vec3 p) const;
    float SqrDistance(Vec3 p) const;
    void Encapsulate(Vec3 p);
    void Encapsulate(const Bounds& o);
    void Expand(float amount) { extents += Vec3{amount, amount, amount} * 0.5f; }
    // Distance along a normalised direction to the box (0 from inside); false on a miss.
    bool IntersectRay(Vec3 origin, Vec3 direction, float& distance) const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Transform* transform() const;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

// What a collision callback is told about the other side.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vec3 relativeVelocity{};         // this body's velocity minus the other's
    Vec3 normal{};                   // points from the other towards this one
    Vec3 point{};                    // middle of the overlap
};

// Layer bits and the project's layer names (0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; content names the rest).
struct LayerMask {
    int value = 0;
    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }

    // Unknown names add nothing.
    static int GetMask(const std::vector<std::string>& names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask(std::vector<std::string>{std::string(names)...});
    }
    static int NameToLayer(std::string_view name);   // -1 when unknown
    static std::string LayerToName(int layer);       // "" when unnamed
    static void SetLayerName(int layer, const std::string& name);
    static void ResetLayerNames();
};

class PhysicsSystem;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = ~0;
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;

    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest `capacity` hits into the caller's buffer; returns how many.
    static int RaycastNonAlloc(Vec3 origin, Vec3 direction, RaycastHit* results, int capacity,
                               float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the box or sphere, in creation order.
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, int layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vec3 gravity();
    static void SetGravity(Vec3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void SetAutoSyncTransforms(bool sync);
    static void SyncTransforms();
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

// The engine-wide physics world (one per engine, added on first use).
class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    static PhysicsSystem* Get();

    void BeginFrame() override { itemsDirty_ = true; }
    void FixedStep(float dt) override;
    void OnDestroyed(Object* obj) override;

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void SyncTransforms() { itemsDirty_ = true; }

    // Queries (Physics forwards here).
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, int mask, QueryTriggerInteraction q);
    void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int mask, QueryTriggerInteraction q,
                    std::vector<RaycastHit>& out);
    void Overlap(const Bounds& box, const Vec3* sphereCenter, float radius, int mask, QueryTriggerInteraction q,
                 std::vector<Collider*>& out);

    // Colliders and bodies register while active and enabled.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    // A body came or went on `go`, or `go` moved to another parent: the
    // colliders there look up their body again.
    void BodiesChangedUnder(GameObject* go);
    uint64_t BodiesGeneration() const { return bodiesGeneration_; }
    int ColliderCount() const { return static_cast<int>(colliders_.size() - colliderHoles_); }
    int ContactCount() const { return liveContacts_; }

private:
    struct Item {
        Collider* collider;
        Rigidbody* body;
        Bounds box;
        Vec3 mn, mx;
        uint64_t id;
        int layer;
        bool trigger;
        bool dynamic;
        bool live = true;   // false once switched off since the build
        bool capsule = false;   // rays test the capsule inside the box
    };
    struct Node {
        Vec3 mn, mx;
        int left = -1, right = -1;  // children, or -1 for a leaf
        int first = 0, count = 0;   // leaf range in order_
    };
    struct Contact {
        Ref<Collider> a, b;
        Collider* pa;  // the same two: nothing is freed inside a step, so the step
        Collider* pb;  // reads these where a switch-off outside it reads the handles
        GameObject* ga;  // their objects, which the delivery reads first: asked
        GameObject* gb;  // for ahead without waiting on the colliders' lines
        uint64_t ida, idb;
        bool trigger;
        bool live = true;        // false once ended by a switch-off; dropped at the next step
        Vec3 normal{}, point{};  // collisions: normal towards a
    };
    enum class ContactEvent { Enter, Stay, Exit };
    struct PendingEvent {
        uint32_t index;  // into contacts_ (enter, stay) or ended_ (exit)
        ContactEvent kind;
    };
    // A box in the pair sweep: its extent on the sweep axis and the other two.
    struct SweepBox {
        float lo, hi, mn1, mx1, mn2, mx2;
        int item;
    };

    // `afterIntegrate`: the bodies' states are those Integrate just took.
    void BuildItems(bool afterIntegrate = false);
    void EnsureQueryCache();
    void SyncTree();   // the tree made or fitted to the items as they are now
    void RefitTree();
    // Fits the colliders that came or went since the tree was made into it;
    // false when too many came to keep it.
    bool RemapTree();
    void RaycastLoose(const void* ray, int mask, QueryTriggerInteraction q, float& best, int& bestItem,
                      int& bestAxis) const;
    int BuildNode(int first, int count, int depth);
    void BuildLooseTree();
    // fn(item) for every loose item in a leaf that `meets(node)` lets through,
    // and for every loose item outside the little tree.
    template <class Meets, class Fn>
    void ForEachLoose(Meets&& meets, Fn&& fn) const;
    bool Accepts(const Item& it, int mask, QueryTriggerInteraction q) const;
    void Integrate(float dt);
    void FindPairs();
    // Each takes boxes in sweep order.
    void SweepSelf(const std::vector<SweepBox>& list);
    void SweepOne(const SweepBox* list, size_t n);
    void SweepTwo(const SweepBox* a, size_t na, const SweepBox* b, size_t nb);
    // Two layers' lists against each other, in strips across a second axis
    // when both are long.
    void SweepPair(const std::vector<SweepBox>& a, const std::vector<SweepBox>& b);
    void ConsiderPair(int i, int j);
    void Separate(Item& a, Item& b, Vec3& normal, Vec3& point);
    void MoveBody(Rigidbody* rb, Vec3 delta);
    // Marks the live contacts of `c` ended and returns them, in contact order.
    void EndContactsOf(Collider* c, std::vector<Contact>* ended);
    void Deliver(const Contact& c, ContactEvent kind);
    // A collider switched on or off between syncs, told to the query set in use.
    void JoinQueries(Collider* c);
    void LeaveQueries(const Collider* c);
    // The boxes of those that joined since the last query, taken now.
    void TakeJoiningBoxes();
    // Where the item of that id is in items_, or would go.
    std::vector<Item>::iterator ItemAt(uint64_t id);
    void DeliverTo(Collider* self, Collider* other, const Contact& c, bool selfIsA, ContactEvent kind);

    std::vector<Collider*> colliders_;  // by instance id: creation order; null where one went since the last build
    std::vector<uint64_t> colliderIds_; // their ids, holes included
    // Their objects, so the build asks for an object's lines ahead without
    // first waiting for its collider's.
    std::vector<GameObject*> colliderObjects_;
    // Each collider's last box, beside colliders_: kept while its local box
    // and the change stamps of its transform chain stay (see
    // Transform::ChangeStamp), so an unmoved collider costs a few compact reads.
    struct BoxCache {
        uint64_t stamp = 0;   // the stamp clock when it was kept; 0: nothing kept
        Bounds box;
        Vec3 center{}, half{};
        uint8_t misses = 0;   // the looks in a row that found it moved
        uint32_t bodySlot = kBodyUnknown;   // its body's place in bodies_ at the last step
    };
    static constexpr uint32_t kBodyUnknown = ~0u, kBodyAbsent = ~0u - 1;
    std::vector<BoxCache> boxes_;
    static Bounds CachedBounds(const Collider* c, BoxCache& cache);
    size_t colliderHoles_ = 0;
    // Where `c` is in colliders_ (its id's place), or colliders_.size().
    size_t ColliderSlot(const Collider* c) const;
    // Takes `c` out of colliders_; false when it was not there.
    bool ForgetCollider(const Collider* c);
    std::vector<Rigidbody*> bodies_;
    // The first place in bodies_ that changed since the last step's build, or kBodyAbsent.
    uint32_t bodiesMoved_ = kBodyAbsent;
    void BodiesMovedFrom(size_t at) {
        if (at < bodiesMoved_) bodiesMoved_ = static_cast<uint32_t>(at);
    }
    // By body, taken by Integrate: what the step's build asks of a body,
    // without reading bodies all over the heap again.
    static constexpr uint8_t kBodyLive = 1, kBodyKinematic = 2;
    static uint8_t StateOf(const Rigidbody* rb);
    // Where `rb` is in bodies_ (looked for near `hint` first), or kBodyAbsent.
    uint32_t BodySlot(const Rigidbody* rb, uint32_t hint) const;
    std::vector<uint8_t> bodyState_;
    // Last step's contacts by (ida, idb, trigger). Ended ones stay in place,
    // marked, until the next step, so indices held while delivering stay good.
    std::vector<Contact> contacts_;
    int liveContacts_ = 0;
    // Each collider's contacts at the last step: contactsOf_[contactStart_[slot] ..
    // contactStart_[slot + 1]) are indices into contacts_, the slot being the
    // collider's place in stepIds_ (the step's colliders by id).
    std::vector<int> contactStart_, contactsOf_;
    std::vector<uint64_t> stepIds_;
    uint64_t step_ = 0;
    std::vector<Item> items_;
    std::vector<uint64_t> joining_;   // the ids of colliders switched on since the last query
    std::vector<int> order_;
    std::vector<Node> nodes_;
    std::vector<Vec3> treeMn_, treeMx_, treeCenter_;   // by item, for the build
    std::vector<uint64_t> treeIds_;   // the ids of the items the tree holds, in item order
    std::vector<int> loose_;          // items outside the tree (came since it was built)
    // A crowd's javelins come faster than the tree is remade, and every query
    // would read them all: past a few, the loose items get a little tree of
    // their own, made at the first query after they or their boxes change.
    std::vector<Node> looseNodes_;    // empty: the loose items are read whole
    std::vector<int> looseOrder_;     // the loose items with finite boxes, by leaf
    std::vector<int> looseOdd_;       // the others, read whole
    bool looseDirty_ = true;
    std::vector<int> remap_;          // scratch: old item index to new, -1 when gone
    bool itemsDirty_ = true;
    bool treeDirty_ = true;
    uint64_t structure_ = 0, treeStructure_ = ~uint64_t{0};  // bumps when colliders come or go
    int refits_ = 0;
    uint64_t bodiesGeneration_ = 1;   // what a collider's body cache is valid under (see BodiesChangedUnder)
    uint32_t ignore_[32] = {};
    std::vector<RaycastHit> scratch_;
    // Step scratch, kept to spare the allocations.
    // By layer, made by the step's build on the axis of the last step's sweep.
    std::vector<SweepBox> layerBoxes_[32];
    uint32_t sweepPresent_ = 0;   // the layers with boxes
    int sweepAxis_ = 0, sweepBuiltAxis_ = -1;   // -1: not made
    void ClearSweepBoxes();
    void AddSweepBox(const Item& it, int index, int axis);
    // The step's overlapping pairs of items, older first, packed as
    // (a << pairShift_) | b so that sorting them sorts by (a, b).
    std::vector<uint64_t> pairs_;
    int pairShift_ = 0;
    std::vector<Vec3> pairNormal_, pairPoint_;   // by pair; solid pairs only
    // By item, made with the items, for the pair tests.
    std::vector<Rigidbody*> stepBody_;
    std::vector<uint8_t> stepTrigger_;
    std::vector<uint64_t> itemIds_;
    Vec3 itemsLo_{}, itemsHi_{};   // the least and greatest of the items' minimum corners
    std::vector<int> hits_, pairStart_;
    std::vector<uint64_t> sortKeys_, sortSpare_;
    std::vector<SweepBox> sortScratch_;
    std::vector<float> stripDepths_;
    std::vector<int> stripStart_, stripFill_, stripOf_;
    std::vector<SweepBox> stripBoxes_, oversize_, ordinary_;
    // SweepPair's: each list's strips, and each box's strip as it is cut.
    struct PairStrips {
        std::vector<int> start, fill;
        std::vector<SweepBox> boxes, over;
    } pairStrips_[2];
    std::vector<uint32_t> pairStripOf_;
    std::vector<Contact> nextContacts_, ended_;
    std::vector<PendingEvent> events_;
    std::vector<std::pair<Rigidbody*, int>> bodyItems_;  // items by body, built on the first push of a step
    bool bodyItemsBuilt_ = false;
    bool stepDelivering_ = false;
};

} // namespace engine
