/*
 * Turns sprite names into 32-bit surfaces and blits them. Get does the central work: Lookup says
 * whether the file exists, the SVG text is read once, Bucket rounds the size, and the surface
 * comes from the cache, or from Rasterise or Mirrored. Draw and MeanColor both work on what Get
 * returns. One process-wide Cache holds the file facts, the surfaces and the names already logged;
 * it has no lock, so calls must not overlap across threads.
 */
#include "engine/sdl/SpriteImages.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Numbers.h"

#ifndef ORVANTHE_ART_DIR
#define ORVANTHE_ART_DIR "content/art"
#endif

namespace engine {

namespace {

// Past this many bytes of rasterised images the cache starts over: a zooming
// camera must not grow it without end.
constexpr size_t kCacheBudget = 24u * 1024u * 1024u;
// Longest side ever requested from the rasteriser; Draw stretches the result when the target is
// larger.
constexpr int kLargest = 1024;

// What is known of one sprite name. It outlives the surfaces, so an image dropped from the cache
// is rasterised again without reading the disk.
struct Art {
    bool known = false;     // looked for on disk
    bool exists = false;
    bool failed = false;    // the file is there but does not read (logged once)
    std::string svg;        // the file's text, read once
};

struct Cache {
    std::string dir = ORVANTHE_ART_DIR;
    std::unordered_map<std::string, Art> art;
    // Keyed by name, bucketed width and bucketed height, with the height negated for the mirrored
    // image. The map owns the surfaces.
    std::map<std::tuple<std::string, int, int>, SDL_Surface*> surfaces;
    // Sum of pitch times height over `surfaces`; both change together.
    size_t bytes = 0;
    // Keeps the order of logging, while the set below answers quickly whether a name was already
    // logged.
    std::vector<std::string> missing;
    std::unordered_set<std::string> missingSeen;

    void FreeSurfaces() {
        for (auto& [k, s] : surfaces) SDL_FreeSurface(s);
        surfaces.clear();
        bytes = 0;
    }
    ~Cache() { FreeSurfaces(); }
};

Cache& C() {
    static Cache cache;
    return cache;
}

// The reference stays valid while other names are added, because unordered_map does not move its
// elements. A missing file is remembered too, so one added later is not noticed until SetArtDir.
Art& Lookup(const std::string& name) {
    Art& a = C().art[name];
    if (!a.known) {
        a.known = true;
        // With an error code the check reports false instead of throwing, for example on an
        // unreadable folder.
        std::error_code ec;
        a.exists = !name.empty() && std::filesystem::is_regular_file(SpriteImages::PathFor(name), ec);
    }
    return a;
}

void LogMissing(const std::string& name, const std::string& why) {
    Cache& c = C();
    if (!c.missingSeen.insert(name).second) return;
    c.missing.push_back(name);
    Log::Warning("no art for the sprite '" + name + "'" + why + "; drawn as a shape");
}

// Makes a surface the caller must free or hand to the cache. The ARGB8888 conversion matters:
// Mirrored and MeanColor read the pixels directly as 0xAARRGGBB words.
SDL_Surface* Rasterise(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    // The sized loader leaves the stream open, while the call in the other branch closes it
    // through its second argument.
    SDL_RWclose(rw);
#else
    SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, "SVG");
#endif
    if (!raw) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!out) return nullptr;
#if !SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
    // Without sized loading: scale the file's own size to fit.
    const float k = std::min(static_cast<float>(w) / out->w, static_cast<float>(h) / out->h);
    SDL_Surface* fit = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, FloatToInt(out->w * k)), std::max(1, FloatToInt(out->h * k)),
                                                      32, SDL_PIXELFORMAT_ARGB8888);
    if (fit) {
        // Copies the alpha as it is; blending onto the empty surface would alter the colours of
        // half-transparent pixels.
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(out, nullptr, fit, nullptr);
        SDL_FreeSurface(out);
        out = fit;
    }
