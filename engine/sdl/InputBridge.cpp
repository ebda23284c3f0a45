/*
 * Turns one frame's window events into calls on Input and on the current engine, in the order they
 * came. Two flags kept from call to call, for the pointer and for the back key, pair presses with
 * releases: a move or a release with no press before it is dropped, and so is a repeated back
 * press. Other keys and text go straight through without such bookkeeping.
 */
#include "engine/sdl/InputBridge.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"

namespace engine {

bool InputBridge::Apply(const std::vector<WindowEvent>& events) {
    // Tested for null at each use: with no engine, focus and suspension events do nothing, while
    // touches, keys and text are still fed.
    Engine* engine = Engine::Current();
    bool open = true;
    using T = WindowEvent::Type;
    for (const WindowEvent& e : events) {
        switch (e.type) {
        case T::PointerDown:
            // A press while one is held (a lost release) ends the old touch first.
            if (pointerDown_) Input::FeedTouch(0, TouchPhase::Ended, Screen::FromTopLeft(pointer_));
            pointerDown_ = true;
            pointer_ = e.point;
            Input::FeedTouch(0, TouchPhase::Began, Screen::FromTopLeft(pointer_));
            break;
        case T::PointerMove:
            if (!pointerDown_) break;
            pointer_ = e.point;
            Input::FeedTouch(0, TouchPhase::Moved, Screen::FromTopLeft(pointer_));
            break;
        case T::PointerUp:
            if (!pointerDown_) break;
            pointerDown_ = false;
            pointer_ = e.point;
            Input::FeedTouch(0, TouchPhase::Ended, Screen::FromTopLeft(pointer_));
            break;
        case T::BackDown:
            if (backDown_) break;
            backDown_ = true;
            Input::FeedKeyDown(Input::kBackKey);
            break;
        case T::BackUp:
            if (!backDown_) break;
            backDown_ = false;
            Input::FeedKeyUp(Input::kBackKey);
            break;
        // The loop goes on after a close, so events behind it in the same batch are still applied.
        case T::Close: open = false; break;
        case T::FocusGained: if (engine) engine->SetFocus(true); break;
        case T::FocusLost:
            // A press the window will not see the end of is called off.
            if (pointerDown_) Input::FeedTouch(0, TouchPhase::Canceled, Screen::FromTopLeft(pointer_));
            if (backDown_) Input::FeedKeyUp(Input::kBackKey);
            // With both flags down, a release that comes in later finds nothing held and is
            // dropped, so Input does not get a second end.
            pointerDown_ = backDown_ = false;
            if (engine) engine->SetFocus(false);
            break;
        case T::KeyDown: Input::FeedKeyDown(e.key); break;
        case T::KeyUp: Input::FeedKeyUp(e.key); break;
        case T::Text: Input::FeedText(e.text); break;
        case T::Suspended: if (engine) engine->SetSuspended(true); break;
        case T::Resumed: if (engine) engine->SetSuspended(false); break;
        }
    }
    return open;
}

} // namespace engine
