#pragma once
// Drives a headless game's UI the way a finger would: tap an object by name or a
// point, drag, press back, read a text. A thin layer over engine::UIQuery and
// engine::Input (the script runner uses the same two).
#include <optional>
#include <string>

#include "engine/Math.h"
#include "tests/support/HeadlessGame.h"

namespace test {

class UiDriver {
public:
    // Installs the event system in the game's engine.
    explicit UiDriver(HeadlessGame& game);

    // A touch begun and ended on the centre of the topmost active object `name`
    // that takes touches; steps the two frames it takes. Fails the test (and
    // returns false) when there is none.
    bool Tap(const std::string& name);
    // A touch begun and ended at a screen point (bottom-left origin); two frames.
    void TapAt(engine::Vec2 point);
    // Pressed at `from`, moved to `to` over `seconds`, released; steps every frame of it.
    void Drag(engine::Vec2 from, engine::Vec2 to, float seconds);
    // The back key down and up; steps the two frames. The key is down in the first.
    void PressBack();

    // The text of the object `name`; fails the test when there is none.
    std::string Text(const std::string& name);
    // Where a tap on `name` would land, if anywhere.
    std::optional<engine::Vec2> Where(const std::string& name);
    // What is on screen (for failure messages).
    std::string Screen();

    int pointerId = 0;

private:
    HeadlessGame& game_;
};

} // namespace test
