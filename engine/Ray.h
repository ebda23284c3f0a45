#pragma once
#include "engine/Math.h"

namespace engine {

// A half-line from `origin` along `direction` (kept normalised). Cameras make
// them from screen points; the physics raycasts take them.
struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};
    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
