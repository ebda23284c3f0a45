// Raycasts and overlap queries over the query tree and the loose colliders' tree.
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

// ---------------------------------------------------------------------------
// Query tree: a bounding-volume hierarchy rebuilt at each sync.

namespace {
// What the build reads of one item: mn and mx grow the node's box, while center only decides the
// split axis and which half the item falls in.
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
    // The index is taken before the push, so a parent comes before its children in `nodes`;
    // RefitTree relies on that. Nodes are reached by index from here on, as the recursive calls
    // may reallocate the vector and leave a reference dangling.
    const int index = static_cast<int>(nodes.size());
    nodes.push_back({});
    // An inverted, empty box: the first Min and Max replace its corners.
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
    // A leaf holds up to four items: 10 split into 5 and 5, then each 5 into 2 and 3. The depth
    // limit also bounds the walks, which keep at most one waiting sibling per level, so their
    // stacks of 64 have room.
    if (count <= 4 || depth > 32) {
        nodes[static_cast<size_t>(index)].first = first;
        nodes[static_cast<size_t>(index)].count = count;
        return index;
    }
    const Vec3 span = cmx - cmn;
    // Ties go to the lower axis: spans of 2, 5 and 5 split along y.
    const int axis = span.x >= span.y && span.x >= span.z ? 0 : (span.y >= span.z ? 1 : 2);
    const int half = count / 2;
    auto begin = order.begin() + first;
    // Equal centres are ordered by item index, so which items land in each half does not depend on
    // how nth_element works inside.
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

// Reads the packed arrays by item index, so SyncTree must have filled them from the current items_
// first.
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
    // Backwards, because children sit after their parent: by the time a parent is reached, both
    // child boxes are already fresh.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        if (n.left >= 0) {
            n.mn = Min(nodes_[static_cast<size_t>(n.left)].mn, nodes_[static_cast<size_t>(n.right)].mn);
            n.mx = Max(nodes_[static_cast<size_t>(n.left)].mx, nodes_[static_cast<size_t>(n.right)].mx);
            continue;
        }
        // A leaf that RemapTree emptied keeps this inverted box, which adds nothing when its
        // parent takes the Min and Max.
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

