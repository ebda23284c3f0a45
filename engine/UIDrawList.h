#pragma once
// What a frame shows, for the window front end: a read-only list in draw order
// (bottom first). World sprites come first (seen through the main camera), then
// the canvases in their order. Rectangles are screen pixels from the bottom-left
// corner (Screen::ToTopLeft turns them for a window); colours are final (tint and
// canvas-group alpha applied). Nothing here changes the game, except that
// layout groups are brought up to date before the list is made.
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"

namespace engine {

class GameObject;

struct DrawItem {
    enum class Kind { Sprite, Image, Text };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    std::string name;              // the object's name (drawn where no art exists)
    Rect rect{};                   // screen pixels, bottom-left origin
    bool clipped = false;          // draw only inside `clip`
    Rect clip{};
    Color color{};
    float rotation = 0;            // degrees, counter-clockwise, about the centre
    int order = 0;                 // position in the list
    int sortingOrder = 0;          // the sprite's or canvas's sorting order
    bool raycastTarget = false;

    // Sprite and Image.
    std::string sprite;
    bool flipX = false, flipY = false;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Text.
    std::string text;
    std::string font;
    float fontSize = 14;           // pixels (canvas units x scale factor)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool bestFit = false;
};

class DrawList {
public:
    static std::vector<DrawItem> Collect();
};

} // namespace engine
