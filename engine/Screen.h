#pragma once
// The size of the display in pixels. Screen points are pixels from the
// bottom-left corner with y going up; front ends whose windows count from the
// top-left (SDL, screenshots, scripts) convert with FromTopLeft/ToTopLeft.
#include "engine/Math.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);

    static Vec2 FromTopLeft(Vec2 topLeftPoint) { return {topLeftPoint.x, static_cast<float>(height()) - topLeftPoint.y}; }
    static Vec2 ToTopLeft(Vec2 screenPoint) { return {screenPoint.x, static_cast<float>(height()) - screenPoint.y}; }
    static Rect ToTopLeft(Rect r) { return {r.x, static_cast<float>(height()) - (r.y + r.height), r.width, r.height}; }

    static void Reset();   // back to 1280 x 720 (tests)
};

} // namespace engine
