#pragma once
// Writes frames as PNG, and reads a PNG back into pixels (tests and tools check screenshots with it).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// Writes the surface as PNG, making the file's folder if needed; false (logged) on failure.
bool WritePng(SDL_Surface* surface, const std::string& path);

// Writes a width x height opaque frame as PNG a band of rows at a time: `read` fills
// `rows` rows from `top` down as RGBA bytes (the alpha is left out of the file), so no
// whole frame is held for it. Makes the file's folder if needed; false (logged) on failure.
using ReadRows = std::function<bool(int top, int rows, uint8_t* rgba)>;
bool WriteOpaquePng(const std::string& path, int width, int height, const ReadRows& read);

struct PngImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // 0xAARRGGBB, rows from the top
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    int DistinctColors(int limit = 64) const;
};

// Empty (and logged) when the file is missing or not an image.
std::optional<PngImage> ReadPng(const std::string& path);

} // namespace engine
