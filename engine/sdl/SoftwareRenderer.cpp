#include "engine/sdl/SoftwareRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/sdl/SpriteImages.h"

namespace engine {

namespace {

uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(FloatToInt(v * 255.0f + 0.5f), 0, 255)); }

Color Scaled(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}


// How many text images the cache keeps before it starts over (the window redraws every frame).
constexpr size_t kTextCacheLimit = 512;

} // namespace

struct SoftwareRenderer::Impl {
    SDL_Surface* surface = nullptr;
    std::string fontPath;
    bool ttf = false;
    bool fontFailed = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    SDL_Rect clip{0, 0, 0, 0};   // where drawing lands; the whole surface unless a mask says otherwise
    std::unordered_map<std::string, SDL_Surface*> texts;

    ~Impl() {
        for (auto& [k, s] : texts) SDL_FreeSurface(s);
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (ttf) TTF_Quit();
        if (surface) SDL_FreeSurface(surface);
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

    void SetClip(const DrawItem* item) {
        clip = {0, 0, surface->w, surface->h};
        if (item && item->clipped) {
            SDL_Rect mask{FloatToInt(std::floor(item->clip.x)), FloatToInt(std::floor(item->clip.y)),
                          FloatToInt(std::ceil(item->clip.width)), FloatToInt(std::ceil(item->clip.height))};
            SDL_Rect both;
            if (!SDL_IntersectRect(&clip, &mask, &both)) both = {0, 0, 0, 0};
            clip = both;
        }
        SDL_SetClipRect(surface, &clip);
    }

    void Blend(int x0, int y0, int x1, int y1, Color c) {
        x0 = std::max(x0, clip.x);
        y0 = std::max(y0, clip.y);
        x1 = std::min(x1, clip.x + clip.w);
        y1 = std::min(y1, clip.y + clip.h);
        if (x0 >= x1 || y0 >= y1 || c.a <= 0) return;
        const uint32_t a = Channel(c.a), r = Channel(c.r), g = Channel(c.g), b = Channel(c.b);
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = x0; x < x1; ++x) {
                uint32_t d = row[x];
                if (a == 255) {
                    row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
                    continue;
                }
                uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
                dr = (r * a + dr * (255 - a) + 127) / 255;
                dg = (g * a + dg * (255 - a) + 127) / 255;
                db = (b * a + db * (255 - a) + 127) / 255;
                row[x] = 0xFF000000u | (dr << 16) | (dg << 8) | db;
            }
        }
    }

    void BlendRect(const Rect& rc, Color c) {
        Blend(FloatToInt(std::floor(rc.x)), FloatToInt(std::floor(rc.y)), FloatToInt(std::ceil(rc.x + rc.width)),
              FloatToInt(std::ceil(rc.y + rc.height)), c);
    }

    void Outline(const Rect& rc, Color c, int thickness) {
        int x0 = FloatToInt(std::floor(rc.x)), y0 = FloatToInt(std::floor(rc.y));
        int x1 = FloatToInt(std::ceil(rc.x + rc.width)), y1 = FloatToInt(std::ceil(rc.y + rc.height));
        if (x1 - x0 <= 2 * thickness || y1 - y0 <= 2 * thickness) return;
        Blend(x0, y0, x1, y0 + thickness, c);
        Blend(x0, y1 - thickness, x1, y1, c);
        Blend(x0, y0 + thickness, x0 + thickness, y1 - thickness, c);
        Blend(x1 - thickness, y0 + thickness, x1, y1 - thickness, c);
    }

    // A text image, wrapped to `wrapWidth` pixels when above 0.
    SDL_Surface* TextImage(const std::string& text, int size, bool bold, int wrapWidth, TextAlign align, Color c) {
        std::string key = std::to_string(size) + (bold ? "b|" : "|") + std::to_string(wrapWidth) + "|" +
                          std::to_string(static_cast<int>(align)) + "|" + std::to_string(Channel(c.r)) + "," +
                          std::to_string(Channel(c.g)) + "," + std::to_string(Channel(c.b)) + "|" + text;
        if (auto it = texts.find(key); it != texts.end()) return it->second;
        TTF_Font* font = Font(size, bold);
        if (!font) return nullptr;
        if (texts.size() >= kTextCacheLimit) {
            for (auto& [k, s] : texts) SDL_FreeSurface(s);
            texts.clear();
        }
        SDL_Color col{Channel(c.r), Channel(c.g), Channel(c.b), 255};
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
#endif
        SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), col, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, text.c_str(), col);
        if (!s) return nullptr;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        texts[key] = s;
        return s;
    }

    void DrawText(const DrawItem& item) {
        Color c = item.color;
        Color markupColor = c;
        std::string text = item.markup ? StripMarkup(item.text, &markupColor) : item.text;
        if (text.empty() || c.a <= 0) return;
        c = {markupColor.r, markupColor.g, markupColor.b, c.a * markupColor.a};
        const Rect& rc = item.rect;
        int size = std::max(6, FloatToInt(item.fontSize + 0.5f));
        int smallest = std::min(size, std::max(6, FloatToInt(item.minFontSize + 0.5f)));
        int wrapWidth = 0;
        if (item.wrap || text.find('\n') != std::string::npos) wrapWidth = std::max(1, FloatToInt(rc.width));
        // Shrink to fit the box, down to a size that stays readable.
        SDL_Surface* img = nullptr;
        for (int tries = 0; tries < 16; ++tries) {
            img = TextImage(text, size, item.bold, wrapWidth, item.align, c);
            if (!img) return;
            bool fits = img->w <= rc.width + 1 && img->h <= rc.height + 1;
            if (fits || size <= smallest) break;
            size = std::max(smallest, size * 88 / 100);
        }
        float x = item.align == TextAlign::Left    ? rc.x
                  : item.align == TextAlign::Right ? rc.x + rc.width - img->w
                                                   : rc.x + (rc.width - img->w) / 2;
        float y = item.valign == TextVAlign::Top      ? rc.y
                  : item.valign == TextVAlign::Bottom ? rc.y + rc.height - img->h
                                                      : rc.y + (rc.height - img->h) / 2;
        SDL_Rect dst{FloatToInt(std::floor(x + 0.5f)), FloatToInt(std::floor(y + 0.5f)), img->w, img->h};
        // A world name tag sits on a dark backing, so it reads over any ground.
        if (item.label)
            Blend(dst.x - 4, dst.y - 1, dst.x + dst.w + 4, dst.y + dst.h + 1, Color{0.05f, 0.05f, 0.07f, 0.7f * c.a});
        SDL_SetSurfaceAlphaMod(img, Channel(c.a));
        SDL_BlitSurface(img, nullptr, surface, &dst);
    }

    // Lit from above: lighter at the top, darker at the bottom.
    void Gradient(const Rect& rc, Color c, float top, float bottom) {
        int y0 = FloatToInt(std::floor(rc.y)), y1 = FloatToInt(std::ceil(rc.y + rc.height));
        int x0 = FloatToInt(std::floor(rc.x)), x1 = FloatToInt(std::ceil(rc.x + rc.width));
        int rows = std::max(1, y1 - y0);
        for (int y = y0; y < y1; ++y) {
            float t = static_cast<float>(y - y0) / static_cast<float>(rows);
            Blend(x0, y, x1, y + 1, Scaled(c, top + (bottom - top) * t));
        }
    }

    // The sprite's own image, when it has one; a filled image shows the part of it its fill leaves.
    bool DrawArt(const DrawItem& item) {
        const bool filled = item.kind == DrawItem::Kind::Panel && item.full.width > 0;
        const Rect& rc = filled ? item.full : item.rect;
        SpriteImages::Placement at;
        at.x = FloatToInt(std::floor(rc.x + 0.5f));
        at.y = FloatToInt(std::floor(rc.y + 0.5f));
        at.w = FloatToInt(std::floor(rc.x + rc.width + 0.5f)) - at.x;
        at.h = FloatToInt(std::floor(rc.y + rc.height + 0.5f)) - at.y;
        at.flipX = item.flipX;
        at.sliced = item.sliced;
        at.keepAspect = item.keepAspect;
        at.r = Channel(item.color.r), at.g = Channel(item.color.g), at.b = Channel(item.color.b), at.a = Channel(item.color.a);
        if (filled) {
            SDL_Rect part{FloatToInt(std::floor(item.rect.x)), FloatToInt(std::floor(item.rect.y)),
                          FloatToInt(std::ceil(item.rect.width)), FloatToInt(std::ceil(item.rect.height))}, both;
            if (!SDL_IntersectRect(&clip, &part, &both)) return true;
            SDL_SetClipRect(surface, &both);
        }
        const bool drawn = SpriteImages::Draw(surface, item.text, at);
        SDL_SetClipRect(surface, &clip);
        return drawn;
    }

    void DrawShape(const DrawItem& item) {
        if (item.art && DrawArt(item)) return;
        const Rect& rc = item.rect;
        Gradient(rc, item.color, 1.25f, 0.75f);
        Outline(rc, Scaled(item.color, 0.45f), rc.width > 12 && rc.height > 12 ? 2 : 1);
    }

    void DrawPanel(const DrawItem& item) {
        if (item.art && DrawArt(item)) return;
        if (item.shaded) Gradient(item.rect, item.color, 1.1f, 0.88f);
        else BlendRect(item.rect, item.color);
        if (item.color.a >= 0.5f) Outline(item.rect, Color{0, 0, 0, 0.3f * item.color.a}, 1);
    }
};

