#pragma once
// Draws frames into a surface in memory (no display needed), through SDL's
// software renderer and the same FramePainter the window uses, and writes
// them as PNG.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/DrawList.h"
#include "engine/sdl/FramePainter.h"

namespace engine {

class SoftwareRenderer {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    SoftwareRenderer(int width, int height, std::string fontPath = kDefaultFont);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    bool IsReady() const;        // the surface exists (the font may still be missing)
    bool HasFont() const;
    // Where the painter writes a text item (layout checks).
    std::optional<FramePainter::TextBox> PlaceText(const DrawItem& item);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws what the running engine shows now.
    void RenderScene();
    void Render(const DrawList& list);
    bool HasFrame() const { return hasFrame_; }

    // 0xAARRGGBB of one pixel (0 outside the surface).
    uint32_t PixelAt(int x, int y) const;
    // How many different colours the frame has (a blank frame has one).
    int DistinctColors(int limit = 64) const;
    // Writes the frame as PNG, making the file's folder if needed; false (logged) on failure.
    bool SavePng(const std::string& path) const;

    // The SDL surface drawn into (an SDL_Surface*).
    void* Surface() const;
    // What the kept texts and sprite images hold.
    size_t CachedTextureBytes() const;
    void ClearCaches();   // texts and sprite textures made again on the next frame

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_, height_;
    bool hasFrame_ = false;
};

} // namespace engine
