#pragma once
// Draws a DrawList through an SDL renderer (the window's, accelerated or not,
// or a software renderer over a surface in memory). What stays the same from
// one frame to the next is made into a texture once and kept: texts, and each
// sprite image at the size, tint and mirroring it is drawn with, so a frame is
// mostly plain copies of ready textures.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/DrawList.h"

struct SDL_Renderer;

namespace engine {

class FramePainter {
public:
    FramePainter(SDL_Renderer* renderer, std::string fontPath);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    bool HasFont();

    // Where a text item is written: the box its letters cover (screen pixels, top-left),
    // the size it shrank to, and whether it fits its own box at that size. Nothing for
    // an empty or invisible text, or without a font.
    struct TextBox {
        Rect drawn;
        int fontSize = 0;
        bool fits = false;
    };
    std::optional<TextBox> PlaceText(const DrawItem& item);
    // Makes the images and texts the list draws on a width x height target, drawing
    // nothing, until `budgetMs` of real time is spent (0: no limit). True once
    // everything the list draws is made; the next Paint of it then only copies.
    bool Prepare(const DrawList& list, int width, int height, double budgetMs = 0);
    // Draws the list over the whole target (the background first); the caller presents or flushes.
    void Paint(const DrawList& list, int width, int height);

    size_t CachedTextureBytes() const;   // what the kept textures hold
    void ClearCaches();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
