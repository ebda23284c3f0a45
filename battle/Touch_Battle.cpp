/*
 * Moves the battle camera along the field's x from swipes, tweens and edge limits. Awake picks the
 * camera and the probe's layer mask, Start plays the opening pan, and Update then drives Step once
 * a frame. Step lets ReadSwipe feed a speed into accumulatedMovementX, moves the camera by it
 * while the speed fades, then measures where the view's edges fall and pulls the camera back if
 * they passed a limit. The edges are measured after the move because the pull works on this
 * frame's overshoot.
 */
#include "battle/Touch_Battle.h"

#include <algorithm>
#include <cmath>

#include "battle/DefencesController.h"
#include "battle/MainController.h"
#include "battle/UIController.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "framework/TarvelInjector.h"

using engine::GameObject;
using engine::Vec3;

namespace {
int Screen() { return static_cast<int>(MainController::worldScreen); }
bool HomeScreen() { return Screen() <= 1; }
} // namespace

engine::Transform* Touch_Battle::cameraTransform() const {
    engine::Camera* cam = activeCamera.get();
    return cam ? cam->transform() : nullptr;
}

void Touch_Battle::Awake() {
    if (!uiController) uiController = TarvelInjector::the().InjectInstance<UIController>();
    if (!uiController) uiController = GetComponent<UIController>();
    ChooseCamera();
    // An unknown layer gives a negative index, which can't be shifted; the mask then stays 0 and
    // ProbeEdge reports no hit. Layer 8 would give 256.
    const int layer = engine::LayerMask::NameToLayer(kCameraLayer);
    layerMask = layer >= 0 ? (1 << layer) : 0;
    TarvelInjector::the().SetObject<Touch_Battle>(this);
}

void Touch_Battle::ChooseCamera() {
    const bool home = HomeScreen();
    GameObject* on = GameObject::FindWithTag(home ? "CameraDefence" : "CameraAttack");
    GameObject* off = GameObject::FindWithTag(home ? "CameraAttack" : "CameraDefence");
    if (off && off != on) {
        disabledCamera = off->GetComponent<engine::Camera>();
        off->SetActive(false);
    }
    if (on) activeCamera = on->GetComponent<engine::Camera>();
    for (auto& c : canvasCheck)
        if (engine::Canvas* canvas = c.get()) canvas->worldCamera = activeCamera;
    // Screens 2 and 3 begin at x 61 so that the pan in Start has a way to travel, to 85.
    const int s = Screen();
    if ((s == 2 || s == 3) && cameraTransform()) {
        Vec3 p = cameraTransform()->position();
        p.x = kInvasionStartX + fieldOffsetX;
        cameraTransform()->SetPosition(p);
    }
}

void Touch_Battle::Start() {
    const int s = Screen();
    engine::Transform* t = cameraTransform();
    if (s < 2 || !t) return;
    const float to = (s <= 3 ? kInvasionPanX : kColonyPanX) + fieldOffsetX;
    // Takes 1.25 s of delay and 1.75 s of motion in real time. The callback holds a Ref instead of
    // `this`, because the component may be gone by then.
    engine::Tween::MoveX(t, to, 1.75f)
        .SetDelay(1.25f)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true)
        .SetTarget(t->gameObject())
        .OnComplete([self = engine::Ref<Touch_Battle>(this)] {
            if (Touch_Battle* tb = self.get())
                if (UIController* ui = tb->uiController.get()) ui->ShowLevelUI();
        });
}

void Touch_Battle::OnDestroy() {
    if (TarvelInjector::the().InjectInstance<Touch_Battle>() == this) TarvelInjector::the().RemoveObject<Touch_Battle>(false);
}

void Touch_Battle::MoveCameraToPosition(float position) {
    if (!HomeScreen()) return;
    if (!activeCamera)
        if (GameObject* go = GameObject::FindWithTag("CameraDefence")) activeCamera = go->GetComponent<engine::Camera>();
    engine::Transform* t = cameraTransform();
    if (!t) return;
    // The floor applies before the field's shift: position 42 becomes 50, then fieldOffsetX is
    // added.
    engine::Tween::MoveX(t, std::max(position, kHomeMinX) + fieldOffsetX, 0.5f)
        .SetDelay(0.25f)
        .SetEase(engine::Ease::InOutQuad)
        .SetUpdate(true)
        .SetTarget(t->gameObject());
}

void Touch_Battle::Update() { Step(engine::Time::unscaledDeltaTime(), engine::Time::deltaTime()); }

