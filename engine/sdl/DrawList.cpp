#include "engine/sdl/DrawList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/Camera.h"
#include "engine/RenderTexture.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/UITree.h"
#include "engine/SpriteRenderer.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/sdl/SpriteImages.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"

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

// A sprite turned on screen (a javelin in flight or stuck in the ground): its
// own box about its middle and the turn, clockwise on screen in degrees.
struct Turned {
    Rect rect;
    float angle = 0;
};

bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.9999f;
}

// An upright sprite turned about the vertical (a health bar turned to the
// field) would be seen at a slant through a camera tilted down, and its box
// would swell to hold the slant. It is laid flat instead onto the upright
// plane facing the camera through the top of its turned group, so it reads as
// itself foreshortened, and the pieces of one group (a bar's frame and fill)
// stay lined up. Sprites facing the camera are left as they are.
void FlattenTurnedUpright(const Camera& camera, const SpriteRenderer& sr, Vec3 corners[4]) {
    const Transform* t = sr.transform();
    const Quaternion turn = t->rotation();
    const Vec3 up = turn * Vec3{0, 1, 0};
    if (std::fabs(up.x) > 1e-3f || std::fabs(up.z) > 1e-3f || up.y <= 0) return;
    Vec3 toward = camera.transform()->forward();
    toward.y = 0;
    toward = toward.Normalized();
    const Vec3 across = turn * Vec3{1, 0, 0};
    if (toward == Vec3{} || std::fabs(Vec3::Dot(across, toward)) < 1e-3f) return;
    const Transform* group = t;
    while (group->parent() && SameRotation(group->parent()->rotation(), turn)) group = group->parent();
    const Vec3 anchor = group->position();
    for (int i = 0; i < 4; ++i) {
        const Vec3 d = corners[i] - anchor;
        corners[i] = corners[i] - toward * Vec3::Dot(d, toward);
    }
}

