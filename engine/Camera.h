#pragma once
// A camera over the world. It looks along its transform's forward (+z at no
// rotation) with up along the transform's up; the view fills the screen, and its
// aspect follows the screen size.
//
// Screen points are pixels from the bottom-left corner (engine/Screen.h); the z of
// a screen point is the distance in front of the camera along its forward.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class RenderTexture;

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = true;
    float orthographicSize = 5.0f;   // half the view height in world units
    float fieldOfView = 60.0f;       // vertical, degrees (perspective only)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;

    // Where the camera draws: the screen, or its render target once one is set
    // (a camera with a target is never the one the screen shows).
    std::shared_ptr<RenderTexture> targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
    // Draws what the camera sees into its render target; false without one.
    bool Render();

    // Width / height of the view: the target's, else the screen's, unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0; }
    int pixelWidth() const;
    int pixelHeight() const;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // The ray through a screen point: from the near plane along the view.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    // The first active and enabled camera tagged "MainCamera", in creation order.
    static Camera* main();
    // Active and enabled cameras in creation order.
    static std::vector<Camera*> allCameras();
    // The camera the screen is drawn through (cameras with a render target left out): the main one, else the active
    // camera of the greatest depth (drawn last), the first made on a tie. Scenes
    // whose camera carries a tag of their own (the battle's) still show.
    static Camera* shown();

    void Awake() override;
    void OnDestroy() override;

private:
    float aspectOverride_ = 0;
    std::shared_ptr<RenderTexture> targetTexture_;
};

} // namespace engine