void Touch_Battle::ReadSwipe(float realDt) {
    // The start of the first touch decides: a drag that began on the interface or while aiming
    // stays off the camera until a new touch begins.
    if (detectBackground && engine::Input::touchCount() >= 1) {
        const engine::Touch t0 = engine::Input::GetTouch(0);
        const bool aiming = DefencesController::IsShootingCatapult || DefencesController::IsShootingPower;
        if (t0.phase == engine::TouchPhase::Began)
            isTouchingBackground = !aiming && !engine::EventSystem::IsPointOverUI(t0.position);
        else if (t0.phase == engine::TouchPhase::Ended || t0.phase == engine::TouchPhase::Canceled)
            isTouchingBackground = false;
    }
    if (!isTouchingBackground || engine::Input::touchCount() != 1) return;
    const engine::Touch t = engine::Input::GetTouch(0);
    if (t.phase == engine::TouchPhase::Began) accumulatedMovementX = 0.0f;
    const float width = static_cast<float>(engine::Screen::width());
    if (width <= 0.0f || realDt <= 0.0f) return;
    // Speed in screen widths per second: 108 pixels of a 1080 pixel width in 0.02 s give 0.1 /
    // 0.02 = 5.
    const float v = t.deltaPosition.x / width / realDt;
    if (v == 0.0f || !std::isfinite(v)) return;
    if (!HomeScreen()) {
        // Away, finger and glide share a sign, so a negative product means the finger turned
        // round; the old glide is dropped instead of being worked off first.
        if (v * accumulatedMovementX < 0.0f) accumulatedMovementX = 0.0f;
        accumulatedMovementX += v;
    } else {
        // At home the stored speed has the opposite sign to the finger, so here a positive product
        // is the reversal.
        if (v * accumulatedMovementX > 0.0f) accumulatedMovementX = 0.0f;
        accumulatedMovementX -= v;
        if (!scrollHintRemoved_) {
            scrollHintRemoved_ = true;
            if (UIController* ui = uiController.get()) ui->RemoveScrollHint();
        }
    }
}

void Touch_Battle::Step(float realDt, float gameDt) {
    ReadSwipe(realDt);
    float move = 0.0f;
    if (std::fabs(accumulatedMovementX) > accumulatedThreshold) {
        move = accumulatedMovementX * realDt;
        // With 0.02 s and a speed of 5, move is 0.1 and the speed drops by 0.55 to 4.45.
        accumulatedMovementX -= move * speedResistance;
    } else {
        accumulatedMovementX = 0.0f;
    }
    // The cap follows game time: while the game is frozen it is 0 and the glide can't move the
    // camera, though the stored speed still fades in real time.
    const float limit = 0.9f * 10.0f * gameDt;
    amountMove = std::clamp(move, -limit, limit);
    engine::Transform* t = cameraTransform();
    if (!t) return;
    if (amountMove != 0.0f) {
        Vec3 p = t->position();
        p.x += amountMove * speedScroll;
        t->SetPosition(p);
    }
    MeasureEdges();
    KeepInside(gameDt);
}

bool Touch_Battle::ProbeEdge(engine::Vec2 viewport, float& x) const {
    if (edgeProbe) return edgeProbe(viewport, x);
    engine::Camera* cam = activeCamera.get();
    if (!cam || layerMask == 0) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ViewportPointToRay(viewport), hit, engine::Physics::kInfinity, layerMask)) return false;
    x = hit.point.x;
    return true;
}

void Touch_Battle::MeasureEdges() {
    float x = 0.0f;
    // A ray that misses leaves the edge's last measured value in place.
    if (ProbeEdge({0.0f, 0.5f}, x)) {
        cameraEdgeLeft = x;
        leftMeasured_ = true;
    }
    if (ProbeEdge({1.0f, 0.5f}, x)) {
        cameraEdgeRight = x;
        rightMeasured_ = true;
    }
}

void Touch_Battle::KeepInside(float gameDt) {
    // An edge never measured (no colliders under the view) sets no limit.
    engine::Transform* t = cameraTransform();
    // The pull grows with the overshoot up to 2 units: 0.5 too far at 0.02 s moves 10 * 0.02 * 0.5
    // = 0.1. Clearing the glide stops it from pushing on against the limit. Step has already made
    // sure `t` isn't null.
    auto pull = [&](float overshoot, float direction) {
        Vec3 p = t->position();
        p.x += direction * 10.0f * gameDt * std::min(overshoot, 2.0f);
        t->SetPosition(p);
        accumulatedMovementX = 0.0f;
    };
    if (HomeScreen()) {
        const float left =
            (MainController::worldScreen == WorldScreen::UpgradeStarted ? kHomeLeftWave : kHomeLeftIdle) + fieldOffsetX;
        const float right = kHomeRight + fieldOffsetX;
        if (rightMeasured_ && cameraEdgeRight > right) pull(cameraEdgeRight - right, -1.0f);
        if (leftMeasured_ && cameraEdgeLeft < left) pull(left - cameraEdgeLeft, +1.0f);
    } else {
        // The away view has the larger x on its left, so the tests are mirrored: before the shift,
        // the right edge may not fall below 24.7 nor the left rise above 69.9.
        const float right = kAwayRight + fieldOffsetX, left = kAwayLeft + fieldOffsetX;
        if (rightMeasured_ && cameraEdgeRight < right) pull(right - cameraEdgeRight, +1.0f);
        if (leftMeasured_ && cameraEdgeLeft > left) pull(cameraEdgeLeft - left, -1.0f);
    }
}
