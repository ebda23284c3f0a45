/*
 * Maps anchors to fractions and estimates a text's size from character counts alone, without font
 * metrics.
 */
#include "engine/Text.h"

#include <algorithm>

namespace engine {

// Relies on the enum listing rows from the top, three to a row: MiddleRight is 5, so x is 1 and y
// is 0.5.
Vec2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    float x = static_cast<float>(i % 3) * 0.5f;
    float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

namespace {
// Visible characters per line (UTF-8 continuation bytes and <tags> not counted).
std::vector<int> LineLengths(const std::string& s, bool rich) {
    std::vector<int> lines{0};
    bool inTag = false;
    for (unsigned char c : s) {
        if (c == '\n') {
            lines.push_back(0);
            continue;
        }
        if (rich && c == '<') inTag = true;
        // The opening bracket sets inTag before this count and the closing one clears it after, so
        // neither is counted. An unclosed bracket hides the rest.
        if (!inTag && (c & 0xC0) != 0x80) ++lines.back();
        if (rich && c == '>') inTag = false;
    }
    return lines;
}
} // namespace

float Text::preferredWidth() const {
    auto lines = LineLengths(text, richText);
    int longest = *std::max_element(lines.begin(), lines.end());
    return static_cast<float>(longest) * static_cast<float>(fontSize) * 0.5f;
}

float Text::preferredHeight() const {
    if (text.empty()) return 0.0f;
    auto lines = LineLengths(text, richText);
    return static_cast<float>(lines.size()) * static_cast<float>(fontSize) * 1.15f * lineSpacing;
}

} // namespace engine
