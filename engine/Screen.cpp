/*
 * Holds the display's size and dpi in process-wide variables that start at the defaults, with
 * setters that keep them positive.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;
float screenDpi = 96.0f;
} // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int w, int h) {
    screenWidth = std::max(1, w);
    screenHeight = std::max(1, h);
}
float Screen::dpi() { return screenDpi; }
void Screen::SetDpi(float d) {
    // Zero, a negative number or NaN leaves the old dpi in place.
    if (d > 0) screenDpi = d;
}
void Screen::Reset() {
    screenWidth = kDefaultWidth;
    screenHeight = kDefaultHeight;
    screenDpi = 96.0f;
}

} // namespace engine
