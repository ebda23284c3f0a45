#include "engine/sdl/FramePainter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/sdl/SpriteImages.h"

namespace engine {

namespace {

uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(FloatToInt(v * 255.0f + 0.5f), 0, 255)); }

Color Scaled(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// How many text images the cache keeps before it starts over.
constexpr size_t kTextCacheLimit = 512;
// Past this many bytes of sprite textures the cache starts over: a zooming
// camera or a popping window makes a new size every frame, and must not grow
// it without end. A screen draws from about 4 MB, so this holds several.
constexpr size_t kArtBudget = 16u * 1024u * 1024u;
// A text or image no frame has drawn for this many paints is let go (checked
// every kSweepEvery paints): a window closed a while ago keeps no textures.
constexpr uint64_t kIdlePaints = 150;
constexpr uint64_t kSweepEvery = 30;
// Frames are drawn from one square raster this big, its corners this wide.
constexpr int kSlicedSize = 96;
constexpr int kSlicedBorder = 16;

struct Kept {
    SDL_Texture* texture = nullptr;
    int dx = 0, dy = 0, w = 0, h = 0;   // where it lands, from the placement's corner
    size_t bytes = 0;
    bool opaque = false;
    int widestWord = 0;   // texts wrapped to a width: their longest word's, which wrapping would break
    uint64_t used = 0;    // the paint that last asked for it
};

struct ArtKey {
    std::string name;
    int w = 0, h = 0;
    int x = 0, y = 0;   // a cropped image: the placement's corner
    uint32_t rgba = 0;
    int flags = 0;
    bool operator==(const ArtKey& o) const {
        return w == o.w && h == o.h && x == o.x && y == o.y && rgba == o.rgba && flags == o.flags && name == o.name;
    }
};

struct ArtKeyHash {
    size_t operator()(const ArtKey& k) const {
        size_t h = std::hash<std::string>()(k.name);
        for (uint64_t v : {static_cast<uint64_t>(k.w), static_cast<uint64_t>(k.h), static_cast<uint64_t>(k.x),
                           static_cast<uint64_t>(k.y), static_cast<uint64_t>(k.rgba),
                           static_cast<uint64_t>(k.flags)})
            h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

// Copies `from` of src over `to` of dst as they are (no blending), stretched when the sizes differ.
void CopyPart(SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, SDL_Rect to) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    if (from.w == to.w && from.h == to.h) SDL_BlitSurface(src, &from, dst, &to);
    else SDL_BlitScaled(src, &from, dst, &to);
}

// One axis of a stretched copy clipped to [clip, clip + clipLen): which source
// pixels land where, rounded as SDL's own clipped stretch rounds them, so an
// image reaching past the screen's edge samples as it always has.
struct Span {
    int src = 0, srcLen = 0, dst = 0, dstLen = 0;
};

Span ClippedSpan(int srcLen, int dst, int dstLen, int clip, int clipLen) {
    const double scale = static_cast<double>(dstLen) / srcLen;
    double s0 = 0, s1 = srcLen, d0 = dst - clip, d1 = dst - clip + dstLen;
    if (d0 < 0) {
        s0 -= d0 / scale;
        d0 = 0;
    }
    if (d1 > clipLen) {
        s1 -= (d1 - clipLen) / scale;
        d1 = clipLen;
    }
    Span out;
    out.src = static_cast<int>(std::round(s0));
    out.srcLen = std::min(srcLen - out.src, static_cast<int>(std::round(s1 - s0)));
    out.dst = static_cast<int>(std::round(d0)) + clip;
    out.dstLen = static_cast<int>(std::round(d1 - d0));
    return out;
}

// The source pixel each target pixel takes, the middle of its step (nearest pixel).
std::vector<int> Samples(const Span& s) {
    std::vector<int> at(static_cast<size_t>(std::max(0, s.dstLen)));
    if (s.dstLen <= 0 || s.srcLen <= 0) return at;
    const uint64_t step = (static_cast<uint64_t>(s.srcLen) << 16) / static_cast<uint64_t>(s.dstLen);
    uint64_t pos = step / 2;
    for (int& v : at) {
        v = s.src + static_cast<int>(pos >> 16);
        pos += step;
    }
    return at;
}

// Where src stretched over `placed` shows inside `clip`: false when nowhere.
bool StretchSpans(SDL_Surface* src, const SDL_Rect& placed, const SDL_Rect& clip, Span& sx, Span& sy) {
    const bool same = src->w == placed.w && src->h == placed.h;
    if (same) {
        // An unstretched copy is cut to the clip exactly.
        SDL_Rect cut{};
        if (!SDL_IntersectRect(&placed, &clip, &cut)) return false;
        sx = {cut.x - placed.x, cut.w, cut.x, cut.w};
        sy = {cut.y - placed.y, cut.h, cut.y, cut.h};
    } else {
        sx = ClippedSpan(src->w, placed.x, placed.w, clip.x, clip.w);
        sy = ClippedSpan(src->h, placed.y, placed.h, clip.y, clip.h);
    }
    return sx.dstLen > 0 && sy.dstLen > 0 && sx.srcLen > 0 && sy.srcLen > 0;
}

// The stretched part copied as it is into `out` (sx.dstLen x sy.dstLen pixels).
void StretchInto(SDL_Surface* src, const Span& sx, const Span& sy, SDL_Surface* out) {
    const std::vector<int> columns = Samples(sx), rows = Samples(sy);
    for (int y = 0; y < sy.dstLen; ++y) {
        const int from = std::clamp(rows[static_cast<size_t>(y)], 0, src->h - 1);
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + from * src->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < sx.dstLen; ++x) to[x] = in[std::clamp(columns[static_cast<size_t>(x)], 0, src->w - 1)];
    }
}

// The tint multiplied in, as the blit would; true when every pixel is opaque after it.
bool Tint(SDL_Surface* s, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const bool plain = r == 255 && g == 255 && b == 255 && a == 255;
    bool opaque = true;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint32_t p = row[x];
            if (!plain) {
                const uint32_t pa = ((p >> 24) & 0xFF) * a / 255, pr = ((p >> 16) & 0xFF) * r / 255,
                               pg = ((p >> 8) & 0xFF) * g / 255, pb = (p & 0xFF) * b / 255;
                p = (pa << 24) | (pr << 16) | (pg << 8) | pb;
                row[x] = p;
            }
            opaque = opaque && (p >> 24) == 0xFF;
        }
    }
    return opaque;
}

} // namespace

