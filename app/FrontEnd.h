#pragma once
// Where frames are shown and input comes from: a window or nothing (headless).
// The game loop and the script runner talk only to this.
#include <optional>
#include <string>

#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {
class Engine;
}

namespace app {

enum class PointerAction { Down, Move, Up };

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    virtual bool IsHeadless() const = 0;
    // Screen size in pixels.
    virtual engine::Vec2 ScreenSize() const = 0;
    // Called once the engine exists, before its first frame.
    virtual void Attach(engine::Engine& engine) {}

    // Before a frame: hands what came in (window events, script input) to the
    // game. False once the person closed the window.
    virtual bool BeginFrame() = 0;
    // Real time the coming frame covers (headless: exactly 1/30 s).
    virtual float FrameDelta() = 0;
    // After a frame: shows it and keeps the pace (window).
    virtual void EndFrame() = 0;

    // Script input for the coming frame; points are screen pixels from the top-left.
    // The window sends it through its own event queue, like a real mouse.
    virtual void Pointer(PointerAction action, engine::Vec2 point) = 0;
    virtual void BackKey(bool down) = 0;
    // Any other key, and typed text; both go through the same window events as a keyboard.
    virtual void Key(engine::KeyCode key, bool down) {}
    virtual void TypeText(const std::string& text) {}

    // A PNG of the screen as the last frame left it; false (and logged) on failure.
    virtual bool Screenshot(const std::string& path) = 0;

    // The centre of the topmost active object of that name that takes touches,
    // in screen pixels from the top-left.
    virtual std::optional<engine::Vec2> FindTappable(const std::string& name);
    // What is on screen, for a failing script's report.
    virtual std::string DescribeScreen();
};

} // namespace app
