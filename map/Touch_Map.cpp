/*
 * Each frame advances the region fade, then handles touches and pulls the view back inside the
 * limits, in that order, so an overshoot is corrected in the same frame. Both are skipped during a
 * region change or while a layer lies over the base one. That pause matters: a region change swaps
 * the limits at once while the camera is still travelling, and ApplyLimits would otherwise drag it
 * to the new region ahead of the tween. The tween's completion lifts the pause.
 */
#include "map/Touch_Map.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"

void Touch_Map::Awake() {
    // The region is static but the limits belong to the instance, so a new map derives them again
    // from the remembered region.
    if (isInEgyptRegion)
        SetCameraLimitsForEgypt();
    else
        SetCameraLimitsForDravik();
    // Must come before CameraTransform, which reads myCamera, or the remembered position would not
    // be restored.
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    if (engine::Transform* cam = CameraTransform()) cam->SetPosition(LastPositionCamera);
    TarvelInjector::the().SetObject<Touch_Map>(this);
}

void Touch_Map::Start() {
    uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
}

void Touch_Map::OnDestroy() {
    if (TarvelInjector::the().TryGet<Touch_Map>() == this) TarvelInjector::the().RemoveObject<Touch_Map>(false);
}

engine::Transform* Touch_Map::CameraTransform() const {
    engine::Camera* cam = myCamera.get();
    return cam ? cam->transform() : nullptr;
}

void Touch_Map::SaveCameraPosition() {
    if (engine::Transform* cam = CameraTransform()) LastPositionCamera = cam->position();
}

// The limits bound the visible edges, not the camera's centre. At an orthographic size of 10.5 the
// view is 21 units high, exactly the distance from -10.5 to 10.5.
void Touch_Map::SetCameraLimitsForDravik() {
    limitXLeft = -19.4f;
    limitXRight = 19.4f;
    limitYTop = 10.5f;
    limitYBottom = -10.5f;
}

void Touch_Map::SetCameraLimitsForEgypt() {
    limitXLeft = 15.0f;
    limitXRight = 34.5f;
    limitYTop = -2.0f;
    limitYBottom = -20.0f;
}

float Touch_Map::PanSpeed(float size) const {
    // closeness runs from 0 at zoomMax to 1 at zoomMin. With the defaults, size 6 gives (10.5 - 6)
    // / 7.5 = 0.6 and a speed of 40 - 28 * 0.6 = 23.2. An empty zoom range gives moveSpeedMax
    // instead of dividing by zero.
    const float span = zoomMax - zoomMin;
    const float closeness = span != 0.0f ? std::clamp((zoomMax - size) / span, 0.0f, 1.0f) : 0.0f;
    return moveSpeedMax + (moveSpeedMin - moveSpeedMax) * closeness;
}

// Rises over the first 30% of the move, holds full black, and falls over the last 30%. At 0.15 the
// alpha is 0.495, and at 1.0 it is about 0.01, just before the image is switched off. The clamps
// cover fractions past 1, which a long last frame can produce.
float Touch_Map::FadeAlpha(float t) {
    if (t <= 0.3f) return std::min(1.0f, std::max(0.0f, 3.3f * t));
    if (t < 0.7f) return 1.0f;
    return 1.0f - std::min(1.0f, std::max(0.0f, 3.3f * (t - 0.7f)));
}

void Touch_Map::Update() {
    UpdateFade();
    if (isTransitioningToRegion) return;
    if (auto* layers = uiLayersController.get(); layers && !layers->onBaseLayer()) return;
    HandleTouches();
    ApplyLimits();
}