struct FramePainter::Impl {
    SDL_Renderer* r = nullptr;
    std::string fontPath;
    bool ttf = false;
    bool fontFailed = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::unordered_map<std::string, Kept> texts;
    std::unordered_map<ArtKey, Kept, ArtKeyHash> art;
    std::unordered_map<std::string, std::pair<ArtKey, Kept>> croppedArt;
    SDL_Texture* dots[2] = {nullptr, nullptr};   // a soft white dot; one with a bright core
    size_t artBytes = 0, textBytes = 0;
    uint64_t paints = 0;
    SDL_Rect screen{0, 0, 0, 0};
    SDL_Rect clip{0, 0, 0, 0};   // where drawing lands; the whole target unless a mask says otherwise

    ~Impl() {
        FreeTexts();
        FreeArt();
        for (SDL_Texture*& d : dots)
            if (d) SDL_DestroyTexture(d);
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (ttf) TTF_Quit();
    }

    void FreeTexts() {
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
        texts.clear();
        textBytes = 0;
    }
    // Lets go of what no paint since `before` asked for.
    void DropIdle(uint64_t before) {
        auto sweep = [before](auto& kept, auto keptOf, size_t* bytes) {
            for (auto it = kept.begin(); it != kept.end();) {
                Kept& k = keptOf(*it);
                if (k.used >= before) {
                    ++it;
                    continue;
                }
                SDL_DestroyTexture(k.texture);
                if (bytes) *bytes -= k.bytes;
                it = kept.erase(it);
            }
        };
        sweep(texts, [](auto& entry) -> Kept& { return entry.second; }, &textBytes);
        sweep(art, [](auto& entry) -> Kept& { return entry.second; }, &artBytes);
        sweep(croppedArt, [](auto& entry) -> Kept& { return entry.second.second; }, nullptr);
    }
    void FreeArt() {
        for (auto& [k, t] : art) SDL_DestroyTexture(t.texture);
        art.clear();
        for (auto& [k, t] : croppedArt) SDL_DestroyTexture(t.second.texture);
        croppedArt.clear();
        artBytes = 0;
    }

