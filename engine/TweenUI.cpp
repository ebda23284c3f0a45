/*
 * Turns a property of a widget or sprite into a getter and a setter lambda and hands both, with
 * the end value and duration, to Tween, which builds the tween. The lambdas capture the raw
 * pointer, so they are valid only while the widget lives; passing that pointer as the first
 * argument is what ties the tween to it. A null widget is turned away before any lambda exists and
 * yields an empty Tweener.
 */
#include "engine/TweenUI.h"

#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"

namespace engine {

namespace {
// Taking const void* lets one check serve unrelated widget types. Callers must return at once when
// it says true, because the lambdas read through the pointer.
bool Missing(const void* p) {
    if (p) return false;
    Log::Error("Tweens: a UI tween needs its widget");
    return true;
}
} // namespace

Tweener TweenUI::Color(Graphic* g, engine::Color to, float duration) {
    if (Missing(g)) return {};
    return Tween::Color(g, [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, to, duration);
}

Tweener TweenUI::Alpha(Graphic* g, float to, float duration) {
    if (Missing(g)) return {};
    return Tween::Alpha(g, [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, to, duration);
}

Tweener TweenUI::Color(SpriteRenderer* s, engine::Color to, float duration) {
    if (Missing(s)) return {};
    return Tween::Color(s, [s] { return s->color; }, [s](engine::Color c) { s->color = c; }, to, duration);
}

Tweener TweenUI::Alpha(SpriteRenderer* s, float to, float duration) {
    if (Missing(s)) return {};
    return Tween::Alpha(s, [s] { return s->color; }, [s](engine::Color c) { s->color = c; }, to, duration);
}

// A group's alpha is a plain float, not part of a colour, so this goes through Tween::To instead
// of Tween::Alpha.
Tweener TweenUI::Alpha(CanvasGroup* group, float to, float duration) {
    if (Missing(group)) return {};
    return Tween::To(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration);
}

Tweener TweenUI::Fill(Image* image, float to, float duration) {
    if (Missing(image)) return {};
    return Tween::To(image, [image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; }, to,
                     duration);
}

Tweener TweenUI::AnchoredPosition(RectTransform* rect, Vec2 to, float duration) {
    if (Missing(rect)) return {};
    return Tween::To(rect, [rect] { return rect->anchoredPosition(); }, [rect](Vec2 p) { rect->SetAnchoredPosition(p); },
                     to, duration);
}

// The setter reads y afresh on each step and writes it back unchanged, so an X and a Y tween can
// run on one rect together: at (10, 20), setting x to 15 stores (15, 20).
Tweener TweenUI::AnchoredX(RectTransform* rect, float to, float duration) {
    if (Missing(rect)) return {};
    return Tween::To(
        rect, [rect] { return rect->anchoredPosition().x; },
        [rect](float x) { rect->SetAnchoredPosition({x, rect->anchoredPosition().y}); }, to, duration);
}

Tweener TweenUI::AnchoredY(RectTransform* rect, float to, float duration) {
    if (Missing(rect)) return {};
    return Tween::To(
        rect, [rect] { return rect->anchoredPosition().y; },
        [rect](float y) { rect->SetAnchoredPosition({rect->anchoredPosition().x, y}); }, to, duration);
}

} // namespace engine
