/*
 * Draws frames into a surface in memory, with no window, and lets the caller read, count or save
 * the pixels. The constructor stacks a software renderer on the surface and a FramePainter on the
 * renderer. If either of the first two cannot be made, this is logged, IsReady stays false and
 * Render does nothing.
 */
#include "engine/sdl/SoftwareRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/sdl/FramePainter.h"
#include "engine/sdl/PngFile.h"

namespace engine {

struct SoftwareRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FramePainter> painter;

    ~Impl() {
        painter.reset();   // its textures belong to the renderer
        // The renderer draws into the surface, so it goes before the surface does.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

SoftwareRenderer::SoftwareRenderer(int width, int height, std::string fontPath)
    : impl_(std::make_unique<Impl>()), width_(std::max(1, width)), height_(std::max(1, height)) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) Log::Error(std::string("cannot make the frame surface: ") + SDL_GetError());
    if (impl_->surface) {
        impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
        if (!impl_->renderer) Log::Error(std::string("cannot draw into the frame surface: ") + SDL_GetError());
    }
    // Made even when the renderer is null, so the methods that forward to the painter can count on
    // it being there.
    impl_->painter = std::make_unique<FramePainter>(impl_->renderer, std::move(fontPath));
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::IsReady() const { return impl_->surface != nullptr && impl_->renderer != nullptr; }

bool SoftwareRenderer::HasFont() const { return impl_->painter->HasFont(); }

std::optional<FramePainter::TextBox> SoftwareRenderer::PlaceText(const DrawItem& item) {
    return impl_->painter->PlaceText(item);
}

void* SoftwareRenderer::Surface() const { return impl_->surface; }

size_t SoftwareRenderer::CachedTextureBytes() const { return impl_->painter->CachedTextureBytes(); }

void SoftwareRenderer::ClearCaches() { impl_->painter->ClearCaches(); }

void SoftwareRenderer::RenderScene() { Render(BuildDrawList(width_, height_)); }

void SoftwareRenderer::Render(const DrawList& list) {
    if (!IsReady()) return;
    impl_->painter->Paint(list, width_, height_);
    // SDL may hold drawing commands back in a batch; the flush carries them out, so that the
    // surface has the whole frame when it is read.
    SDL_RenderFlush(impl_->renderer);
    hasFrame_ = true;
}

uint32_t SoftwareRenderer::PixelAt(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    // Zero stands for "no such pixel", but it is also the value of a fully transparent black one.
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

int SoftwareRenderer::DistinctColors(int limit) const {
    std::unordered_set<uint32_t> seen;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Without a surface each pixel reads as 0, so the count is 1.
            seen.insert(PixelAt(x, y));
            if (static_cast<int>(seen.size()) >= limit) return limit;
        }
    return static_cast<int>(seen.size());
}

// A null surface is caught in WritePng, which logs it and returns false.
bool SoftwareRenderer::SavePng(const std::string& path) const { return WritePng(impl_->surface, path); }

} // namespace engine
