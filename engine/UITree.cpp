/*
 * Walks each sorted canvas depth first and appends one element per enabled graphic. Group effect
 * and clip are passed down by value, so a change made for one branch does not reach its siblings.
 * The output list and the order counter are shared by all canvases, which makes the numbers unique
 * and rising across the whole screen. What lies above a canvas is gathered before its walk starts,
 * because the walk itself only goes down.
 */
#include "engine/UITree.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

namespace engine {

Rect UITree::Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely touch count as empty, and sizes never go negative. {0, 0, 100, 50}
    // with {80, 20, 100, 100} gives {80, 20, 20, 30}.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UIElement::VisibleRect() const {
    Rect r = UITree::Intersect(screenRect, {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    // The clip is read only when the flag is set; an unset clip is a zero rectangle and would hide
    // everything.
    return clipped ? UITree::Intersect(r, clip) : r;
}

namespace {

// The part of the walk that stays the same for one canvas; what changes from object to object
// travels as arguments of Visit.
struct Walk {
    std::vector<UIElement>* out;
    int* order;
    Canvas* sortCanvas;
    bool touches;
};

bool HasEnabledMask(const GameObject* go) {
    for (auto& c : go->components())
        if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && m->enabled() && !m->IsDestroying()) return true;
    return false;
}

void Visit(GameObject* go, const Walk& w, CanvasGroup::Effect effect, bool clipped, Rect clip) {
    // The object's own flag is enough on the way down, since returning here also skips its
    // children.
    if (go->IsDestroying() || !go->activeSelf()) return;
    // The starting canvas is exempt, otherwise one with overrideSorting would reject itself and
    // never be listed.
    if (go != w.sortCanvas->gameObject()) {
        if (auto* c = go->GetComponent<Canvas>()) {
            if (!c->enabled() || c->overrideSorting) return;   // hidden, or drawn in its own place
        }
    }
    effect = CanvasGroup::Apply(go, effect);
    // Runs before the graphics are listed, so a mask also clips graphics on its own object. Nested
    // masks narrow the clip to their common area.
    if (HasEnabledMask(go)) {
        if (auto* rt = go->GetComponent<RectTransform>()) {
            Rect r = rt->ScreenRect();
            clip = clipped ? UITree::Intersect(clip, r) : r;
            clipped = true;
        }
    }
    for (auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || g->IsDestroying() || !g->enabled()) continue;
        UIElement e;
        e.graphic = g;
        e.object = go;
        e.canvas = w.sortCanvas;
        e.order = (*w.order)++;
        e.screenRect = g->rectTransform()->ScreenRect();
        e.clipped = clipped;
        e.clip = clip;
        e.groupAlpha = effect.alpha;
        e.raycastTarget = g->raycastTarget && effect.blocksRaycasts && w.touches;
        w.out->push_back(e);
    }
    // Children come after the object's own graphics and get higher orders, so they are drawn over
    // it, and later siblings over earlier ones.
    for (Transform* t : go->transform()->children()) Visit(t->gameObject(), w, effect, clipped, clip);
}

} // namespace

std::vector<UIElement> UITree::Collect() {
    std::vector<UIElement> out;
    int order = 0;
    for (Canvas* canvas : Canvas::SortedCanvases()) {
        GameObject* go = canvas->gameObject();
        // Groups and masks above a canvas still apply to it.
        CanvasGroup::Effect effect;
        bool clipped = false;
        Rect clip{};
        if (Transform* p = go->transform()->parent()) {
            // Starts at the parent because Visit applies the canvas object's own group; starting
            // at the canvas would count that group twice.
            effect = CanvasGroup::EffectOn(p->gameObject());
            for (Transform* t = p; t; t = t->parent()) {
                if (!HasEnabledMask(t->gameObject())) continue;
                if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
                    Rect r = rt->ScreenRect();
                    clip = clipped ? Intersect(clip, r) : r;
                    clipped = true;
                }
            }
        }
        // Either the canvas or its root can turn touches off for the whole walk.
        bool touches = canvas->acceptsTouches && canvas->rootCanvas()->acceptsTouches;
        Walk w{&out, &order, canvas, touches};
        Visit(go, w, effect, clipped, clip);
    }
    return out;
}

} // namespace engine
