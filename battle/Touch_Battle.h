#pragma once
// The battle camera: picks the home or the away camera for the screen, plays
// the opening pan of an invasion or colony defence, turns one-finger swipes on
// the field into a horizontal glide with inertia, keeps the view inside the
// field's limits, and moves the home camera on request.
#include <functional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class UIController;

class Touch_Battle : public engine::Component {
public:
    static constexpr const char* kCameraLayer = "CameraColliders";
    // Limits of the view's edges, in field x.
    static constexpr float kHomeRight = 57.6f;
    static constexpr float kHomeLeftWave = 29.5f;
    static constexpr float kHomeLeftIdle = 17.0f;
    static constexpr float kAwayRight = 24.7f;
    static constexpr float kAwayLeft = 69.9f;
    static constexpr float kInvasionStartX = 61.0f;
    static constexpr float kInvasionPanX = 85.0f;
    static constexpr float kColonyPanX = 61.0f;
    static constexpr float kHomeMinX = 50.0f;
    // The numbers above are for a field whose home view sits at x 61; the main
    // scene sets how far its own field is shifted from that.
    static constexpr float kHomeViewX = 61.0f;
    static inline float fieldOffsetX = 0.0f;

    bool isTouchingBackground = false;
    engine::Ref<engine::Camera> activeCamera, disabledCamera;
    int layerMask = 0;
    std::vector<engine::Ref<engine::Canvas>> canvasCheck;
    float accumulatedMovementX = 0.0f;
    float accumulatedThreshold = 0.001f;
    float speedScroll = 7.5f;
    float speedResistance = 5.5f;
    float amountMove = 0.0f;
    float cameraEdgeLeft = 0.0f, cameraEdgeRight = 0.0f;
    engine::Ref<UIController> uiController;
    // Where a viewport point's ray meets the field's camera colliders (x), if it does.
    // Tests replace it; the default casts against "CameraColliders".
    std::function<bool(engine::Vec2 viewport, float& x)> edgeProbe;
    // A touch that begins off the interface counts as a touch on the background
    // (the scene has no background touch area of its own).
    bool detectBackground = true;

    engine::Transform* cameraTransform() const;
    void TouchingBackground(bool touching) { isTouchingBackground = touching; }
    void MoveCameraToPosition(float position);

    // One frame of the glide with the given real and game frame times.
    void Step(float realDt, float gameDt);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ChooseCamera();
    void ReadSwipe(float realDt);
    void MeasureEdges();
    void KeepInside(float gameDt);
    bool ProbeEdge(engine::Vec2 viewport, float& x) const;
    bool leftMeasured_ = false, rightMeasured_ = false;
    bool scrollHintRemoved_ = false;
};