// Where a sprite lands on screen (top-left pixels): the box around its corners
// seen through the camera, or through a view ten units high centred on the
// origin when there is none. False when it is behind the camera.
bool SpriteRectOnScreen(const Camera* camera, const SpriteRenderer& sr, int width, int height, Rect& out,
                        bool* mirrored = nullptr, std::optional<Turned>* turned = nullptr) {
    Vec3 corners[4];
    sr.GetWorldCorners(corners);
    if (camera) FlattenTurnedUpright(*camera, sr, corners);
    const float ppu = static_cast<float>(height) / 10.0f;
    int behind = 0;
    for (Vec3& c : corners) {
        if (camera) {
            c = camera->WorldToScreenPoint(c);
            behind += c.z < 0 ? 1 : 0;
        } else {
            c = {width / 2.0f + c.x * ppu, height / 2.0f + c.y * ppu, 0};
        }
    }
    // A flat view draws what reaches in front of it (a ground running under the
    // camera); through a perspective a corner behind has no place on screen.
    if (behind == 4 || (behind > 0 && camera && !camera->orthographic)) return false;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Along its width and up its height; seen from behind (mirrored) the two
    // turn the other way round.
    const float ux = corners[3].x - corners[0].x, uy = corners[3].y - corners[0].y;
    const float vx = corners[1].x - corners[0].x, vy = corners[1].y - corners[0].y;
    const float cross = ux * vy - uy * vx;
    const bool flipped = cross < 0;
    const float along = std::hypot(ux, uy);
    const float degrees = along > 0 ? std::atan2(flipped ? -uy : uy, flipped ? -ux : ux) * kRad2Deg : 0;
    if (turned) turned->reset();
    if (turned && std::fabs(degrees) > 0.5f) {
        const float w = along, h = std::max(std::fabs(cross) / along, 3.0f);
        const float cx = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4;
        const float cy = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4;
        *turned = Turned{{cx - w / 2, static_cast<float>(height) - cy - h / 2, w, h}, -degrees};
    }
    // Turned round, its right edge lands left of its left edge.
    if (mirrored) *mirrored = turned && turned->has_value() ? flipped : corners[3].x < corners[0].x;
    // Thin things (arrows, a door seen edge-on) stay a few pixels across.
    constexpr float kLeast = 3.0f;
    if (x1 - x0 < kLeast) {
        const float m = (x0 + x1) / 2;
        x0 = m - kLeast / 2;
        x1 = m + kLeast / 2;
    }
    if (y1 - y0 < kLeast) {
        const float m = (y0 + y1) / 2;
        y0 = m - kLeast / 2;
        y1 = m + kLeast / 2;
    }
    // Screen points count from the bottom; the draw list from the top.
    out = {x0, static_cast<float>(height) - y1, x1 - x0, y1 - y0};
    return true;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A name tag just above its shape, kept on screen; there is no font here, so
// its width is a generous guess at the text's.
Rect LabelRect(const Rect& shape, const std::string& text, int width) {
    const float h = kLabelFontSize * 1.45f;
    const float w = std::min(static_cast<float>(width), static_cast<float>(text.size()) * kLabelFontSize * 0.62f + 10.0f);
    float x = shape.x + shape.width / 2 - w / 2;
    x = std::clamp(x, 0.0f, std::max(0.0f, static_cast<float>(width) - w));
    return {x, std::max(0.0f, shape.y - h - 2.0f), w, h};
}

// The pose a figure's animator shows: "Walk_0", "Attack_1", ... or empty for
// its standing image. A clip with a timed event (a blow, a throw) switches to
// its second pose at the event, so the blow is seen to land when it does;
// other clips step through their poses over each loop.
std::string PoseOf(const SpriteRenderer& sr) {
    const Animator* animator = sr.gameObject()->GetComponentInParent<Animator>();
    if (!animator || !animator->controller() || animator->layerCount() == 0) return {};
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (!info.valid) return {};
    const std::string& clip = info.name;
    const char* pose = clip == "Run" || clip == "Walk"             ? "Walk"
                       : clip == "Attack" || clip == "AttackB"     ? "Attack"
                       : clip == "Javaline" || clip == "Throw"     ? "Throw"
                       : clip == "Die"                             ? "Die"
                                                                   : nullptr;
    if (!pose) return {};
    float t = info.normalizedTime;
    if (info.loop) t -= std::floor(t);
    else t = std::min(t, 1.0f);
    float at = 0.5f;
    const auto& layers = animator->controller()->layers;
    if (const AnimatorState* st = layers.empty() ? nullptr : layers[0].FindState(clip))
        if (!st->events.empty() && st->length > 0) at = st->events.front().time / st->length;
    // A walk alternates its two steps; the others hold the second pose from the event on.
    int index = clip == "Run" || clip == "Walk" ? (t < 0.5f ? 0 : 1) : (t < at ? 0 : 1);
    return std::string(pose) + "_" + std::to_string(index);
}

void AddWorld(DrawList& list, const Camera* camera, int width, int height) {
    // A sprite with art draws its image; one without, a shaded box in its colour.
    struct Tag {
        Rect rect;
        std::string text;
        float alpha;
    };
    std::vector<Tag> wanted;
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (SpriteRenderer* sr : SpriteRenderer::DrawOrder()) {
        if (!sr->isVisible()) continue;
        DrawItem item;
        bool mirrored = false;
        std::optional<Turned> turned;
        if (!SpriteRectOnScreen(camera, *sr, width, height, item.rect, &mirrored, &turned) || !Overlaps(item.rect, screen))
            continue;
        item.kind = DrawItem::Kind::Shape;
        item.color = sr->color;
        item.art = !sr->sprite.empty() && SpriteImages::Wanted(sr->sprite);
        item.flipX = mirrored != sr->flipX;
        if (const Color* art = SpriteRenderer::StandInColor(sr->sprite); art && !item.art)
            item.color = {art->r * sr->color.r, art->g * sr->color.g, art->b * sr->color.b, art->a * sr->color.a};
        item.text = sr->sprite.empty() ? sr->gameObject()->name : sr->sprite;
        // Its image is drawn turned, not stretched over the upright box round its corners.
        if (item.art && turned) {
            item.rect = turned->rect;
            item.angle = turned->angle;
        }
        if (item.art)
            if (std::string pose = PoseOf(*sr); !pose.empty() && SpriteImages::Has(item.text + "@" + pose))
                item.text += "@" + pose;
        if (!sr->label.empty()) wanted.push_back({LabelRect(item.rect, sr->label, width), sr->label, sr->color.a});
        list.items.push_back(std::move(item));
    }
    // Tags of what is drawn on top come first; one that would cover a tag
    // already placed is left out.
    std::vector<Rect> placed;
    std::vector<DrawItem> tags;
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
        if (std::any_of(placed.begin(), placed.end(), [&](const Rect& r) { return Overlaps(r, it->rect); })) continue;
        placed.push_back(it->rect);
        DrawItem t;
        t.kind = DrawItem::Kind::Text;
        t.label = true;
        t.rect = it->rect;
        t.text = it->text;
        t.markup = false;
        t.wrap = false;
        t.color = {0.97f, 0.97f, 0.95f, std::max(0.5f, it->alpha)};
        t.fontSize = kLabelFontSize;
        t.minFontSize = 9;
        tags.push_back(std::move(t));
    }
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) list.items.push_back(std::move(*it));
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

