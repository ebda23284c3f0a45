#pragma once
// Reads a PNG back into pixels (tests and tools check screenshots with it).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PngImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // 0xAARRGGBB, rows from the top
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    int DistinctColors(int limit = 64) const;
};

// Empty (and logged) when the file is missing or not an image.
std::optional<PngImage> ReadPng(const std::string& path);

} // namespace engine