// Carries the tree over to a new items_ array by translating old item indices to new ones, matched
// by id. It returns false when too many items would wait in loose_, and does so before touching
// nodes_, order_ or loose_, so SyncTree can then rebuild. The boxes are left stale: RefitTree must
// follow.
bool PhysicsSystem::RemapTree() {
    const size_t n = items_.size(), old = treeIds_.size();
    // Mostly colliders only came, after the rest: the tree's items keep their
    // indices, and the newcomers join the loose ones.
    if (old <= n && loose_.size() + (n - old) <= 16 + n / 32) {
        size_t i = 0;
        while (i < old && treeIds_[i] == items_[i].id) ++i;
        // Every old id is still at its old index, so order_ needs no change. Going from 100 items
        // to 103 only adds 100, 101 and 102 to loose_.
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
    // Both id lists must ascend. Old ids 3, 5, 8 against new ids 3, 8, 9 give remap_ 0, -1, 1 and
    // two matches, which leaves one newcomer.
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
    // The limit grows with the scene: 16 for a handful of items, 36 for 640. loose_ still counts
    // its departed items here, so the rebuild may come a little early.
    if (loose_.size() + came > 16 + n / 32) return false;
    for (Node& node : nodes_) {
        if (node.left >= 0) continue;
        // Survivors are packed to the front of the leaf's own range. The write position never
        // passes the read position, so this is done in place; slots past the new count hold old
        // indices that no leaf covers any more.
        int w = node.first;
        for (int k = node.first; k < node.first + node.count; ++k) {
            const int to = remap_[static_cast<size_t>(order_[static_cast<size_t>(k)])];
            if (to >= 0) order_[static_cast<size_t>(w++)] = to;
        }
        node.count = w - node.first;
    }
    // Old entries are translated before newcomers are added, since newcomers are pushed with new
    // indices and must not go through remap_.
    size_t w = 0;
    for (int k : loose_) {
        const int to = remap_[static_cast<size_t>(k)];
        if (to >= 0) loose_[w++] = to;
    }
    loose_.resize(w);
    if (came > 0) {
        // A second merge finds the ids that the old list lacks. It needs treeIds_ as it was, so
        // the overwrite below has to wait.
        size_t i = 0;
        for (size_t j = 0; j < n; ++j) {
            while (i < old && treeIds_[i] < items_[j].id) ++i;
            if (i == old || treeIds_[i] != items_[j].id) loose_.push_back(static_cast<int>(j));
        }
    }
    // The list covers loose items as well as those in the tree, so a newcomer is not counted as
    // new again at the next remap.
    treeIds_.resize(n);
    for (size_t j = 0; j < n; ++j) treeIds_[j] = items_[j].id;
    treeStructure_ = structure_;
    return true;
}

// Each query calls this before reading any node. The order matters: the tree takes its boxes from
// items_, and the loose tree is built from loose_, which SyncTree may change. With
// autoSyncTransforms on, the items are rebuilt at every call.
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
        // After a full build, up to 30 syncs refit and the next one rebuilds. RefitTree comes
        // after any remap because it looks items up through order_.
        ++refits_;
        RefitTree();
        return;
    }
    refits_ = 0;
    treeStructure_ = structure_;
    nodes_.clear();
    // A full build takes every item into the tree, so nothing is left waiting outside it.
    loose_.clear();
    order_.resize(items_.size());
    treeIds_.resize(items_.size());
    // The build reads these, packed, over and over. A NaN centre sorts last:
    // the split's ordering must stay a strict one.
    treeMn_.resize(items_.size());
    treeMx_.resize(items_.size());
    treeCenter_.resize(items_.size());
    // Only the sort key is replaced; the item's box goes into the tree as it is.
    auto key = [](float v) { return std::isnan(v) ? Physics::kInfinity : v; };
    for (size_t i = 0; i < items_.size(); ++i) {
        order_[i] = static_cast<int>(i);
        treeIds_[i] = items_[i].id;
        treeMn_[i] = items_[i].mn;
        treeMx_[i] = items_[i].mx;
        const Vec3 c = items_[i].box.center;
        treeCenter_[i] = {key(c.x), key(c.y), key(c.z)};
    }
    // The root lands at index 0, where the queries start. With no items nodes_ stays empty, and
    // the queries return at once; loose_ was cleared too, so they skip nothing.
    if (!items_.empty()) BuildNode(0, static_cast<int>(items_.size()), 0);
}

void PhysicsSystem::BuildLooseTree() {
    looseDirty_ = false;
    looseNodes_.clear();
    looseOrder_.clear();
    looseOdd_.clear();
    constexpr size_t kReadWhole = 32;
    // Returning with looseNodes_ empty tells ForEachLoose to read loose_ from end to end.
    // RemapTree lets the list past 32 only from 544 items up, where 16 + 544 / 32 is 33.
    if (loose_.size() <= kReadWhole) return;
    // A box that is not finite is kept out: the tree's boxes could not be
    // trusted to hold it.
    for (int k : loose_) {
        const Item& it = items_[static_cast<size_t>(k)];
        const bool finite = std::isfinite(it.mn.x) && std::isfinite(it.mn.y) && std::isfinite(it.mn.z) &&
                            std::isfinite(it.mx.x) && std::isfinite(it.mx.y) && std::isfinite(it.mx.z);
        (finite ? looseOrder_ : looseOdd_).push_back(k);
    }
    // If every box was odd there is no tree, and ForEachLoose still reaches them through loose_.
    if (looseOrder_.empty()) return;
    // Both corners are finite here, so the centre cannot be NaN and needs no replacement key as in
    // SyncTree.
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


// Calls fn on the loose items that may matter, each at most once. `meets` only prunes nodes, and
// is not asked at all when there is no tree or for the odd boxes, so fn must do the whole test
// itself.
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
    // No node's box covers these, so they are offered to fn on every walk.
    for (int k : looseOdd_) fn(k);
}