#endif
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

// Expects 32-bit pixels. Rows are reached through each surface's own pitch, which may be wider
// than its pixels.
SDL_Surface* Mirrored(SDL_Surface* src) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < src->h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < src->w; ++x) to[x] = from[src->w - 1 - x];
    }
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

// Frames are drawn from one square raster this big, its corners this wide.
constexpr int kSlicedSize = 96;
// In raster pixels, and also the least each drawn corner needs: Draw slices only targets of at
// least 32 by 32.
constexpr int kSlicedBorder = 16;

// The rectangles are taken by value because SDL writes the clipped result back into the target
// one. Empty pieces are skipped: a sliced frame exactly 32 wide has a middle column of width 0.
void Blit(SDL_Surface* src, SDL_Rect from, SDL_Surface* target, SDL_Rect to) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    if (from.w == to.w && from.h == to.h) SDL_BlitSurface(src, &from, target, &to);
    else SDL_BlitScaled(src, &from, target, &to);
}

} // namespace

bool SpriteImages::Draw(SDL_Surface* target, const std::string& name, const Placement& at) {
    if (!target || at.w <= 0 || at.h <= 0) return Has(name);
    const bool sliced = at.sliced && at.w >= 2 * kSlicedBorder && at.h >= 2 * kSlicedBorder;
    SDL_Surface* img = sliced ? Get(name, kSlicedSize, kSlicedSize, at.flipX) : Get(name, at.w, at.h, at.flipX);
    if (!img) return false;
    // The surface is shared through the cache, so tint and alpha are set on every draw; otherwise
    // the last caller's values would remain.
    SDL_SetSurfaceColorMod(img, at.r, at.g, at.b);
    SDL_SetSurfaceAlphaMod(img, at.a);
    if (!sliced) {
        SDL_Rect to{at.x, at.y, at.w, at.h};
        // Fits the image inside the box and centres it. A 104x52 image in a 100x100 box becomes
        // 100x50, moved down by 25.
        if (at.keepAspect) {
            const float k = std::min(static_cast<float>(at.w) / img->w, static_cast<float>(at.h) / img->h);
            to.w = std::max(1, FloatToInt(img->w * k + 0.5f));
            to.h = std::max(1, FloatToInt(img->h * k + 0.5f));
            to.x = at.x + (at.w - to.w) / 2;
            to.y = at.y + (at.h - to.h) / 2;
        }
        Blit(img, SDL_Rect{0, 0, img->w, img->h}, target, to);
        return true;
    }
    // Nine pieces: corners as they are, edges stretched along, the middle both ways.
    const int b = kSlicedBorder * img->w / kSlicedSize;
    const int sx[4] = {0, b, img->w - b, img->w}, sy[4] = {0, b, img->h - b, img->h};
    const int dx[4] = {at.x, at.x + b, at.x + at.w - b, at.x + at.w}, dy[4] = {at.y, at.y + b, at.y + at.h - b, at.y + at.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Blit(img, SDL_Rect{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]}, target,
                 SDL_Rect{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]});
    return true;
}

const std::string& SpriteImages::ArtDir() { return C().dir; }

void SpriteImages::SetArtDir(const std::string& dir) {
    Clear();
    // File facts and SVG texts belong to the old folder. Clear leaves them alone, so they are
    // dropped here.
    C().art.clear();
    C().dir = dir;
}

std::string SpriteImages::PathFor(const std::string& name) { return C().dir + "/" + name + ".svg"; }

bool SpriteImages::Has(const std::string& name) { return Lookup(name).exists; }

bool SpriteImages::Wanted(const std::string& name) {
    if (Has(name)) return true;
    LogMissing(name, "");
    return false;
}