void Touch_Map::HandleTouches() {
    engine::Camera* cam = myCamera.get();
    engine::Transform* camT = CameraTransform();
    if (!cam || !camT) return;
    const int count = engine::Input::touchCount();
    const float dt = engine::Time::deltaTime();
    if (count == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                startX = touch.position.x;
                startY = touch.position.y;
                touchIndex = touch.fingerId;
                break;
            case engine::TouchPhase::Moved:
                // Only the finger whose start was recorded may pan; for another one the distance
                // would be measured from a point it never touched.
                if (touch.fingerId == touchIndex) {
                    const float speed = PanSpeed(cam->orthographicSize);
                    // The drag is a fraction of the screen, which makes panning independent of
                    // resolution. On a 1920-pixel width, 96 pixels are 0.05; at speed 40 and a
                    // 0.02 s frame the camera moves 0.04 units, against the finger, so the map
                    // appears to follow it.
                    const float dx = (touch.position.x - startX) / static_cast<float>(engine::Screen::width());
                    const float dy = (touch.position.y - startY) / static_cast<float>(engine::Screen::height());
                    camT->localPosition.x += -speed * dx * dt;
                    camT->localPosition.y += -speed * dy * dt;
                    // The start moves along with the finger, so each event pans by the newest
                    // stretch and not by the whole drag again.
                    startX = touch.position.x;
                    startY = touch.position.y;
                }
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                startX = startY = 0.0f;
                touchIndex = -1;
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    } else if (count >= 2) {
        // Drops the pan: when one finger lifts after a pinch, the other no longer matches
        // touchIndex and cannot pan until a new touch begins, which avoids a jump.
        touchIndex = -1;
        startX = startY = 0.0f;
        const engine::Touch a = engine::Input::GetTouch(0);
        const engine::Touch b = engine::Input::GetTouch(1);
        // Last frame's positions are rebuilt from the deltas, so a pinch needs no state kept
        // between frames.
        const engine::Vec2 aPrev{a.position.x - a.deltaPosition.x, a.position.y - a.deltaPosition.y};
        const engine::Vec2 bPrev{b.position.x - b.deltaPosition.x, b.position.y - b.deltaPosition.y};
        const float before = std::hypot(aPrev.x - bPrev.x, aPrev.y - bPrev.y);
        const float now = std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
        // Positive when the fingers close in, which enlarges the view. Only the sign counts: going
        // from 300 to 280 pixels apart or from 300 to 200 both add zoomSpeed * dt, 0.12 in a 0.02
        // s frame.
        const float diff = before - now;
        float size = cam->orthographicSize;
        if (diff > 0.0f && size < zoomMax)
            size += zoomSpeed * dt;
        else if (diff < 0.0f && size > zoomMin)
            size -= zoomSpeed * dt;
        // A step starting just inside a bound can pass it, so the result is clamped again.
        cam->orthographicSize = std::clamp(size, zoomMin, zoomMax);
    }
}

void Touch_Map::ApplyLimits() {
    engine::Camera* cam = myCamera.get();
    engine::Transform* camT = CameraTransform();
    if (!cam || !camT) return;
    const float nearPlane = cam->nearClipPlane;
    // The corners are taken in world space at the current zoom, so the same limits work for every
    // size. If the left edge lies at -20.4 and the limit is -19.4, the camera moves right by 1.0.
    const engine::Vec3 bottomLeft = cam->ScreenToWorldPoint({0.0f, 0.0f, nearPlane});
    const engine::Vec3 topRight = cam->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), nearPlane});
    engine::Vec3 p = camT->position();
    if (bottomLeft.x < limitXLeft)
        p.x += limitXLeft - bottomLeft.x;
    else if (topRight.x > limitXRight)
        p.x -= topRight.x - limitXRight;
    if (topRight.y > limitYTop)
        p.y -= topRight.y - limitYTop;
    else if (bottomLeft.y < limitYBottom)
        p.y += limitYBottom - bottomLeft.y;
    camT->SetPosition(p);
}

void Touch_Map::GoToEgypt() {
    isInEgyptRegion = true;
    isTransitioningToRegion = true;
    DoCameraTransitionTo(egyptReferencePosition);
    SetCameraLimitsForEgypt();
    if (auto* fade = transitionFXImage.get()) fade->gameObject()->SetActive(true);
}

void Touch_Map::GoToDravik() {
    isInEgyptRegion = false;
    isTransitioningToRegion = true;
    DoCameraTransitionTo(dravikReferencePosition);
    SetCameraLimitsForDravik();
    if (auto* fade = transitionFXImage.get()) fade->gameObject()->SetActive(true);
}

void Touch_Map::DoCameraTransitionTo(engine::Vec3 destiny) {
    engine::Transform* camT = CameraTransform();
    if (!camT) {
        // Without a camera no tween will ever report completion, so the transition ends here; left
        // set, the flag would block touches for good.
        EndTransitionToRegion();
        return;
    }
    // The tween can outlast this component, so the callback holds a Ref and tests it instead of
    // capturing this.
    engine::Ref<Touch_Map> self(this);
    // The target's z is ignored: the camera keeps its own depth during the glide.
    engine::Tween::Move(camT, {destiny.x, destiny.y, camT->position().z}, regionTransitionTime)
        .SetEase(easingType)
        .OnComplete([self] {
            if (auto* map = self.get()) map->EndTransitionToRegion();
        });
}

void Touch_Map::EndTransitionToRegion() {
    isTransitioningToRegion = false;
    // Back to zero so that the next region change starts its fade from clear.
    transitionTimePercentageElapsed = 0.0f;
    if (auto* fade = transitionFXImage.get()) fade->gameObject()->SetActive(false);
}

void Touch_Map::UpdateFade() {
    if (!isTransitioningToRegion) return;
    // Counts in fractions of the move: a 0.03 s frame adds 0.02 with the default 1.5 s. A duration
    // of zero adds nothing, which avoids the division.
    if (regionTransitionTime > 0.0f) transitionTimePercentageElapsed += engine::Time::deltaTime() / regionTransitionTime;
    if (auto* fade = transitionFXImage.get())
        fade->color = engine::Color{0.0f, 0.0f, 0.0f, FadeAlpha(transitionTimePercentageElapsed)};
}
