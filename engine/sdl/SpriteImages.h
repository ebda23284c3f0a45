#pragma once
// The game's own vector art: one SVG file per sprite name under the art folder
// ("Sprites/Map/City_Home" is ART/Sprites/Map/City_Home.svg), rasterised once
// per size and kept. Whatever draws sprites (the software renderer today, a
// texture layer later) asks here for a surface and blits or wraps it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class SpriteImages {
public:
    // The art folder; ORVANTHE_ART_DIR until set.
    static const std::string& ArtDir();
    static void SetArtDir(const std::string& dir);

    // The file a sprite name is drawn from (it may not exist).
    static std::string PathFor(const std::string& name);
    // True when the name has an image. Cheap after the first ask.
    static bool Has(const std::string& name);
    // Has(), and a name without an image is logged (once) as missing.
    static bool Wanted(const std::string& name);

    // The image rasterised to fit width x height pixels (aspect kept, so one
    // side may be shorter), as 32-bit ARGB with alpha. The cache owns it: use
    // it before the next call. Null when the name has no image or the file
    // does not read; the name is logged once.
    static SDL_Surface* Get(const std::string& name, int width, int height, bool flipX = false);

    // Draws the image into `target` over `rect` (stretched to it), tinted by
    // r, g, b, a (0..255), inside the target's clip rectangle. Sliced: the corners keep their size
    // and the edges stretch (frames). False when the name has no image.
    struct Placement {
        int x = 0, y = 0, w = 0, h = 0;
        bool flipX = false;
        bool sliced = false;
        bool keepAspect = false;
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    static bool Draw(SDL_Surface* target, const std::string& name, const Placement& at);

    // The size a request is rasterised at: small steps, so a sprite that
    // grows by a pixel a frame does not rasterise every frame.
    static int Bucket(int pixels);

    // The image's average colour where it is drawn (alpha: how much of its box it
    // covers), for measuring a text against the picture under it. False when it has none.
    static bool MeanColor(const std::string& name, float out[4]);

    static size_t CachedBytes();
    static std::vector<std::string> MissingLogged();   // names logged as missing, in order
    static void Clear();                                // frees every surface and forgets the misses
    static void FreeImages();                           // frees every surface, keeps what it knows of the names
};

} // namespace engine
