#include "engine/sdl/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <unordered_set>

#include "engine/Log.h"

namespace engine {

int PngImage::DistinctColors(int limit) const {
    std::unordered_set<uint32_t> seen;
    for (uint32_t p : pixels) {
        seen.insert(p);
        if (static_cast<int>(seen.size()) >= limit) return limit;
    }
    return static_cast<int>(seen.size());
}

std::optional<PngImage> ReadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("cannot read the image '" + path + "': " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        Log::Error("cannot convert the image '" + path + "': " + SDL_GetError());
        return std::nullopt;
    }
    PngImage image;
    image.width = argb->w;
    image.height = argb->h;
    image.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, image.pixels.begin() + static_cast<ptrdiff_t>(y) * argb->w);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

} // namespace engine
