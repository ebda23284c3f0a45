#pragma once
// A UI text. The window front end draws it with its font at `fontSize` canvas
// units, aligned in its rectangle; colour markup stays in the text as written.
#include <string>

#include "engine/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// 0, 0.5 or 1 across and up (UpperLeft is (0, 1)).
Vec2 AnchorFraction(TextAnchor anchor);

class Text : public Graphic {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    std::string font;            // a font asset name; empty for the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool richText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // An estimate for layout (no font is loaded headless): half the font size per
    // character, markup tags not counted, 1.15 x font size per line.
    float preferredWidth() const;
    float preferredHeight() const;
};

} // namespace engine
