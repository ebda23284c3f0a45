#pragma once
// The world map's camera: one finger pans, two pinch-zoom, and the view stays
// inside the current region's limits. A region change glides the camera
// behind a black fade. The position and region outlive scene loads, so the
// map reopens where the last battle's city was tapped.
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class UILayersController;

class Touch_Map : public engine::Component {
public:
    static inline engine::Vec3 InitialCameraPosition{10.0f, 1.0f, -100.0f};
    static inline engine::Vec3 LastPositionCamera{10.0f, 1.0f, -100.0f};
    static inline bool isInEgyptRegion = false;
    static void ResetCameraPosition() {
        LastPositionCamera = InitialCameraPosition;
        isInEgyptRegion = false;
    }

    // Set in the scene.
    float moveSpeedMin = 12.0f;
    float moveSpeedMax = 40.0f;
    float zoomSpeed = 6.0f;
    float zoomMin = 3.0f;
    float zoomMax = 10.5f;
    engine::Ref<engine::Camera> myCamera;
    engine::Ref<engine::Image> transitionFXImage;
    engine::Vec3 egyptReferencePosition{24.75f, -11.0f, -100.0f};
    engine::Vec3 dravikReferencePosition{10.0f, 1.0f, -100.0f};
    float regionTransitionTime = 1.5f;
    std::string easingType = "InOutSine";

    // Run time.
    int touchIndex = -1;
    float startX = 0.0f;
    float startY = 0.0f;
    float limitXLeft = -19.4f;
    float limitXRight = 19.4f;
    float limitYTop = 10.5f;
    float limitYBottom = -10.5f;
    bool isTransitioningToRegion = false;
    float transitionTimePercentageElapsed = 0.0f;
    engine::Ref<UILayersController> uiLayersController;

    void SaveCameraPosition();
    void GoToDravik();
    void GoToEgypt();
    void DoCameraTransitionTo(engine::Vec3 destiny);
    void EndTransitionToRegion();
    void SetCameraLimitsForDravik();
    void SetCameraLimitsForEgypt();

    // The pan speed at an orthographic size: fastest when zoomed out.
    float PanSpeed(float size) const;
    // One correction per axis: left before right, top before bottom.
    void ApplyLimits();
    // The region fade's alpha at a fraction of the move.
    static float FadeAlpha(float t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleTouches();
    void UpdateFade();
    engine::Transform* CameraTransform() const;
};
