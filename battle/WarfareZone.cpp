/*
 * Turns pointer input into a point on the aiming layer and reports the result to the
 * DefencesController. Update runs the aim as a small state machine on touchStarted: a press that
 * hits the field sets it, and TryDispatchTarget clears it. While it is set, each unblocked frame
 * casts a ray again and moves the marker to the hit. RayHit depends on the mask taken in Start and
 * on the camera from TakeCamera, which it looks for again when the reference is empty.
 */
#include "battle/WarfareZone.h"

#include "battle/DefenceCommon.h"
#include "battle/DefencesController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"

using engine::GameObject;
using engine::Vec3;

void WarfareZone::Start() {
    layer_mask = engine::LayerMask::GetMask("Warfare");
    TakeCamera();
}

void WarfareZone::TakeCamera() {
    const int s = defences::Screen();
    // Screens 2 and above use the attack camera, the lower ones the defence camera; if the tagged
    // one is missing, the main camera serves.
    GameObject* cam = GameObject::FindWithTag(s >= 2 ? "CameraAttack" : "CameraDefence");
    enabledCamera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    if (!enabledCamera) enabledCamera = engine::Camera::main();
}

bool WarfareZone::InputBlocked() {
    if (engine::Time::timeScale() == 0.0f) return true;
    auto* layers = TarvelInjector::the().InjectInstance<UILayersController>();
    return layers && !layers->onBaseLayer();
}

bool WarfareZone::RayHit(engine::Vec2 screenPoint, Vec3& hit) {
    if (!enabledCamera) TakeCamera();
    engine::Camera* cam = enabledCamera.get();
    // The mask is still zero before Start, and no ray could hit anything with it.
    if (!cam || layer_mask == 0) return false;
    const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
    const int n = engine::Physics::RaycastNonAlloc(ray.origin, ray.direction, hitResults.data(),
                                                   static_cast<int>(hitResults.size()), kRayLength, layer_mask,
                                                   engine::QueryTriggerInteraction::Collide);
    if (n <= 0) return false;
    hit = hitResults[0].point;
    return true;
}

void WarfareZone::Update() {
    if (InputBlocked()) return;
    const engine::Vec2 pointer = engine::Input::mousePosition();
    Vec3 hit;
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on a button or panel is the interface's, not an aim.
        if (!engine::EventSystem::IsPointerOverGameObject(0) && RayHit(pointer, hit)) {
            positionTarget = {hit.x, 0.05f, hit.z};
            if (GameObject* old = targetObject.get()) engine::Destroy(old);
            targetObject = engine::Resources::Instantiate(templateTarget, positionTarget,
                                                          engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
            touchStarted = true;
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        // A tap on the interface with no aim under way is no cancel either.
        if (!touchStarted && engine::EventSystem::IsPointerOverGameObject(0)) return;
        if (touchStarted && RayHit(pointer, hit)) TryDispatchTarget(false, {hit.x, 0.05f, hit.z});
        TryDispatchTarget(true, positionTarget);
    }
    if (!touchStarted) return;
    // A drag that leaves the field ends the aim at once, with the last good point, instead of
    // waiting for the release.
    if (!RayHit(pointer, hit)) {
        TryDispatchTarget(true, positionTarget);
        return;
    }
    positionTarget = {hit.x, 0.05f, hit.z};
    if (GameObject* marker = targetObject.get()) marker->transform()->SetPosition(positionTarget);
}

void WarfareZone::TryDispatchTarget(bool isCanceled, Vec3 position) {
    if (GameObject* marker = targetObject.get()) engine::Destroy(marker);
    // The aim's state is reset before the controller is told, so the aim is over even when no
    // controller is linked.
    targetObject = nullptr;
    touchStarted = false;
    DefencesController* ui = uiController.get();
    if (!ui) return;
    if (DefencesController::IsShootingCatapult) ui->FinishedCatapultShoot(isCanceled, position);
    else if (DefencesController::IsShootingPower) ui->FinishedPowerShoot(isCanceled, position);
}