    TTF_Font* Font(int size, bool bold = false) {
        if (!ttf || fontFailed) return nullptr;
        size = std::clamp(size, 6, 200);
        if (auto it = fonts.find({size, bold}); it != fonts.end()) return it->second;
        TTF_Font* f = nullptr;
        if (bold) {
            // The bold face beside the regular one, or the regular one emboldened.
            std::string boldPath = fontPath;
            if (auto dot = boldPath.rfind(".ttf"); dot != std::string::npos) boldPath.insert(dot, "-Bold");
            f = TTF_OpenFont(boldPath.c_str(), size);
            if (!f) {
                f = TTF_OpenFont(fontPath.c_str(), size);
                if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
            }
        } else {
            f = TTF_OpenFont(fontPath.c_str(), size);
        }
        if (!f) {
            fontFailed = true;
            Log::Error("cannot open the font '" + fontPath + "': " + TTF_GetError() + "; texts are not drawn");
            return nullptr;
        }
        fonts[{size, bold}] = f;
        return f;
    }

    void UseClip(const SDL_Rect& rc) {
        if (rc.x == clip.x && rc.y == clip.y && rc.w == clip.w && rc.h == clip.h) return;
        clip = rc;
        SDL_RenderSetClipRect(r, &clip);
    }

    // False when the item's mask leaves nothing to draw.
    bool SetClip(const DrawItem& item) {
        SDL_Rect want = screen;
        if (item.clipped) {
            SDL_Rect mask{FloatToInt(std::floor(item.clip.x)), FloatToInt(std::floor(item.clip.y)),
                          FloatToInt(std::ceil(item.clip.width)), FloatToInt(std::ceil(item.clip.height))};
            if (!SDL_IntersectRect(&screen, &mask, &want)) return false;
        }
        UseClip(want);
        return true;
    }

    void Fill(int x0, int y0, int x1, int y1, Color c) {
        if (x0 >= x1 || y0 >= y1 || c.a <= 0) return;
        const uint8_t a = Channel(c.a);
        if (a == 0) return;
        SDL_SetRenderDrawBlendMode(r, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), a);
        SDL_Rect rc{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRect(r, &rc);
    }

    void FillRect(const Rect& rc, Color c) {
        Fill(FloatToInt(std::floor(rc.x)), FloatToInt(std::floor(rc.y)), FloatToInt(std::ceil(rc.x + rc.width)),
             FloatToInt(std::ceil(rc.y + rc.height)), c);
    }

    void Outline(const Rect& rc, Color c, int thickness) {
        int x0 = FloatToInt(std::floor(rc.x)), y0 = FloatToInt(std::floor(rc.y));
        int x1 = FloatToInt(std::ceil(rc.x + rc.width)), y1 = FloatToInt(std::ceil(rc.y + rc.height));
        if (x1 - x0 <= 2 * thickness || y1 - y0 <= 2 * thickness) return;
        Fill(x0, y0, x1, y0 + thickness, c);
        Fill(x0, y1 - thickness, x1, y1, c);
        Fill(x0, y0 + thickness, x0 + thickness, y1 - thickness, c);
        Fill(x1 - thickness, y0 + thickness, x1, y1 - thickness, c);
    }

    // Lit from above: lighter at the top, darker at the bottom. Rows of one colour go as one fill.
    void Gradient(const Rect& rc, Color c, float top, float bottom) {
        int y0 = FloatToInt(std::floor(rc.y)), y1 = FloatToInt(std::ceil(rc.y + rc.height));
        int x0 = FloatToInt(std::floor(rc.x)), x1 = FloatToInt(std::ceil(rc.x + rc.width));
        y0 = std::max(y0, clip.y);
        const int rows = std::max(1, FloatToInt(std::ceil(rc.y + rc.height)) - FloatToInt(std::floor(rc.y)));
        const int first = FloatToInt(std::floor(rc.y));
        const int last = std::min(y1, clip.y + clip.h);
        auto colorAt = [&](int y) {
            float t = static_cast<float>(y - first) / static_cast<float>(rows);
            return Scaled(c, top + (bottom - top) * t);
        };
        auto same = [](Color a, Color b) {
            return Channel(a.r) == Channel(b.r) && Channel(a.g) == Channel(b.g) && Channel(a.b) == Channel(b.b);
        };
        for (int y = y0; y < last;) {
            Color rowColor = colorAt(y);
            int end = y + 1;
            while (end < last && same(colorAt(end), rowColor)) ++end;
            Fill(x0, y, x1, end, rowColor);
            y = end;
        }
    }

