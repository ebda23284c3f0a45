#pragma once
// Clips what lies below it to its own rectangle, for drawing and for touches
// (a scroll view's viewport).
#include "engine/Component.h"

namespace engine {

class RectMask2D : public Component {};

} // namespace engine
