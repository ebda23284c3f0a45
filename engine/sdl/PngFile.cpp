/*
 * Writes PNG files by two routes and reads them back into a plain pixel array. An opaque frame
 * goes through libpng in bands of rows pulled from a callback, so memory use depends on the width
 * and not on the height; a whole surface is handed to SDL_image instead. Reading converts whatever
 * the file holds to one 32-bit layout, so colours can be compared as numbers.
 */
#include "engine/sdl/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <unordered_set>

#include "engine/Log.h"

namespace engine {

namespace {

void MakeFolderFor(const std::string& path) {
    // With an error code create_directories does not throw. The code is not looked at: a folder
    // that could not be made shows when the file fails to open.
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

// How many rows each read hands over.
constexpr int kBand = 32;

// libpng reports failures by a long jump back here: no C++ object lives between
// the jump's two ends. Empty on success, else what failed.
const char* WriteRows(FILE* file, int width, int height, const ReadRows& read, uint8_t* band) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return "cannot start the PNG writer";
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot start the PNG writer";
    }
    // Gives zero when first passed and non-zero when libpng jumps back from a failed call below.
    // Both pointers are set before this point and not changed until they are destroyed, so they
    // still hold their values after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "the PNG writer failed";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);   // each pixel's fourth byte is not written
    const size_t stride = static_cast<size_t>(width) * 4u;
    for (int top = 0; top < height; top += kBand) {
        // The last band may be shorter: a height of 70 gives bands of 32, 32 and 6 rows.
        const int rows = std::min(kBand, height - top);
        if (!read(top, rows, band)) {
            png_destroy_write_struct(&png, &info);
            return "the frame's pixels could not be read";
        }
        for (int y = 0; y < rows; ++y) png_write_row(png, band + static_cast<size_t>(y) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

} // namespace

bool WriteOpaquePng(const std::string& path, int width, int height, const ReadRows& read) {
    if (width <= 0 || height <= 0) {
        Log::Error("no frame to write to '" + path + "'");
        return false;
    }
    MakeFolderFor(path);
    // A width of 100 takes 100 * 4 * 32 = 12800 bytes. The vector lives here and not in WriteRows,
    // so a jump in there skips no destructor.
    std::vector<uint8_t> band(static_cast<size_t>(width) * 4u * kBand);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("cannot write the screenshot '" + path + "': " + std::strerror(errno));
        return false;
    }
    const char* failed = WriteRows(file, width, height, read, band.data());
    const bool closed = std::fclose(file) == 0;
    // Closing writes out what is still buffered, so a full disk may show only now. An earlier
    // failure keeps its own message.
    if (!failed && !closed) failed = "the file did not close";
    if (failed) {
        Log::Error("cannot write the screenshot '" + path + "': " + failed);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool WritePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        Log::Error("no frame to write to '" + path + "'");
        return false;
    }
    MakeFolderFor(path);
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("cannot write the screenshot '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

// The whole 32-bit value counts, alpha included. A result equal to the limit means "at least that
// many", as the scan stops there.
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
    // Freed before the check below, so it is released whether or not the conversion worked.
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
        // Rows lie pitch bytes apart, which can be more than width * 4, so each row is copied on
        // its own to leave the padding out.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, image.pixels.begin() + static_cast<ptrdiff_t>(y) * argb->w);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

} // namespace engine