// Rounds up to a step that grows with the size: 5 gives 8, 33 gives 40, 130 gives 160. Zero and
// negative sizes give 4, and anything above 1024 gives 1024.
int SpriteImages::Bucket(int pixels) {
    pixels = std::clamp(pixels, 1, kLargest);
    const int step = pixels <= 32 ? 4 : pixels <= 128 ? 8 : pixels <= 512 ? 32 : 64;
    return (pixels + step - 1) / step * step;
}

// Results are remembered per name, failures included. An alpha of -1 marks a name without an
// image, whereas a fully transparent image has alpha 0 and still returns true.
bool SpriteImages::MeanColor(const std::string& name, float out[4]) {
    static std::unordered_map<std::string, std::array<float, 4>> means;
    if (auto it = means.find(name); it != means.end()) {
        std::copy(it->second.begin(), it->second.end(), out);
        return it->second[3] >= 0;
    }
    std::array<float, 4> mean{0, 0, 0, -1};
    // A small raster is enough for an average, and is not kept.
    if (SDL_Surface* s = Has(name) ? Get(name, 16, 16) : nullptr) {
        double r = 0, g = 0, b = 0, a = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const uint32_t p = row[x];
                const double pa = ((p >> 24) & 0xFF) / 255.0;
                // Colours are weighted by alpha, so clear pixels do not darken the mean. Half
                // opaque red and half clear gives red 1 with alpha 0.5.
                r += pa * ((p >> 16) & 0xFF) / 255.0;
                g += pa * ((p >> 8) & 0xFF) / 255.0;
                b += pa * (p & 0xFF) / 255.0;
                a += pa;
            }
        }
        const double n = static_cast<double>(s->w) * s->h;
        if (a > 0) mean = {static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a), static_cast<float>(a / n)};
        else mean = {0, 0, 0, 0};
    }
    means[name] = mean;
    std::copy(mean.begin(), mean.end(), out);
    return mean[3] >= 0;
}

SDL_Surface* SpriteImages::Get(const std::string& name, int width, int height, bool flipX) {
    Art& a = Lookup(name);
    if (!a.exists) {
        LogMissing(name, "");
        return nullptr;
    }
    if (a.failed) return nullptr;
    if (a.svg.empty()) {
        std::ifstream in(PathFor(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        a.svg = text.str();
        if (a.svg.empty()) {
            a.failed = true;
            LogMissing(name, " (its file does not read)");
            return nullptr;
        }
    }
    const int w = Bucket(width), h = Bucket(height);
    Cache& c = C();
    auto key = std::make_tuple(name, w, flipX ? -h : h);
    if (auto it = c.surfaces.find(key); it != c.surfaces.end()) return it->second;
    SDL_Surface* s = nullptr;
    if (flipX) {
        // The plain image is cached under its own key first. This call may empty the cache, but
        // the mirrored copy has its own pixels.
        SDL_Surface* plain = Get(name, width, height, false);
        if (plain) s = Mirrored(plain);
    } else {
        s = Rasterise(a.svg, w, h);
    }
    if (!s) {
        // Does not mark the art as failed: if the plain image was at fault, the inner call has
        // already done so.
        if (flipX) return nullptr;
        a.failed = true;
        LogMissing(name, std::string(" (its file does not rasterise: ") + IMG_GetError() + ")");
        return nullptr;
    }
    const size_t size = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    // Checked before the new surface goes in, so that one survives. Six 1024x1024 images of 4 MiB
    // fill the budget exactly; a seventh empties it first.
    if (c.bytes + size > kCacheBudget) c.FreeSurfaces();
    c.surfaces[key] = s;
    c.bytes += size;
    return s;
}

size_t SpriteImages::CachedBytes() { return C().bytes; }

std::vector<std::string> SpriteImages::MissingLogged() { return C().missing; }

void SpriteImages::FreeImages() { C().FreeSurfaces(); }

void SpriteImages::Clear() {
    Cache& c = C();
    c.FreeSurfaces();
    c.missing.clear();
    c.missingSeen.clear();
}

} // namespace engine
