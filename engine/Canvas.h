#pragma once
// The root of a UI tree. Screen canvases fill the screen: their rectangle is the
// screen divided by the scale factor, so a 1920 x 1080 reference resolution on a
// 1280 x 720 screen draws every unit at 2/3 of a pixel. World-space canvases are
// placed and sized by their own RectTransform and seen through a camera.
//
// Draw and touch order: world-space and camera canvases below overlay ones, then
// by sortingOrder, then creation order; inside a canvas, parents below children
// and later siblings on top. A canvas below another with overrideSorting sorts by
// its own sortingOrder.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;   // nested canvases only
    Ref<Camera> worldCamera;        // camera and world canvases; the main camera when null

    // The scaler.
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;   // 0 follows the width, 1 the height
    float constantScaleFactor = 1.0f;

    // Touches are looked for on this canvas's images and texts.
    bool acceptsTouches = true;

    // Pixels per canvas unit (the root canvas's for a nested one).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // A canvas that draws in its own place in the order (a root, or overrideSorting).
    bool sortsOnItsOwn() const;
    // The camera a world-space canvas is seen through (may be null).
    Camera* eventCamera() const;

    // The canvases that sort on their own, active and enabled, bottom first.
    static std::vector<Canvas*> SortedCanvases();

    void Awake() override;
    void OnDestroy() override;

    // Screen canvases place their own rectangle over the screen (RectTransform calls it).
    void DriveRootRect() const;
};

} // namespace engine
