/*
 * Converts between world, viewport (0 to 1 across the view) and screen pixels, keeps a registry of
 * cameras, and draws visible sprites as flat rectangles into a render texture. The two world and
 * viewport conversions are the core: the screen versions add a scale by the pixel size, and the
 * rays and Render build on them. Cameras join the registry in Awake and leave in OnDestroy;
 * allCameras filters and sorts it, and main and shown pick from that result.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RenderTexture.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"

namespace engine {

namespace {
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// Half extents of the view at distance `z` in front of the camera.
Vec2 HalfExtents(const Camera& c, float z) {
    // An orthographic view has the same size at every distance. In perspective, a field of view of
    // 90 at z 10 gives a half height of 10, and at aspect 2 a half width of 20. At or behind the
    // camera it is 0, so check before dividing by it.
    float halfH = c.orthographic ? c.orthographicSize
                                 : std::tan(c.fieldOfView * 0.5f * kDeg2Rad) * std::max(z, 0.0f);
    return {halfH * c.aspect(), halfH};
}
} // namespace

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

int Camera::pixelWidth() const { return targetTexture_ ? targetTexture_->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture_ ? targetTexture_->height() : Screen::height(); }

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    // The old texture is let go only if it still names this camera, as another may have claimed it
    // since.
    if (targetTexture_ && targetTexture_->camera() == this) targetTexture_->SetCamera(nullptr);
    targetTexture_ = std::move(texture);
    if (targetTexture_) targetTexture_->SetCamera(this);
}

bool Camera::Render() {
    if (!targetTexture_ || !targetTexture_->IsCreated()) return false;
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    std::vector<RenderTexture::Shape> shapes;
    for (SpriteRenderer* sr : SpriteRenderer::DrawOrder()) {
        if (!sr->isVisible()) continue;
        Vec3 corners[4];
        sr->GetWorldCorners(corners);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        bool behind = false;
        for (const Vec3& c : corners) {
            const Vec3 v = WorldToViewportPoint(c);
            // One corner behind the camera drops the whole sprite, since a perspective view has no
            // usable extent there.
            behind = behind || v.z < 0;
            x0 = std::min(x0, v.x * w);
            x1 = std::max(x1, v.x * w);
            y0 = std::min(y0, v.y * h);
            y1 = std::max(y1, v.y * h);
        }
        if (behind || x1 < 0 || y1 < 0 || x0 > w || y0 > h) continue;
        // The y axis is flipped to count from the top: at height 100, a sprite from 20 to 30 gets
        // top 70 and height 10. A sprite without a name is labelled by its object.
        shapes.push_back({sr->sprite.empty() ? sr->gameObject()->name : sr->sprite, {x0, h - y1, x1 - x0, y1 - y0},
                          sr->color});
    }
    targetTexture_->SetShapes(std::move(shapes));
    return true;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Transform* t = transform();
    Vec2 half = HalfExtents(*this, v.z);
    // Maps 0..1 to -1..1 of the half extent: 0.75 with a half width of 10 lies 5 to the right.
    float ox = (v.x * 2.0f - 1.0f) * half.x;
    float oy = (v.y * 2.0f - 1.0f) * half.y;
    return t->position() + t->right() * ox + t->up() * oy + t->forward() * v.z;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform* t = transform();
    Vec3 d = world - t->position();
    // Depth along the view direction, not the straight distance, to match what
    // ViewportToWorldPoint takes as z.
    float z = Vec3::Dot(d, t->forward());
    Vec2 half = HalfExtents(*this, z);
    float ox = Vec3::Dot(d, t->right());
    float oy = Vec3::Dot(d, t->up());
    // A view with no extent puts the point at the centre instead of dividing by zero.
    float vx = half.x != 0.0f ? (ox / half.x + 1.0f) * 0.5f : 0.5f;
    float vy = half.y != 0.0f ? (oy / half.y + 1.0f) * 0.5f : 0.5f;
    return {vx, vy, z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(Vec2 v) const {
    Vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    // Perspective rays fan out from the camera through the near point. This needs a near plane
    // above 0: at 0 the two points coincide and the direction is zero.
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

void Camera::Awake() { Registry().emplace_back(this); }

void Camera::OnDestroy() {
    // The texture is shared and may outlive the camera, so its link back is cleared first.
    SetTargetTexture(nullptr);
    std::erase_if(Registry(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

std::vector<Camera*> Camera::allCameras() {
    auto& reg = Registry();
    // Empties must go first, as the loop below dereferences each entry.
    std::erase_if(reg, [](const Ref<Camera>& r) { return !r; });
    std::vector<Camera*> out;
    for (auto& r : reg)
        if (!r->IsDestroying() && r->isActiveAndEnabled()) out.push_back(r.get());
    // Ordering by instance id makes the result independent of the order of waking, so main picks
    // the lowest id among several tagged cameras.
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
    // A main camera that draws into a texture is passed over. The greatest depth then wins, and a
    // tie stays with the lower instance id because the comparison is strict.
    if (Camera* m = main(); m && !m->targetTexture_) return m;
    Camera* best = nullptr;
    for (Camera* c : allCameras())
        if (!c->targetTexture_ && (!best || c->depth > best->depth)) best = c;
    return best;
}

} // namespace engine