    // A text image, wrapped to `wrapWidth` pixels when above 0.
    const Kept* TextImage(const std::string& text, int size, bool bold, int wrapWidth, TextAlign align, Color c) {
        std::string key = std::to_string(size) + (bold ? "b|" : "|") + std::to_string(wrapWidth) + "|" +
                          std::to_string(static_cast<int>(align)) + "|" + std::to_string(Channel(c.r)) + "," +
                          std::to_string(Channel(c.g)) + "," + std::to_string(Channel(c.b)) + "|" + text;
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.used = paints;
            return &it->second;
        }
        TTF_Font* font = Font(size, bold);
        if (!font) return nullptr;
        if (texts.size() >= kTextCacheLimit) FreeTexts();
        SDL_Color col{Channel(c.r), Channel(c.g), Channel(c.b), 255};
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
#endif
        SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), col, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, text.c_str(), col);
        if (!s) return nullptr;
        Kept k;
        k.texture = SDL_CreateTextureFromSurface(r, s);
        k.w = s->w;
        k.h = s->h;
        k.bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4u;
        SDL_FreeSurface(s);
        if (!k.texture) return nullptr;
        SDL_SetTextureBlendMode(k.texture, SDL_BLENDMODE_BLEND);
        textBytes += k.bytes;
        if (wrapWidth > 0) {
            for (size_t start = 0; start < text.size();) {
                size_t end = text.find_first_of(" \n", start);
                if (end == std::string::npos) end = text.size();
                int w = 0, h = 0;
                if (end > start && TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0)
                    k.widestWord = std::max(k.widestWord, w);
                start = end + 1;
            }
        }
        k.used = paints;
        return &(texts[key] = k);
    }

    struct PlacedText {
        const Kept* img = nullptr;
        SDL_Rect dst{};
        SDL_Rect ink{};   // the part the letters cover
        Color color{};
        int size = 0;
        bool fits = false;
    };

    // Where a text lands: shrunk to fit its box, down to a size that stays readable.
    std::optional<PlacedText> PlaceText(const DrawItem& item) {
        Color c = item.color;
        Color markupColor = c;
        std::string text = item.markup ? StripMarkup(item.text, &markupColor) : item.text;
        if (text.empty() || c.a <= 0) return std::nullopt;
        c = {markupColor.r, markupColor.g, markupColor.b, c.a * markupColor.a};
        const Rect& rc = item.rect;
        int size = std::max(6, FloatToInt(item.fontSize + 0.5f));
        int smallest = std::min(size, std::max(6, FloatToInt(item.minFontSize + 0.5f)));
        int wrapWidth = 0;
        if (item.wrap || text.find('\n') != std::string::npos) wrapWidth = std::max(1, FloatToInt(rc.width));
        PlacedText placed;
        placed.color = c;
        for (int tries = 0; tries < 16; ++tries) {
            placed.img = TextImage(text, size, item.bold, wrapWidth, item.align, c);
            if (!placed.img) return std::nullopt;
            // A word wider than the box would be broken in two: that does not fit either.
            placed.fits = placed.img->w <= rc.width + 1 && placed.img->h <= rc.height + 1 &&
                          placed.img->widestWord <= rc.width + 1;
            if (placed.fits || size <= smallest) break;
            size = std::max(smallest, size * 88 / 100);
        }
        const Kept* img = placed.img;
        placed.size = size;
        float x = item.align == TextAlign::Left    ? rc.x
                  : item.align == TextAlign::Right ? rc.x + rc.width - img->w
                                                   : rc.x + (rc.width - img->w) / 2;
        float y = item.valign == TextVAlign::Top      ? rc.y
                  : item.valign == TextVAlign::Bottom ? rc.y + rc.height - img->h
                                                      : rc.y + (rc.height - img->h) / 2;
        placed.dst = {FloatToInt(std::floor(x + 0.5f)), FloatToInt(std::floor(y + 0.5f)), img->w, img->h};
        // A wrapped image is as wide as its box; the letters of a single line cover less.
        placed.ink = placed.dst;
        int lineW = 0, lineH = 0;
        if (wrapWidth > 0 && text.find('\n') == std::string::npos && TTF_SizeUTF8(Font(size, item.bold), text.c_str(), &lineW, &lineH) == 0 &&
            lineW < img->w) {
            placed.ink.w = lineW;
            if (item.align == TextAlign::Center) placed.ink.x += (img->w - lineW) / 2;
            else if (item.align == TextAlign::Right) placed.ink.x += img->w - lineW;
        }
        return placed;
    }

    void DrawText(const DrawItem& item) {
        auto placed = PlaceText(item);
        if (!placed) return;
        const SDL_Rect& dst = placed->dst;
        const Color& c = placed->color;
        // A world name tag sits on a dark backing, so it reads over any ground.
        if (item.label)
            Fill(dst.x - 4, dst.y - 1, dst.x + dst.w + 4, dst.y + dst.h + 1, Color{0.05f, 0.05f, 0.07f, 0.7f * c.a});
        SDL_SetTextureAlphaMod(placed->img->texture, Channel(c.a));
        SDL_RenderCopy(r, placed->img->texture, nullptr, &dst);
    }

    // The sprite's image made once at the size, tint and mirroring asked for,
    // only its part on screen when it reaches past the edges; null when it has none.
    // `crop`: a picture reaching off screen may be kept as its visible part (not for a turned one).
    const Kept* ArtImage(const std::string& name, const SpriteImages::Placement& at, bool crop = true) {
        const uint32_t rgba = (static_cast<uint32_t>(at.r) << 24) | (static_cast<uint32_t>(at.g) << 16) |
                              (static_cast<uint32_t>(at.b) << 8) | at.a;
        const int flags = (at.flipX ? 1 : 0) | (at.sliced ? 2 : 0) | (at.keepAspect ? 4 : 0);
        ArtKey key{name, at.w, at.h, 0, 0, rgba, flags};
        if (auto it = art.find(key); it != art.end()) {
            it->second.used = paints;
            return &it->second;
        }
        // A picture bigger than the screen (the ground) is kept as its visible part.
        const bool sliced = at.sliced && at.w >= 2 * kSlicedBorder && at.h >= 2 * kSlicedBorder;
        SDL_Rect placed{at.x, at.y, at.w, at.h}, seen{};
        const bool cropped = crop && !sliced && !at.keepAspect && SDL_IntersectRect(&placed, &screen, &seen) &&
                             (seen.w != at.w || seen.h != at.h);
        if (cropped) {
            key.x = at.x;
            key.y = at.y;
            auto c = croppedArt.find(name);
            if (c != croppedArt.end() && c->second.first == key) {
                c->second.second.used = paints;
                return &c->second.second;
            }
        }
        SDL_Surface* img = sliced ? SpriteImages::Get(name, kSlicedSize, kSlicedSize, at.flipX)
                                  : SpriteImages::Get(name, at.w, at.h, at.flipX);
        if (!img) return nullptr;
        Kept k;
        k.w = at.w;
        k.h = at.h;
        if (!sliced && at.keepAspect) {
            const float f = std::min(static_cast<float>(at.w) / img->w, static_cast<float>(at.h) / img->h);
            k.w = std::max(1, FloatToInt(img->w * f + 0.5f));
            k.h = std::max(1, FloatToInt(img->h * f + 0.5f));
            k.dx = (at.w - k.w) / 2;
            k.dy = (at.h - k.h) / 2;
        }
        SDL_Surface* out = nullptr;
        bool opaque = false;
        if (!sliced) {
            // Stretched straight into the texture's pixels: no second copy of a big picture, even for a moment.
            const SDL_Rect whole{at.x + k.dx, at.y + k.dy, k.w, k.h};
            Span sx, sy;
            if (!StretchSpans(img, whole, cropped ? screen : whole, sx, sy)) return nullptr;
            k.dx = sx.dst - at.x;
            k.dy = sy.dst - at.y;
            k.w = sx.dstLen;
            k.h = sy.dstLen;
            k.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, k.w, k.h);
            void* pixels = nullptr;
            int pitch = 0;
            if (!k.texture) return nullptr;
            if (SDL_LockTexture(k.texture, nullptr, &pixels, &pitch) != 0) {
                SDL_DestroyTexture(k.texture);
                return nullptr;
            }
            SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, k.w, k.h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
            if (view) {
                StretchInto(img, sx, sy, view);
                opaque = Tint(view, at.r, at.g, at.b, at.a);
                SDL_FreeSurface(view);
            }
            SDL_UnlockTexture(k.texture);
            if (!view) {
                SDL_DestroyTexture(k.texture);
                return nullptr;
            }
        } else if ((out = SDL_CreateRGBSurfaceWithFormat(0, k.w, k.h, 32, SDL_PIXELFORMAT_ARGB8888))) {
            // Nine pieces: corners as they are, edges stretched along, the middle both ways.
            SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_NONE);
            SDL_SetSurfaceColorMod(img, 255, 255, 255);
            SDL_SetSurfaceAlphaMod(img, 255);
            const int b = kSlicedBorder * img->w / kSlicedSize;
            const int sx[4] = {0, b, img->w - b, img->w}, sy[4] = {0, b, img->h - b, img->h};
            const int dx[4] = {0, b, at.w - b, at.w}, dy[4] = {0, b, at.h - b, at.h};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    CopyPart(img, SDL_Rect{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]}, out,
                             SDL_Rect{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]});
            SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
            opaque = Tint(out, at.r, at.g, at.b, at.a);
            k.texture = SDL_CreateTextureFromSurface(r, out);
            SDL_FreeSurface(out);
            if (!k.texture) return nullptr;
        } else {
            return nullptr;
        }
        k.bytes = static_cast<size_t>(k.w) * static_cast<size_t>(k.h) * 4u;
        k.used = paints;
        // An opaque image is copied as it is: the cheapest draw there is.
        SDL_SetTextureBlendMode(k.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        k.opaque = opaque;
        if (cropped) {
            // One visible part per picture: a moving camera replaces it instead of filling the cache.
            auto& slot = croppedArt[name];
            if (slot.second.texture) SDL_DestroyTexture(slot.second.texture);
            slot = {std::move(key), k};
            return &slot.second;
        }
        if (artBytes + k.bytes > kArtBudget) FreeArt();
        artBytes += k.bytes;
        return &(art[std::move(key)] = k);
    }

    static bool Filled(const DrawItem& item) { return item.kind == DrawItem::Kind::Panel && item.full.width > 0; }

    static SpriteImages::Placement PlacementOf(const DrawItem& item) {
        const Rect& rc = Filled(item) ? item.full : item.rect;
        SpriteImages::Placement at;
        at.x = FloatToInt(std::floor(rc.x + 0.5f));
        at.y = FloatToInt(std::floor(rc.y + 0.5f));
        at.w = FloatToInt(std::floor(rc.x + rc.width + 0.5f)) - at.x;
        at.h = FloatToInt(std::floor(rc.y + rc.height + 0.5f)) - at.y;
        at.flipX = item.flipX;
        at.sliced = item.sliced;
        at.keepAspect = item.keepAspect;
        at.r = Channel(item.color.r), at.g = Channel(item.color.g), at.b = Channel(item.color.b), at.a = Channel(item.color.a);
        return at;
    }

    // True when the item is an opaque picture over the whole target: nothing under it shows.
    bool CoversScreen(const DrawItem& item) {
        if (item.kind == DrawItem::Kind::Text || !item.art || item.clipped || Filled(item)) return false;
        const SpriteImages::Placement at = PlacementOf(item);
        if (at.w <= 0 || at.h <= 0 || InPieces(item, at) || !SpriteImages::Has(item.text)) return false;
        const Kept* img = ArtImage(item.text, at);
        return img && img->opaque && at.x + img->dx <= 0 && at.y + img->dy <= 0 &&
               at.x + img->dx + img->w >= screen.w && at.y + img->dy + img->h >= screen.h;
    }

    // A frame drawn upright in nine pieces from one small texture, whatever its size.
    static bool InPieces(const DrawItem& item, const SpriteImages::Placement& at) {
        return item.angle == 0 && at.sliced && at.w >= 2 * kSlicedBorder && at.h >= 2 * kSlicedBorder;
    }

    // A frame's raster as a texture in its tint: one for every size it is drawn at.
    const Kept* PiecesImage(const std::string& name, const SpriteImages::Placement& at) {
        const uint32_t rgba = (static_cast<uint32_t>(at.r) << 24) | (static_cast<uint32_t>(at.g) << 16) |
                              (static_cast<uint32_t>(at.b) << 8) | at.a;
        ArtKey key{name, -1, -1, 0, 0, rgba, (at.flipX ? 1 : 0) | 8};
        if (auto it = art.find(key); it != art.end()) {
            it->second.used = paints;
            return &it->second;
        }
        SDL_Surface* img = SpriteImages::Get(name, kSlicedSize, kSlicedSize, at.flipX);
        if (!img) return nullptr;
        SDL_Surface* tinted = SDL_ConvertSurface(img, img->format, 0);
        if (!tinted) return nullptr;
        Kept k;
        k.w = tinted->w;
        k.h = tinted->h;
        k.opaque = Tint(tinted, at.r, at.g, at.b, at.a);
        k.texture = SDL_CreateTextureFromSurface(r, tinted);
        SDL_FreeSurface(tinted);
        if (!k.texture) return nullptr;
        SDL_SetTextureBlendMode(k.texture, k.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        k.bytes = static_cast<size_t>(k.w) * static_cast<size_t>(k.h) * 4u;
        k.used = paints;
        if (artBytes + k.bytes > kArtBudget) FreeArt();
        artBytes += k.bytes;
        return &(art[std::move(key)] = k);
    }

    // Nine pieces: corners as they are, edges stretched along, the middle both ways.
    void DrawPieces(const Kept& img, const SpriteImages::Placement& at) {
        const int b = kSlicedBorder * img.w / kSlicedSize;
        const int sx[4] = {0, b, img.w - b, img.w}, sy[4] = {0, b, img.h - b, img.h};
        const int dx[4] = {at.x, at.x + b, at.x + at.w - b, at.x + at.w}, dy[4] = {at.y, at.y + b, at.y + at.h - b, at.y + at.h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const SDL_Rect from{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                const SDL_Rect to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) SDL_RenderCopy(r, img.texture, &from, &to);
            }
    }

    // The kept image an art item draws (a turned one is never cropped).
    const Kept* ImageOf(const DrawItem& item, const SpriteImages::Placement& at) {
        if (InPieces(item, at)) return PiecesImage(item.text, at);
        return item.angle != 0 ? ArtImage(item.text, at, false) : ArtImage(item.text, at);
    }

    // Makes what the item will draw (its image or its text), drawing nothing.
    void PrepareItem(const DrawItem& item) {
        if (item.kind == DrawItem::Kind::Text) {
            PlaceText(item);
            return;
        }
        if (item.kind == DrawItem::Kind::Dot || !item.art) return;
        const SpriteImages::Placement at = PlacementOf(item);
        SDL_Rect placed{at.x, at.y, at.w, at.h}, onScreen{};
        if (at.w <= 0 || at.h <= 0 || !SDL_IntersectRect(&placed, &screen, &onScreen) || !SpriteImages::Has(item.text)) return;
        ImageOf(item, at);
    }

    // The sprite's own image, when it has one; a filled image shows the part of it its fill leaves.
    bool DrawArt(const DrawItem& item) {
        const bool filled = Filled(item);
        const SpriteImages::Placement at = PlacementOf(item);
        SDL_Rect placed{at.x, at.y, at.w, at.h}, onScreen{};
        if (at.w <= 0 || at.h <= 0 || !SDL_IntersectRect(&placed, &screen, &onScreen)) return SpriteImages::Has(item.text);
        const SDL_Rect whole = clip;
        // A turned picture reaches out of its upright box: only a fill cuts it (turned ones are never filled).
        if (filled && item.angle == 0) {
            SDL_Rect part{FloatToInt(std::floor(item.rect.x)), FloatToInt(std::floor(item.rect.y)),
                          FloatToInt(std::ceil(item.rect.width)), FloatToInt(std::ceil(item.rect.height))}, both;
            if (!SDL_IntersectRect(&whole, &part, &both)) return true;
            UseClip(both);
        }
        const Kept* img = ImageOf(item, at);
        if (img && InPieces(item, at)) {
            DrawPieces(*img, at);
        } else if (img) {
            SDL_Rect dst{at.x + img->dx, at.y + img->dy, img->w, img->h};
            if (item.angle != 0) SDL_RenderCopyEx(r, img->texture, nullptr, &dst, item.angle, nullptr, SDL_FLIP_NONE);
            else SDL_RenderCopy(r, img->texture, nullptr, &dst);
        }
        UseClip(whole);
        return img != nullptr;
    }

    void DrawShape(const DrawItem& item) {
        if (item.art && DrawArt(item)) return;
        const Rect& rc = item.rect;
        Gradient(rc, item.color, 1.25f, 0.75f);
        Outline(rc, Scaled(item.color, 0.45f), rc.width > 12 && rc.height > 12 ? 2 : 1);
    }

    // The dot every particle is drawn with, made once: white, its alpha falling
    // off from the middle, tinted and stretched per particle.
    SDL_Texture* DotTexture(bool core) {
        SDL_Texture*& t = dots[core ? 1 : 0];
        if (t) return t;
        constexpr int kSize = 32;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        for (int y = 0; y < kSize; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kSize; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
                if (core) a = std::clamp(a * a + std::max(0.0f, 0.5f - d) * 1.5f, 0.0f, 1.0f);
                const uint32_t av = Channel(a);
                row[x] = (av << 24) | 0x00FFFFFFu;
            }
        }
        t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }

    void DrawDot(const DrawItem& item) {
        SDL_Texture* t = DotTexture(item.glow > 0.5f);
        if (!t) {
            FillRect(item.rect, item.color);
            return;
        }
        SDL_SetTextureColorMod(t, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b));
        SDL_SetTextureAlphaMod(t, Channel(item.color.a));
        const SDL_Rect dst{FloatToInt(std::floor(item.rect.x + 0.5f)), FloatToInt(std::floor(item.rect.y + 0.5f)),
                           std::max(2, FloatToInt(item.rect.width + 0.5f)), std::max(2, FloatToInt(item.rect.height + 0.5f))};
        SDL_RenderCopy(r, t, nullptr, &dst);
    }

    void DrawPanel(const DrawItem& item) {
        if (item.art && DrawArt(item)) return;
        if (item.shaded) Gradient(item.rect, item.color, 1.1f, 0.88f);
        else FillRect(item.rect, item.color);
        if (item.color.a >= 0.5f) Outline(item.rect, Color{0, 0, 0, 0.3f * item.color.a}, 1);
    }
};

