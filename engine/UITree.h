#pragma once
// Walks every canvas in draw order and lists what it draws: each active and
// enabled image and text with its screen rectangle, its clip, the alpha of the
// canvas groups above it and whether touches can stop on it. The event system,
// the draw list and the UI queries all read this one walk.
#include <vector>

#include "engine/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct UIElement {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;      // the canvas it sorts with
    int order = 0;                 // draw order, 0 at the bottom
    Rect screenRect{};             // pixels, bottom-left origin
    bool clipped = false;          // a RectMask2D above clips it to `clip`
    Rect clip{};
    float groupAlpha = 1.0f;
    bool raycastTarget = false;    // touches can stop here

    // The point is inside the rectangle and its clip.
    bool Contains(Vec2 p) const { return screenRect.Contains(p) && (!clipped || clip.Contains(p)); }
    // The part that can be seen: the rectangle cut by the clip and the screen.
    Rect VisibleRect() const;
};

class UITree {
public:
    static std::vector<UIElement> Collect();
    // Intersection of two rectangles (empty: zero size).
    static Rect Intersect(Rect a, Rect b);
};

} // namespace engine
