/*
 * Places a rectangle by anchors, given as fractions of the parent rectangle, plus an offset and a
 * size delta, and keeps this in step with the Transform's local position. Sizes are worked out
 * from the parents on request, while positions are reconciled lazily in Sync. Since other code may
 * write the Transform directly, the last synced position is remembered to tell such a move from a
 * changed layout.
 */
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
} // namespace

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(const std::string& name, Transform* parent, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

// Without a parent rectangle both size and minimum are zero, so the anchors have no effect and
// sizeDelta alone gives the size.
Vec2 RectTransform::ParentSize(Vec2* parentMin) const {
    RectTransform* p = parentRect();
    if (!p) {
        if (parentMin) *parentMin = {};
        return {};
    }
    Rect r = p->rect();
    if (parentMin) *parentMin = {r.x, r.y};
    return {r.width, r.height};
}

// The point, in the parent's local space, that anchored_ is measured from. With a parent 200 wide
// and centred on its pivot, anchors 0.25 and 0.75 and pivot 0, lo is -50, hi is 50 and the
// reference is -50.
Vec2 RectTransform::AnchorReference() const {
    Vec2 pmin;
    Vec2 psize = ParentSize(&pmin);
    Vec2 lo = pmin + Mul(psize, anchorMin);
    Vec2 hi = pmin + Mul(psize, anchorMax);
    return lo + Mul(hi - lo, pivot);
}

void RectTransform::Sync() const {
    if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace) {
        c->DriveRootRect();
        lastLocal_ = transform()->localPosition.xy();
        synced_ = true;
        return;
    }
    // Ancestors settle first, because GetWorldCorners syncs them only through this call and its
    // points depend on their positions.
    if (RectTransform* p = parentRect()) p->Sync();
    auto* self = const_cast<RectTransform*>(this);
    Vec2 ref = AnchorReference();
    Vec3& local = self->transform()->localPosition;
    // The Transform was moved since the last sync (a tween, SetPosition), or placed
    // before the first one (a fresh Transform sits at 0, 0): follow it.
    bool moved = synced_ ? local.xy() != lastLocal_ : local.xy() != Vec2{};
    // With the reference at 10, a local x moved to 35 becomes an offset of 25; if a parent resize
    // then shifts the reference to 20, the other branch puts local x at 45.
    if (moved) {
        self->anchored_ = local.xy() - ref;
    } else {
        local.x = ref.x + anchored_.x;
        local.y = ref.y + anchored_.y;
    }
    lastLocal_ = local.xy();
    synced_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Sync();
    anchored_ = p;
    Vec2 ref = AnchorReference();
    transform()->localPosition.x = ref.x + p.x;
    transform()->localPosition.y = ref.y + p.y;
    // Recorded so that the next Sync does not take this write for an outside move.
    lastLocal_ = transform()->localPosition.xy();
}

Rect RectTransform::rect() const {
    if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
        c->DriveRootRect();
    Vec2 psize = ParentSize(nullptr);
    // The anchor span adds to sizeDelta: a parent 200 wide with anchors 0 and 1 and a delta of -20
    // gives 180.
    Vec2 size = Mul(anchorMax - anchorMin, psize) + sizeDelta;
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Sync();
    Rect r = rect();
    const Transform* t = transform();
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::ScreenRect() const {
    Vec3 corners[4];
    GetWorldCorners(corners);
    Canvas* root = rootCanvas();
    if (root && root->renderMode == RenderMode::WorldSpace) {
        Camera* cam = root->eventCamera();
        if (!cam) return {};
        for (Vec3& c : corners) {
            c = cam->WorldToScreenPoint(c);
            if (c.z < 0) return {};   // behind the camera
        }
    }
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 psize = ParentSize(nullptr);
    if (axis == Axis::Horizontal) sizeDelta.x = size - psize.x * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - psize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    // An outside move must be folded into anchored_ against the old anchors, before they change
    // the reference; the other axis keeps that offset.
    Sync();
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    Vec2 pos = anchored_;
    if (axis == 0) {
        anchorMin.x = anchorMax.x = a;
        sizeDelta.x = size;
        // For the right edge, inset 10, size 50 and pivot 0.5 give -35, so the right side ends at
        // -35 + 25 = -10.
        pos.x = end ? -inset - size * (1.0f - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = a;
        sizeDelta.y = size;
        pos.y = end ? -inset - size * (1.0f - pivot.y) : inset + size * pivot.y;
    }
    SetAnchoredPosition(pos);
}

// A zero offset fills the parent at any pivot, since the reference then sits at that same fraction
// of the parent.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

} // namespace engine
