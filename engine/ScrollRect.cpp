/*
 * Turns drags and leftover speed into shifts of the content. The drag handlers follow the pointer
 * and keep a smoothed velocity, and once the drag ends LateUpdate carries the content on while
 * that velocity decays. Both go through MoveContent, which clamps the shift and announces the new
 * normalised position. SetNormalizedPosition places the content directly, without the clamp.
 */
#include "engine/ScrollRect.h"

#include <cmath>

#include "engine/Engine.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    if (viewport) return viewport.get();
    return RectTransform::Of(gameObject());
}

Vec2 ScrollRect::ClampOffset(Vec2 d) const {
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (movementType == MovementType::Unrestricted || !content) return d;
    Rect c = content->ScreenRect();
    Rect v = View()->ScreenRect();
    auto axis = [](float cMin, float cSize, float vMin, float vSize, float off) {
        // Content larger than the view: its edges stay outside the view's.
        // Smaller: it stays inside.
        float lo, hi;   // allowed offset range
        // Content from 0 to 300 in a view from 0 to 100 may shift by -200 to 0; content from 0 to
        // 50 may shift by 0 to 50.
        if (cSize >= vSize) {
            lo = (vMin + vSize) - (cMin + cSize);
            hi = vMin - cMin;
        } else {
            lo = vMin - cMin;
            hi = (vMin + vSize) - (cMin + cSize);
        }
        if (lo > hi) std::swap(lo, hi);
        return Mathf::Clamp(off, lo, hi);
    };
    d.x = axis(c.x, c.width, v.x, v.width, d.x);
    d.y = axis(c.y, c.height, v.y, v.height, d.y);
    return d;
}

bool ScrollRect::MoveContent(Vec2 screenOffset) {
    if (!content) return false;
    Vec2 d = ClampOffset(screenOffset);
    if (d.x == 0 && d.y == 0) return false;
    Transform* t = content->transform();
    Vec3 p = t->position();
    t->SetPosition({p.x + d.x, p.y + d.y, p.z});
    content->Sync();
    onValueChanged.Invoke(normalizedPosition());
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    // From the press, so the content stays under the finger past the drag threshold.
    lastPointer_ = e.pressPosition;
    velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    // A drag that arrives without its begin starts here, measured from the press.
    if (!dragging_) OnBeginDrag(e);
    Vec2 d = e.position - lastPointer_;
    lastPointer_ = e.position;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    MoveContent(d);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        Vec2 v = d / dt;
        // Blends towards the latest speed to even out jitter: a 0.02 s frame takes a fifth of the
        // new value, and a frame of 0.1 s or more takes all of it.
        velocity_ = Vec2::Lerp(velocity_, v, Mathf::Clamp01(dt * 10.0f));
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !inertia || !content) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0 || (velocity_.x == 0 && velocity_.y == 0)) return;
    // Raising the rate to the elapsed time makes the decay independent of frame rate: at 0.135, a
    // speed of 100 falls to 13.5 after one second however the frames divide it.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    if (velocity_.Magnitude() < 1.0f) velocity_ = {};
    Vec2 want = velocity_ * dt;
    Vec2 got = ClampOffset(want);
    // A shortened shift means the content met its limit, so that axis stops while the other may
    // glide on.
    if (got.x != want.x) velocity_.x = 0;
    if (got.y != want.y) velocity_.y = 0;
    MoveContent(got);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

Vec2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    Rect c = content->ScreenRect();
    Rect v = View()->ScreenRect();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        float range = cSize - vSize;
        // With content and view of nearly equal size there is no range to divide by, so the answer
        // is simply one end or the other.
        if (std::fabs(range) < 1e-4f) return vMin > cMin ? 1.0f : 0.0f;
        return (vMin - cMin) / range;
    };
    return {axis(c.x, c.width, v.x, v.width), axis(c.y, c.height, v.y, v.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Rect c = content->ScreenRect();
    Rect v = View()->ScreenRect();
    Vec2 now = normalizedPosition();
    Vec2 d{0, 0};
    float rx = c.width - v.width, ry = c.height - v.height;
    // The content moves against the value: with 300 of content in a view of 100, going from 0 to
    // 0.5 shifts it by -100.
    d.x = -(p.x - now.x) * rx;
    d.y = -(p.y - now.y) * ry;
    Transform* t = content->transform();
    Vec3 pos = t->position();
    t->SetPosition({pos.x + d.x, pos.y + d.y, pos.z});
    content->Sync();
    onValueChanged.Invoke(normalizedPosition());
}

} // namespace engine