FramePainter::FramePainter(SDL_Renderer* renderer, std::string fontPath) : impl_(std::make_unique<Impl>()) {
    impl_->r = renderer;
    impl_->fontPath = std::move(fontPath);
    if (TTF_Init() == 0) impl_->ttf = true;
    else Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
}

FramePainter::~FramePainter() = default;

bool FramePainter::HasFont() { return impl_->Font(14) != nullptr; }

std::optional<FramePainter::TextBox> FramePainter::PlaceText(const DrawItem& item) {
    if (item.kind != DrawItem::Kind::Text) return std::nullopt;
    auto placed = impl_->PlaceText(item);
    if (!placed) return std::nullopt;
    const SDL_Rect& d = placed->ink;
    return TextBox{Rect{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w), static_cast<float>(d.h)},
                   placed->size, placed->fits};
}

size_t FramePainter::CachedTextureBytes() const {
    size_t bytes = impl_->artBytes + impl_->textBytes;
    for (const auto& [name, kept] : impl_->croppedArt) bytes += kept.second.bytes;
    return bytes;
}

void FramePainter::ClearCaches() {
    impl_->FreeTexts();
    for (SDL_Texture*& d : impl_->dots)
        if (d) {
            SDL_DestroyTexture(d);
            d = nullptr;
        }
    impl_->FreeArt();
}

