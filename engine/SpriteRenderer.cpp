#include "engine/SpriteRenderer.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
std::vector<Ref<SpriteRenderer>>& Registry() {
    static std::vector<Ref<SpriteRenderer>> all;
    return all;
}

std::unordered_map<std::string, Color>& StandIns() {
    static std::unordered_map<std::string, Color> colors;
    return colors;
}
} // namespace

void SpriteRenderer::SetStandInColor(const std::string& sprite, Color c) { StandIns()[sprite] = c; }

// The pointer leads into the table and stays valid as names are added; setting the same name again
// changes the colour behind it.
const Color* SpriteRenderer::StandInColor(const std::string& sprite) {
    if (sprite.empty()) return nullptr;
    auto& all = StandIns();
    auto it = all.find(sprite);
    return it == all.end() ? nullptr : &it->second;
}

bool SpriteRenderer::isVisible() const { return isActiveAndEnabled() && color.a > 0.0f; }

// With a centred pivot the offset is zero, so the position will do. A pivot of {0.5, 0} and size
// {1, 2} gives the local point (0, 1, 0).
Vec3 SpriteRenderer::center() const {
    if (pivot.x == 0.5f && pivot.y == 0.5f) return transform()->position();
    return transform()->TransformPoint({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0});
}

void SpriteRenderer::GetWorldCorners(Vec3 out[4]) const {
    const Transform* t = transform();
    const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    out[0] = t->TransformPoint({x0, y0, 0});
    out[1] = t->TransformPoint({x0, y1, 0});
    out[2] = t->TransformPoint({x1, y1, 0});
    out[3] = t->TransformPoint({x1, y0, 0});
}

void SpriteRenderer::Awake() {
    // Size equals capacity just when the next append would reallocate, so the sweep may spare that
    // growth.
    auto& reg = Registry();
    // Destroyed renderers leave dead refs behind; sweep them now and then, not on every destroy.
    if (reg.size() >= 64 && reg.size() == reg.capacity())
        std::erase_if(reg, [](const Ref<SpriteRenderer>& r) { return !r; });
    reg.emplace_back(this);
}

void SpriteRenderer::OnDestroy() {
    // Its ref reads null once it is freed; Awake and DrawOrder sweep those.
}

std::vector<SpriteRenderer*> SpriteRenderer::DrawOrder() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<SpriteRenderer>& r) { return !r; });
    struct Item {
        SpriteRenderer* r;
        float depth;
        uint64_t id;
    };
    std::vector<Item> items;
    Camera* cam = Camera::shown();
    for (auto& ref : reg) {
        SpriteRenderer* r = ref.get();
        // An object being destroyed still has a live ref, so it is skipped by its flag.
        if (r->IsDestroying() || !r->isActiveAndEnabled()) continue;
        // Without a camera, a larger world z counts as nearer: z = 5 gives depth -5 and is drawn
        // after z = 1.
        float depth = cam ? cam->WorldToViewportPoint(r->center()).z : -r->center().z;
        items.push_back({r, depth, r->gameObject()->GetInstanceID()});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.id < b.id;
    });
    std::vector<SpriteRenderer*> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(i.r);
    return out;
}

} // namespace engine
