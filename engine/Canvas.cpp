/*
 * Keeps a list of live canvases, works out their draw order from it, and fits screen canvases to
 * the screen. A canvas enters the list in Awake and leaves it in OnDestroy, and SortedCanvases
 * filters and sorts it afresh on each call. Scale, event camera and overlay ranking are read from
 * the topmost canvas above, so a nested canvas's own settings for these have no effect.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

namespace engine {

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> all;
    return all;
}

// Starts at the parent, as a search from the canvas's own object would find the canvas itself.
Canvas* ParentCanvas(const Canvas* c) {
    Transform* p = c->transform()->parent();
    return p ? p->gameObject()->GetComponentInParent<Canvas>() : nullptr;
}
} // namespace

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) c = p;
    return const_cast<Canvas*>(c);
}

bool Canvas::sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
    // Blends the two ratios as logarithms, so the result is their weighted geometric mean. With a
    // 1920 x 1080 reference, a 1920 x 720 screen and a match of 0.5, the ratios 1 and 0.667 give
    // about 0.816.
    float lw = std::log2(static_cast<float>(Screen::width()) / rw);
    float lh = std::log2(static_cast<float>(Screen::height()) / rh);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->worldCamera) return root->worldCamera.get();
    return Camera::main();
}

void Canvas::DriveRootRect() const {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    float sf = scaleFactor();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {static_cast<float>(Screen::width()) / sf, static_cast<float>(Screen::height()) / sf};
    Transform* t = transform();
    t->localRotation = Quaternion::identity();
    Transform* p = t->parent();
    Vec3 parentScale = p ? p->lossyScale() : Vec3{1, 1, 1};
    // The parent's scale is divided out so that the canvas ends at a world scale of sf in x and y;
    // a zero parent scale leaves sf undivided.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    t->localScale = {div(sf, parentScale.x), div(sf, parentScale.y), 1.0f};
    t->SetPosition({static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f});
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    Registry().emplace_back(this);
}

void Canvas::OnDestroy() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    auto& reg = Registry();
    // Null entries go first, as the loop below calls through each pointer without a check.
    std::erase_if(reg, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    for (auto& r : reg) {
        Canvas* c = r.get();
        if (c->IsDestroying() || !c->isActiveAndEnabled() || !c->sortsOnItsOwn()) continue;
        // A disabled canvas above hides this one too.
        bool hidden = false;
        for (Canvas* p = ParentCanvas(c); p; p = ParentCanvas(p))
            if (!p->enabled()) hidden = true;
        if (!hidden) out.push_back(c);
    }
    auto overlay = [](const Canvas* c) { return c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0; };
    std::stable_sort(out.begin(), out.end(), [&](Canvas* a, Canvas* b) {
        if (overlay(a) != overlay(b)) return overlay(a) < overlay(b);
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Equal sorting orders fall back to instance IDs, so the order stays the same from call to
        // call.
        if (a->gameObject()->GetInstanceID() != b->gameObject()->GetInstanceID())
            return a->gameObject()->GetInstanceID() < b->gameObject()->GetInstanceID();
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

} // namespace engine
