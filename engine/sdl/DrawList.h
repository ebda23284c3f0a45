#pragma once
// What one frame shows, as a flat list of shapes, panels and texts in screen
// pixels from the top-left corner, back to front. Built from the scene without
// SDL, so the window and the off-screen surface draw the same thing.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct DrawItem {
    enum class Kind {
        Shape,   // a sprite without art: a shaded box tinted by its colour
        Panel,   // a UI image: a box in its colour (a filled image: the part shown)
        Text,    // a UI text laid out in its box
        Dot,     // a particle: a soft round dot in its colour filling its box
    };
    Kind kind = Kind::Panel;
    Rect rect{};               // screen pixels, top-left origin
    Color color{};
    std::string text;          // texts; shapes and panels: the sprite's name (not written)
    float fontSize = 14;       // pixels
    float minFontSize = 9;     // texts shrink to fit their box down to this
    bool bold = false;
    bool markup = true;        // texts: colour and style tags are taken out, not shown
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = true;
    bool shaded = false;       // panels: a sprite without art, lit from above
    bool clipped = false;      // drawn only inside `clip` (a mask above it)
    Rect clip{};
    bool label = false;        // texts: a world shape's name tag, on a dark backing
    // Shapes and panels whose sprite has art: the image is drawn in place of the box.
    bool art = false;
    bool flipX = false;        // the image mirrored (a sprite facing the other way)
    bool sliced = false;       // a frame: corners kept, edges stretched
    bool keepAspect = false;
    Rect full{};               // a filled image's whole box (`rect` is the part shown)
    float glow = 0;            // dots: how bright their core is (0 a soft dot)
    float angle = 0;           // art turned about its middle, degrees clockwise on screen
};

struct DrawList {
    Color background{0.16f, 0.18f, 0.22f, 1};
    std::vector<DrawItem> items;
};

// Everything the running engine shows on a screen of that size: the world's
// sprites through the camera the screen shows, their name tags above them
// (only for sprites that carry a label, never over one another), then the UI.
DrawList BuildDrawList(int width, int height);

// Name tags' size in pixels.
inline constexpr float kLabelFontSize = 13.0f;

// Rich-text tags (<color=..>, <b>, <size=..> and their ends) taken out. When a
// colour tag wraps the whole text its colour is returned in `wholeColor`; a
// colour on part of a text is not drawn (the text keeps its own).
std::string StripMarkup(const std::string& text, Color* wholeColor = nullptr);

} // namespace engine
