#pragma once
// A UI picture: a named sprite tinted by its colour, or a plain coloured
// rectangle without a sprite. Filled images show `fillAmount` of themselves.
#include <string>

#include "engine/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
    // radial ones 0 bottom, 1 right (or left for 90), 2 top, 3 left.

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount = 1.0f;     // 0..1; drawn clamped
};

} // namespace engine
