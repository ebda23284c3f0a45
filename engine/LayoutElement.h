#pragma once
// Layout wishes of one child: left out of its group's layout, or a preferred
// size (negative: none; the child's own size is used).
#include "engine/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

} // namespace engine
