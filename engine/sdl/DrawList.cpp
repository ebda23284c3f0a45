#include "engine/sdl/DrawList.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/UITree.h"
#include "engine/SpriteRenderer.h"

namespace engine {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseColor(std::string v, Color& out) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1);
    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.pop_back();
    if (!v.empty() && v[0] == '#') {
        std::string h = v.substr(1);
        if (h.size() != 6 && h.size() != 8) return false;
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < h.size() / 2; ++i) {
            int hi = Hex(h[2 * i]), lo = Hex(h[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    static const struct { const char* name; Color c; } named[] = {
        {"red", {1, 0, 0, 1}},       {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},      {"magenta", {1, 0, 1, 1}},
    };
    for (auto& n : named)
        if (v == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

bool IsRichTag(const std::string& tag) {
    std::string t = tag;
    if (!t.empty() && t[0] == '/') t = t.substr(1);
    auto eq = t.find('=');
    std::string name = t.substr(0, eq);
    return name == "color" || name == "b" || name == "i" || name == "size" || name == "material" || name == "quad";
}

// Where a world box lands on screen (top-left pixels) through the camera, or
// through a view ten units high centred on the origin when there is none.
Rect WorldRectToScreen(const Camera* camera, Vec3 centre, Vec2 size, int width, int height) {
    if (!camera) {
        float ppu = static_cast<float>(height) / 10.0f;
        float w = size.x * ppu, h = size.y * ppu;
        return {width / 2.0f + centre.x * ppu - w / 2, height / 2.0f - centre.y * ppu - h / 2, w, h};
    }
    Vec3 a = camera->WorldToScreenPoint(centre - Vec3{size.x / 2, size.y / 2, 0});
    Vec3 b = camera->WorldToScreenPoint(centre + Vec3{size.x / 2, size.y / 2, 0});
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Screen points count from the bottom; the draw list from the top.
    return {x0, static_cast<float>(height) - y1, x1 - x0, y1 - y0};
}

void AddWorld(DrawList& list, const Camera* camera, int width, int height) {
    // No art exists: every sprite is a shaded box in its colour with its name on it.
    for (SpriteRenderer* sr : SpriteRenderer::DrawOrder()) {
        if (!sr->isVisible()) continue;
        Vec3 corners[4];
        sr->GetWorldCorners(corners);
        float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
        for (const Vec3& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        DrawItem item;
        item.kind = DrawItem::Kind::Shape;
        item.rect = WorldRectToScreen(camera, {(x0 + x1) / 2, (y0 + y1) / 2, sr->center().z}, {x1 - x0, y1 - y0}, width,
                                      height);
        item.color = sr->color;
        item.text = sr->sprite.empty() ? sr->gameObject()->name : sr->sprite;
        list.items.push_back(item);
    }
}

// The part of a filled image that shows (top-left coordinates). Radial fills
// (timers) show as a bar rising from the bottom.
Rect FilledPart(const Image& image, Rect r) {
    float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        if (image.fillOrigin == 1) r.x += r.width * (1 - f);
        r.width *= f;
        return r;
    }
    bool fromTop = image.fillMethod == Image::FillMethod::Vertical && image.fillOrigin == 1;
    if (!fromTop) r.y += r.height * (1 - f);
    r.height *= f;
    return r;
}

TextAlign HorizontalOf(TextAnchor a) {
    float h = AnchorFraction(a).x;
    return h < 0.25f ? TextAlign::Left : h > 0.75f ? TextAlign::Right : TextAlign::Center;
}

TextVAlign VerticalOf(TextAnchor a) {
    float v = AnchorFraction(a).y;
    return v > 0.75f ? TextVAlign::Top : v < 0.25f ? TextVAlign::Bottom : TextVAlign::Middle;
}

// Images and texts in the order the event system sees them: bottom first.
void AddUI(DrawList& list) {
    // Layout groups and fitters placed as they would be before drawing.
    LayoutRebuilder::RebuildAll();
    for (const UIElement& e : UITree::Collect()) {
        Color c = e.graphic->drawColor();
        c.a *= e.groupAlpha;
        if (c.a <= 0.002f) continue;
        DrawItem item;
        item.color = c;
        Rect screen = Screen::ToTopLeft(e.screenRect);
        item.clipped = e.clipped;
        if (e.clipped) item.clip = Screen::ToTopLeft(e.clip);
        if (auto* image = dynamic_cast<Image*>(e.graphic)) {
            item.kind = DrawItem::Kind::Panel;
            item.rect = image->type == Image::Type::Filled ? FilledPart(*image, screen) : screen;
            item.shaded = !image->sprite.empty();
            if (item.rect.width <= 0 || item.rect.height <= 0) continue;
        } else if (auto* text = dynamic_cast<Text*>(e.graphic)) {
            if (text->text.empty()) continue;
            Canvas* root = e.canvas ? e.canvas->rootCanvas() : nullptr;
            float scale = root ? root->scaleFactor() : 1.0f;
            item.kind = DrawItem::Kind::Text;
            item.rect = screen;
            item.text = text->text;
            item.markup = text->richText;
            float size = static_cast<float>(text->resizeTextForBestFit ? text->resizeTextMaxSize : text->fontSize);
            float smallest = text->resizeTextForBestFit ? static_cast<float>(text->resizeTextMinSize) : size * 0.6f;
            item.fontSize = size * scale;
            item.minFontSize = std::max(8.0f, smallest * scale);
            item.bold = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
            item.align = HorizontalOf(text->alignment);
            item.valign = VerticalOf(text->alignment);
        } else {
            continue;
        }
        list.items.push_back(item);
    }
}

} // namespace

std::string StripMarkup(const std::string& text, Color* wholeColor) {
    std::string out;
    out.reserve(text.size());
    // The first colour tag counts only when it wraps every visible character.
    bool opened = false, closedEarly = false, openedLate = false;
    size_t closedAt = std::string::npos;
    int depth = 0;
    Color first;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (IsRichTag(tag)) {
                    if (tag.rfind("color=", 0) == 0) {
                        if (!opened && depth == 0) {
                            Color c;
                            if (ParseColor(tag.substr(6), c)) {
                                opened = true;
                                openedLate = !out.empty();
                                first = c;
                            }
                        }
                        ++depth;
                    } else if (tag == "/color" && depth > 0) {
                        if (--depth == 0 && opened && closedAt == std::string::npos) closedAt = out.size();
                    }
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    if (closedAt != std::string::npos && closedAt < out.size()) closedEarly = true;
    if (wholeColor && opened && !openedLate && !closedEarly) *wholeColor = first;
    return out;
}

DrawList BuildDrawList(int width, int height) {
    DrawList list;
    Engine* e = Engine::Current();
    if (!e) return list;
    Camera* camera = Camera::main();
    if (camera) list.background = camera->backgroundColor;
    AddWorld(list, camera, width, height);
    AddUI(list);
    return list;
}

} // namespace engine
