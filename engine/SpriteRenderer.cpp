#include "engine/SpriteRenderer.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
std::vector<Ref<SpriteRenderer>>& Registry() {
    static std::vector<Ref<SpriteRenderer>> all;
    return all;
}
} // namespace

bool SpriteRenderer::isVisible() const { return isActiveAndEnabled() && color.a > 0.0f; }

Vec3 SpriteRenderer::center() const { return transform()->position(); }

void SpriteRenderer::GetWorldCorners(Vec3 out[4]) const {
    const Transform* t = transform();
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out[0] = t->TransformPoint({-hx, -hy, 0});
    out[1] = t->TransformPoint({-hx, hy, 0});
    out[2] = t->TransformPoint({hx, hy, 0});
    out[3] = t->TransformPoint({hx, -hy, 0});
}

void SpriteRenderer::Awake() {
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
    Camera* cam = Camera::main();
    for (auto& ref : reg) {
        SpriteRenderer* r = ref.get();
        if (r->IsDestroying() || !r->isActiveAndEnabled()) continue;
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
