#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle.
//
// It sits beside the object's Transform and keeps it in step: the Transform's
// localPosition (x, y) is the pivot's place in the parent's frame, whose origin
// is the parent's pivot. So Transform::position() of anything under a screen
// canvas is the screen pixel of its pivot, and a tween or SetPosition on the
// Transform moves the rectangle too (anchoredPosition follows it). The Transform's
// scale and rotation apply about the pivot.
//
// A Transform placed before the rectangle is first read (an instance made at a
// position, a world canvas put over a building) keeps its place.
//
// Sizes and positions are in canvas units; the canvas scaler maps them to pixels.
// Add it with RectTransform::Of(go) (gets the one there or adds it).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};   // size minus the anchors' span of the parent

    // The pivot's offset from the anchors' reference point.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // The rectangle in its own frame (origin at the pivot).
    Rect rect() const;
    Vec2 size() const { Rect r = rect(); return {r.width, r.height}; }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // On screen, in pixels from the bottom-left (the bounding box of the corners;
    // world-space canvases go through their camera). Empty when it cannot be seen.
    Rect ScreenRect() const;
    Vec2 ScreenCenter() const { return ScreenRect().center(); }
    bool ContainsScreenPoint(Vec2 p) const { return ScreenRect().Contains(p); }

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent at `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Fills the parent (anchors 0..1, no offset).
    void Stretch();

    RectTransform* parentRect() const;
    // The nearest canvas on this object or above it, and the top one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // The RectTransform on `go`, added if missing.
    static RectTransform* Of(GameObject* go);
    // A new UI object under `parent` with a RectTransform.
    static RectTransform* Create(const std::string& name, Transform* parent, Vec2 size = {100, 100});

    // Brings the Transform and the anchored position in step (done by every read).
    void Sync() const;

private:
    Vec2 ParentSize(Vec2* parentMin) const;
    Vec2 AnchorReference() const;
    Vec2 anchored_{};
    mutable Vec2 lastLocal_{};
    mutable bool synced_ = false;
};

} // namespace engine
