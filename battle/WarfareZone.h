#pragma once
// The aiming surface shown while a catapult shot or a rain is being aimed: a
// press on the field places the target marker, a drag moves it, a release on
// the field fires; a drag off the field, or a release without a press,
// cancels and keeps the weapon loaded. Touches on the interface and touches
// while a window is open above the battle, or the game is frozen, are not aims.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
} // namespace engine

class DefencesController;

class WarfareZone : public engine::Component {
public:
    static constexpr float kRayLength = 500.0f;

    bool touchStarted = false;
    std::string templateTarget = "Defences/TargetMarker";
    engine::Vec3 positionTarget{};
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<DefencesController> uiController;
    int layer_mask = 0;
    std::array<engine::RaycastHit, 4> hitResults{};
    engine::Ref<engine::Camera> enabledCamera;

    void Start() override;
    void Update() override;
    // Ends the aim: the marker goes and the display hears the result.
    void TryDispatchTarget(bool isCanceled, engine::Vec3 position);
    // The first hit on the aiming layer under a screen point.
    bool RayHit(engine::Vec2 screenPoint, engine::Vec3& hit);
    // Whether touches must be left alone this frame (a window above the battle, a frozen game).
    static bool InputBlocked();

private:
    void TakeCamera();
};
