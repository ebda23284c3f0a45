#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace engine {

namespace {
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// Half extents of the view at distance `z` in front of the camera.
Vec2 HalfExtents(const Camera& c, float z) {
    float halfH = c.orthographic ? c.orthographicSize
                                 : std::tan(c.fieldOfView * 0.5f * kDeg2Rad) * std::max(z, 0.0f);
    return {halfH * c.aspect(), halfH};
}
} // namespace

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Transform* t = transform();
    Vec2 half = HalfExtents(*this, v.z);
    float ox = (v.x * 2.0f - 1.0f) * half.x;
    float oy = (v.y * 2.0f - 1.0f) * half.y;
    return t->position() + t->right() * ox + t->up() * oy + t->forward() * v.z;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform* t = transform();
    Vec3 d = world - t->position();
    float z = Vec3::Dot(d, t->forward());
    Vec2 half = HalfExtents(*this, z);
    float ox = Vec3::Dot(d, t->right());
    float oy = Vec3::Dot(d, t->up());
    float vx = half.x != 0.0f ? (ox / half.x + 1.0f) * 0.5f : 0.5f;
    float vy = half.y != 0.0f ? (oy / half.y + 1.0f) * 0.5f : 0.5f;
    return {vx, vy, z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(Vec2 v) const {
    Vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

void Camera::Awake() { Registry().emplace_back(this); }

void Camera::OnDestroy() {
    std::erase_if(Registry(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

std::vector<Camera*> Camera::allCameras() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Camera>& r) { return !r; });
    std::vector<Camera*> out;
    for (auto& r : reg)
        if (!r->IsDestroying() && r->isActiveAndEnabled()) out.push_back(r.get());
    std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
        return a->gameObject()->GetInstanceID() < b->gameObject()->GetInstanceID();
    });
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

Camera* Camera::shown() {
    if (Camera* m = main()) return m;
    Camera* best = nullptr;
    for (Camera* c : allCameras())
        if (!best || c->depth > best->depth) best = c;
    return best;
}

} // namespace engine