bool FramePainter::Prepare(const DrawList& list, int width, int height, double budgetMs) {
    Impl& p = *impl_;
    if (!p.r) return true;
    p.screen = {0, 0, width, height};
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    for (const DrawItem& item : list.items) {
        if (budgetMs > 0 && static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerMs >= budgetMs) return false;
        p.PrepareItem(item);
    }
    return true;
}

void FramePainter::Paint(const DrawList& list, int width, int height) {
    Impl& p = *impl_;
    if (!p.r) return;
    p.screen = {0, 0, width, height};
    p.clip = p.screen;
    SDL_RenderSetClipRect(p.r, nullptr);
    SDL_SetRenderDrawBlendMode(p.r, SDL_BLENDMODE_NONE);
    // A picture over the whole screen first (the ground) leaves no background to clear.
    if (list.items.empty() || !p.CoversScreen(list.items.front())) {
        SDL_SetRenderDrawColor(p.r, Channel(list.background.r), Channel(list.background.g), Channel(list.background.b), 255);
        SDL_RenderClear(p.r);
    }
    SDL_RenderSetClipRect(p.r, &p.clip);
    for (const DrawItem& item : list.items) {
        if (!p.SetClip(item)) continue;
        switch (item.kind) {
        case DrawItem::Kind::Shape: p.DrawShape(item); break;
        case DrawItem::Kind::Panel: p.DrawPanel(item); break;
        case DrawItem::Kind::Text: p.DrawText(item); break;
        case DrawItem::Kind::Dot: p.DrawDot(item); break;
        }
    }
    SDL_RenderSetClipRect(p.r, nullptr);
    if (++p.paints % kSweepEvery == 0 && p.paints > kIdlePaints) p.DropIdle(p.paints - kIdlePaints);
}

} // namespace engine
