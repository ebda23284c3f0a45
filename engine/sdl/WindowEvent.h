#pragma once
// What a front end hands the game between frames: the window turns SDL events
// into these, the headless runner makes them itself, and InputBridge feeds
// them to the engine the same way for both.
#include <string>

#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

struct WindowEvent {
    enum class Type {
        PointerDown,   // the mouse (or a finger) as the first touch; points are pixels from the top-left
        PointerMove,
        PointerUp,
        BackDown,      // Escape and the phone's back key
        BackUp,
        Close,         // the person closed the window
        FocusGained,
        FocusLost,
        Suspended,     // minimised or sent to the background
        Resumed,
        KeyDown,       // any other key the game knows (`key`)
        KeyUp,
        Text,          // typed text, UTF-8 (`text`)
    };
    WindowEvent(Type type = Type::PointerMove, Vec2 point = {}, KeyCode key = KeyCode::None, std::string text = {})
        : type(type), point(point), key(key), text(std::move(text)) {}

    Type type;
    Vec2 point;
    KeyCode key;
    std::string text;
};

} // namespace engine
