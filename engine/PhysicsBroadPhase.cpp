// The fixed step: bodies moved, pairs found by a sweep over the layers present,
// contacts begun, kept and ended.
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

} // namespace engine
