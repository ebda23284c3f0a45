/*
 * Flattens the scene into one vector of self-contained draw items. Layouts are rebuilt first, then
 * the main camera's sprites are projected to screen, then the elements from UITree are copied with
 * their colour, clip and rotation resolved. Because items are appended bottom to top, an item's
 * index is also its draw order. Strings and numbers are copied, but the object pointer still
 * refers to the live scene.
 */
#include "engine/UIDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/UITree.h"

namespace engine {

namespace {

// Axis-aligned box around the points. It reads p[0] before the loop, so n must be at least 1.
// Points (2, 1), (8, 1), (8, 5) and (2, 5) give {2, 1, 6, 4}.
Rect Bounds(const Vec3* p, int n) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The on-screen turn of an object's x axis.
float ScreenRotation(const GameObject* go, const Camera* cam) {
    const Transform* t = go->transform();
    // Two points one local unit apart along x; the direction between them after projection is the
    // angle. Screen points (100, 100) and (100, 150) give atan2(50, 0), which is 90 degrees.
    Vec3 a = t->position(), b = t->TransformPoint({1, 0, 0});
    // With a null camera the world positions are used as they are, which is how canvases outside
    // world space are measured.
    if (cam) {
        a = cam->WorldToScreenPoint(a);
        b = cam->WorldToScreenPoint(b);
    }
    float deg = std::atan2(b.y - a.y, b.x - a.x) * kRad2Deg;
    // Rounding noise becomes exactly 0, so an unturned object compares equal to zero.
    return std::fabs(deg) < 1e-3f ? 0.0f : deg;
}

} // namespace

std::vector<DrawItem> DrawList::Collect() {
    LayoutRebuilder::RebuildAll();
    std::vector<DrawItem> out;
    // Without a main camera the sprites are left out, but the canvases are still listed.
    if (Camera* cam = Camera::main()) {
        for (SpriteRenderer* r : SpriteRenderer::DrawOrder()) {
            if (!r->isVisible()) continue;
            Vec3 corners[4];
            r->GetWorldCorners(corners);
            bool behind = false;
            for (Vec3& c : corners) {
                c = cam->WorldToScreenPoint(c);
                // A negative z is behind the camera, where the projected x and y are no use. One
                // such corner drops the whole sprite.
                if (c.z < 0) behind = true;
            }
            if (behind) continue;
            DrawItem d;
            d.kind = DrawItem::Kind::Sprite;
            d.object = r->gameObject();
            d.name = r->gameObject()->name;
            d.rect = Bounds(corners, 4);
            d.color = r->color;
            d.sprite = r->sprite;
            d.flipX = r->flipX;
            d.flipY = r->flipY;
            d.sortingOrder = r->sortingOrder;
            d.rotation = ScreenRotation(r->gameObject(), cam);
            d.order = static_cast<int>(out.size());
            out.push_back(std::move(d));
        }
    }
    for (const UIElement& e : UITree::Collect()) {
        DrawItem d;
        d.object = e.object;
        d.name = e.object->name;
        d.rect = e.screenRect;
        d.clipped = e.clipped;
        d.clip = e.clip;
        Color c = e.graphic->drawColor();
        // Changes a local copy, so the graphic keeps its own alpha: 0.5 in a group at 0.5 is
        // listed as 0.25.
        c.a *= e.groupAlpha;
        d.color = c;
        d.sortingOrder = e.canvas->sortingOrder;
        d.raycastTarget = e.raycastTarget;
        // The root canvas decides the render mode, even when the element sorts with a nested one.
        bool world = e.canvas->rootCanvas()->renderMode == RenderMode::WorldSpace;
        d.rotation = ScreenRotation(e.object, world ? e.canvas->eventCamera() : nullptr);
        if (auto* img = dynamic_cast<Image*>(e.graphic)) {
            d.kind = DrawItem::Kind::Image;
            d.sprite = img->sprite;
            d.imageType = img->type;
            d.fillMethod = img->fillMethod;
            d.fillAmount = Mathf::Clamp01(img->fillAmount);
            d.fillOrigin = img->fillOrigin;
            d.fillClockwise = img->fillClockwise;
            d.preserveAspect = img->preserveAspect;
        } else if (auto* txt = dynamic_cast<Text*>(e.graphic)) {
            d.kind = DrawItem::Kind::Text;
            d.text = txt->text;
            d.font = txt->font;
            // Pixels per canvas unit along the text's own height.
            float unit = e.object->transform()->lossyScale().y;
            if (world) {
                if (Camera* cam = e.canvas->eventCamera()) {
                    Vec3 a = cam->WorldToScreenPoint(e.object->transform()->position());
                    Vec3 b = cam->WorldToScreenPoint(e.object->transform()->TransformPoint({0, 1, 0}));
                    // Length on screen of one local unit upwards, so turned text is measured
                    // correctly too. Points (200, 100) and (200, 102) give 2, and a font size of
                    // 14 becomes 28 pixels.
                    unit = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
                }
            }
            // A mirrored object has a negative scale; the absolute value keeps the font size
            // positive.
            d.fontSize = static_cast<float>(txt->fontSize) * std::fabs(unit);
            d.fontStyle = txt->fontStyle;
            d.alignment = txt->alignment;
            d.richText = txt->richText;
            d.bestFit = txt->resizeTextForBestFit;
        } else {
            continue;   // another kind of graphic: nothing to draw
        }
        // Numbered after the type check, so a skipped graphic leaves no gap. This number can
        // therefore differ from the order in UIElement, and it also counts the sprites.
        d.order = static_cast<int>(out.size());
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace engine
