#pragma once
// Feeds window events to the running engine: the pointer as the first touch,
// the back key, focus and suspension. The window and the headless runner both
// go through here, so a script taps the same way in both.
#include <vector>

#include "engine/sdl/WindowEvent.h"

namespace engine {

class InputBridge {
public:
    // Points come in pixels from the top-left and go to Input from the bottom-left.
    // Applies the events of one frame, before that frame's Step. Returns false
    // when one of them asks to close.
    bool Apply(const std::vector<WindowEvent>& events);

private:
    bool pointerDown_ = false;
    bool backDown_ = false;
    Vec2 pointer_{};
};

} // namespace engine