// A render target's picture: its background, then what its camera saw,
// scaled from the texture's pixels into the image's box.
void AddRawImage(DrawList& list, RawImage& raw, const Rect& box, DrawItem base) {
    RenderTexture* texture = raw.texture.get();
    if (!texture || !texture->IsCreated() || box.width <= 0 || box.height <= 0) return;
    texture->Render();
    base.kind = DrawItem::Kind::Panel;
    base.rect = box;
    base.color = texture->background;
    if (base.color.a > 0.002f) list.items.push_back(base);
    const float sx = box.width / static_cast<float>(texture->width());
    const float sy = box.height / static_cast<float>(texture->height());
    for (const auto& shape : texture->shapes()) {
        DrawItem item = base;
        item.kind = DrawItem::Kind::Shape;
        item.rect = {box.x + shape.rect.x * sx, box.y + shape.rect.y * sy, shape.rect.width * sx, shape.rect.height * sy};
        item.color = shape.color;
        item.art = !shape.sprite.empty() && SpriteImages::Wanted(shape.sprite);
        if (const Color* art = SpriteRenderer::StandInColor(shape.sprite); art && !item.art)
            item.color = {art->r * shape.color.r, art->g * shape.color.g, art->b * shape.color.b, art->a * shape.color.a};
        item.text = shape.sprite;
        // Only what lies inside the picture shows.
        item.clipped = true;
        item.clip = base.clipped ? base.clip : box;
        list.items.push_back(std::move(item));
    }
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
            item.text = image->sprite;
            item.art = item.shaded && SpriteImages::Wanted(image->sprite);
            item.sliced = image->type == Image::Type::Sliced;
            item.keepAspect = image->preserveAspect;
            item.full = screen;
            if (item.rect.width <= 0 || item.rect.height <= 0) continue;
            // A turned picture (crossed swords) is drawn turned: its own box about
            // its middle, not the upright box round its corners.
            if (item.art && !item.sliced && image->type != Image::Type::Filled && e.canvas && e.canvas->rootCanvas() &&
                e.canvas->rootCanvas()->renderMode != RenderMode::WorldSpace)
                if (const RectTransform* rt = e.object->GetComponent<RectTransform>()) {
                    Vec3 c[4];
                    rt->GetWorldCorners(c);
                    const float w = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y), h = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
                    const float degrees = std::atan2(c[3].y - c[0].y, c[3].x - c[0].x) * kRad2Deg;
                    if (std::fabs(degrees) > 0.5f && w > 0 && h > 0) {
                        const Vec2 mid{screen.x + screen.width / 2, screen.y + screen.height / 2};
                        item.rect = item.full = {mid.x - w / 2, mid.y - h / 2, w, h};
                        item.angle = -degrees;   // turned anticlockwise in the canvas is clockwise on a top-down screen
                    }
                }
        } else if (auto* raw = dynamic_cast<RawImage*>(e.graphic)) {
            AddRawImage(list, *raw, screen, item);
            continue;
        } else if (auto* text = dynamic_cast<Text*>(e.graphic)) {
            if (text->text.empty()) continue;
            Canvas* root = e.canvas ? e.canvas->rootCanvas() : nullptr;
            float scale = root ? root->scaleFactor() : 1.0f;
            // A canvas in the world measures its text in world units: as many
            // pixels a unit as its box shows on screen.
            if (root && root->renderMode == RenderMode::WorldSpace) {
                const float local = RectTransform::Of(e.object)->size().y;
                scale = local > 0 ? e.screenRect.height / local : 1.0f;
            }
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

float RelativeLuminance(Color c) {
    auto lin = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float Contrast(Color a, Color b) {
    float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}

Color Over(Color top, Color under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

// Without art a text can land on a box of its own colour (white on a white
// button). Each text is measured against what is drawn under its middle and,
// where it would not read, written in black or white, whichever reads better.
void KeepTextsReadable(DrawList& list) {
    constexpr float kLeastContrast = 2.5f;
    for (size_t i = 0; i < list.items.size(); ++i) {
        DrawItem& t = list.items[i];
        if (t.kind != DrawItem::Kind::Text || t.label) continue;
        const Vec2 mid{t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height / 2};
        Color under = list.background;
        for (size_t j = 0; j < i; ++j) {
            const DrawItem& d = list.items[j];
            if (d.kind == DrawItem::Kind::Text || !d.rect.Contains(mid)) continue;
            if (d.clipped && !d.clip.Contains(mid)) continue;
            // A picture is measured by its own colours under its tint.
            float mean[4];
            if (d.art && SpriteImages::MeanColor(d.text, mean)) {
                under = Over({d.color.r * mean[0], d.color.g * mean[1], d.color.b * mean[2], d.color.a * mean[3]}, under);
                continue;
            }
            under = Over(d.color, under);
        }
        // A colour tag round the whole text is what the text is written in.
        Color ink = t.color;
        const Color unset{-1, -1, -1, -1};
        Color whole = unset;
        std::string plain = t.markup ? StripMarkup(t.text, &whole) : t.text;
        if (!(whole == unset)) ink = whole;
        ink.a = t.color.a;
        if (Contrast(ink, under) >= kLeastContrast) continue;
        const Color black{0.06f, 0.06f, 0.08f, t.color.a}, white{0.97f, 0.97f, 0.97f, t.color.a};
        t.color = Contrast(black, under) >= Contrast(white, under) ? black : white;
        if (!(whole == unset)) {
            t.text = std::move(plain);
            t.markup = false;
        }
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

// Lines as dots a few pixels apart along each segment, over the sprites.
static void AddLines(DrawList& list, const Camera* camera, int width, int height) {
    if (!camera) return;
    for (const LineRenderer* line : LineRenderer::Drawn()) {
        if (!line->isVisible()) continue;
        const float d = std::max(line->widthPixels, 1.0f);
        for (int i = 0; i + 1 < line->positionCount(); ++i) {
            const Vec3 a = camera->WorldToScreenPoint(line->WorldPosition(i));
            const Vec3 b = camera->WorldToScreenPoint(line->WorldPosition(i + 1));
            if (a.z < 0 || b.z < 0) continue;
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            const int dots = std::min(200, static_cast<int>(len / (d * 2.0f)) + 1);
            for (int k = 0; k < dots; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(dots);
                const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
                if (x < 0 || y < 0 || x > static_cast<float>(width) || y > static_cast<float>(height)) continue;
                DrawItem dot;
                dot.kind = DrawItem::Kind::Panel;
                dot.rect = {x - d / 2, static_cast<float>(height) - y - d / 2, d, d};
                dot.color = line->color;
                list.items.push_back(std::move(dot));
            }
        }
    }
}

// Particles as dots, each system in its sorting order: the world's over the
// sprites (a particle's size measured across the screen at its depth), the
// canvas ones over the UI, in their element's pixels.
static void AddParticles(DrawList& list, const Camera* camera, int width, int height, bool canvas) {
    if (!camera && !canvas) return;
    std::vector<const ParticleSystem*> systems;
    for (const ParticleSystem* s : ParticleSystem::Drawn())
        if (s->onCanvas == canvas && s->particleCount() > 0 && s->gameObject()->activeInHierarchy() && !s->IsDestroying())
            systems.push_back(s);
    std::stable_sort(systems.begin(), systems.end(),
                     [](const ParticleSystem* a, const ParticleSystem* b) { return a->sortingOrder < b->sortingOrder; });
    const Vec3 across = camera ? camera->transform()->right() : Vec3{1, 0, 0};
    for (const ParticleSystem* s : systems) {
        Vec2 middle{};
        float scale = 1;
        if (canvas) {
            const RectTransform* rt = s->GetComponent<RectTransform>();
            if (!rt) continue;
            const Rect r = rt->ScreenRect();
            middle = r.center();
            if (rt->size().x > 0) scale = r.width / rt->size().x;
        }
        for (const Particle& p : s->particles()) {
            const float size = s->SizeOf(p);
            if (size <= 0) continue;
            Vec3 a{middle.x + p.position.x * scale, middle.y + p.position.y * scale, 0};
            float d = size * scale;
            if (!canvas) {
                const Vec3 world = s->WorldPosition(p);
                a = camera->WorldToScreenPoint(world);
                if (a.z < 0) continue;
                const Vec3 b = camera->WorldToScreenPoint(world + across * size);
                d = std::hypot(b.x - a.x, b.y - a.y);
            }
            d = std::max(2.0f, d);
            const float y = static_cast<float>(height) - a.y;
            if (a.x + d < 0 || y + d < 0 || a.x - d > static_cast<float>(width) || y - d > static_cast<float>(height)) continue;
            const Color c = s->ColorOf(p);
            if (c.a <= 0.01f) continue;
            DrawItem dot;
            dot.kind = DrawItem::Kind::Dot;
            dot.rect = {a.x - d / 2, y - d / 2, d, d};
            dot.color = c;
            dot.glow = s->glow;
            list.items.push_back(std::move(dot));
        }
    }
}

DrawList BuildDrawList(int width, int height) {
    DrawList list;
    Engine* e = Engine::Current();
    if (!e) return list;
    Camera* camera = Camera::shown();
    if (camera) list.background = camera->backgroundColor;
    AddWorld(list, camera, width, height);
    AddLines(list, camera, width, height);
    AddParticles(list, camera, width, height, false);
    AddUI(list);
    AddParticles(list, camera, width, height, true);
    KeepTextsReadable(list);
    return list;
}

} // namespace engine