// The mask has one bit per layer: layer 3 passes with mask 8. The cast makes the shift unsigned,
// so a mask of -1 accepts every layer from 0 to 31.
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
    // For a box item the box is the shape, so the distance and axis found by RayBox stand.
    if (!capsule) return true;
    Vec3 normal;
    if (!static_cast<const CapsuleCollider*>(c)->IntersectRay(box.center, r.o, r.d, maxDist, t, normal)) return false;
    axis = kCapsuleAxis;
    return true;
}

// Turns the winning t and axis into a hit. The axis says where the normal comes from: the capsule,
// the reversed ray, or a box face.
RaycastHit MakeHit(Collider* c, const Bounds& box, const RayQuery& r, float t, int axis) {
    RaycastHit h;
    h.collider = c;
    h.distance = t;
    h.point = r.o + r.d * t;
    if (axis == kCapsuleAxis) {
        float at;
        // The normal was not kept during the search, so the capsule is intersected once more, up
        // to the known distance. The reversed ray is the value left if that call writes no normal.
        h.normal = -r.d;
        static_cast<const CapsuleCollider*>(c)->IntersectRay(box.center, r.o, r.d, t, at, h.normal);
    } else if (axis < 0) {
        // The ray entered through no face: it began inside the box or exactly on its surface,
        // since Slab records an axis only for an entry beyond 0.
        h.normal = -r.d;
    } else {
        Vec3 n{};
        // The face looks back along the ray: moving towards +x and entering on axis 0 gives (-1,
        // 0, 0).
        AxisRef(n, axis) = Axis(r.d, axis) > 0 ? -1.0f : 1.0f;
        h.normal = n;
    }
    return h;
}
} // namespace

// `hit` may be null when only the yes or no matters, and it is left untouched on a miss.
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
    // Loose items lie outside the root's box, so missing the root ends the search only when there
    // are none.
    if (RayBox(r, nodes_[0].mn, nodes_[0].mx, best, t, axis)) stack[sp++] = {0, t};
    else if (loose_.empty()) return false;
    while (sp > 0) {
        Entry e = stack[--sp];
        // Nodes were pushed under an older, longer best. One at exactly the best distance is still
        // opened, as it may hold an older collider that wins the tie.
        if (e.t > best) continue;
        const Node& n = nodes_[static_cast<size_t>(e.node)];
        if (n.left >= 0) {
            const Node& L = nodes_[static_cast<size_t>(n.left)];
            const Node& R = nodes_[static_cast<size_t>(n.right)];
            float tl = 0, tr = 0;
            bool hl = RayBox(r, L.mn, L.mx, best, tl, axis);
            bool hr = RayBox(r, R.mn, R.mx, best, tr, axis);
            if (hl && hr) {
                // The nearer child is pushed last and so popped first. With entries at 2 and 5, a
                // hit at 3 on the left makes the right one drop out when popped.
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
            // The box entry is only a lower bound for a capsule: t moves on to its surface, or the
            // item is dropped if the ray passes through a corner of the box alone.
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
    // `ray` must point to a RayQuery. The three references arrive holding the tree's answer and
    // change only for a better hit.
    const RayQuery& r = *static_cast<const RayQuery*>(ray);
    float t;
    int axis;
    // `best` is captured by reference, so each hit found tightens the pruning of the nodes still
    // to come.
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
    // Cleared before the early returns, so a query that finds nothing leaves no earlier hits
    // behind.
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
        // The limit stays at the full distance, since every hit is wanted and a near one must not
        // prune a far one.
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
    // The walk yields hits in tree order, which changes with each rebuild; sorting by distance,
    // then by instance id, gives an order that does not.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// Without sphereCenter this is a plain box query. With it, `box` must enclose the sphere, because
// nodes and items are first discarded by the box.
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
        // The comparisons are strict, so a node that only touches the query box is still opened.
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
            // Compares squares and so needs no root. With radius 2, an item whose nearest point is
            // 1.5 away on two axes has 4.5 against 4 and is left out, though it meets the
            // enclosing box.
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

} // namespace engine