SoftwareRenderer::SoftwareRenderer(int width, int height, std::string fontPath)
    : impl_(std::make_unique<Impl>()), width_(std::max(1, width)), height_(std::max(1, height)) {
    impl_->fontPath = std::move(fontPath);
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) Log::Error(std::string("cannot make the frame surface: ") + SDL_GetError());
    if (TTF_Init() == 0) {
        impl_->ttf = true;
    } else {
        Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
    }
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::IsReady() const { return impl_->surface != nullptr; }

bool SoftwareRenderer::HasFont() const { return impl_->Font(14) != nullptr; }

void* SoftwareRenderer::Surface() const { return impl_->surface; }

void SoftwareRenderer::RenderScene() { Render(BuildDrawList(width_, height_)); }

void SoftwareRenderer::Render(const DrawList& list) {
    if (!impl_->surface) return;
    impl_->SetClip(nullptr);
    impl_->Blend(0, 0, width_, height_, Color{list.background.r, list.background.g, list.background.b, 1});
    for (const DrawItem& item : list.items) {
        impl_->SetClip(&item);
        switch (item.kind) {
        case DrawItem::Kind::Shape: impl_->DrawShape(item); break;
        case DrawItem::Kind::Panel: impl_->DrawPanel(item); break;
        case DrawItem::Kind::Text: impl_->DrawText(item); break;
        }
    }
    impl_->SetClip(nullptr);
    hasFrame_ = true;
}

uint32_t SoftwareRenderer::PixelAt(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

int SoftwareRenderer::DistinctColors(int limit) const {
    std::unordered_set<uint32_t> seen;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            seen.insert(PixelAt(x, y));
            if (static_cast<int>(seen.size()) >= limit) return limit;
        }
    return static_cast<int>(seen.size());
}

bool SoftwareRenderer::SavePng(const std::string& path) const {
    if (!impl_->surface) {
        Log::Error("no frame to write to '" + path + "'");
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(impl_->surface, path.c_str()) != 0) {
        Log::Error("cannot write the screenshot '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
