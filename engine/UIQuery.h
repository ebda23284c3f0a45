#pragma once
// Finding things on screen by name, for the test driver and the script runner.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

class UIQuery {
public:
    struct Tappable {
        GameObject* object = nullptr;
        Vec2 point{};        // screen pixels, bottom-left origin
        int order = 0;       // draw order of its topmost touch target
    };

    // The centre of the topmost active object called `name` that takes touches:
    // it, or something below it, is an image or text touches can stop at. The
    // centre is that of the part of its rectangle on screen and inside its clip.
    // Without such a UI object, an active visible sprite of that name seen by the
    // main camera. Whether something else covers the point is not asked: a tap
    // there reaches whatever is on top, as a finger would.
    static std::optional<Tappable> FindTappableObject(const std::string& name);
    static std::optional<Vec2> FindTappable(const std::string& name);

    // The text of the first active object called `name` with a Text on it (or,
    // failing that, below it).
    static std::optional<std::string> ReadText(const std::string& name);

    // Lines describing the screen, top first: every visible text with its object's
    // name, and every object that takes touches with its centre in top-left
    // pixels (as scripts write points).
    static std::vector<std::string> DescribeScreen();
};

} // namespace engine
