/*
 * Turns the figure once, on Awake, to suit the current screen, then raises its Order trigger on
 * request.
 */
#include "battle/WallGeneral.h"

#include "battle/DefenceCommon.h"
#include "engine/Animator.h"

void WallGeneral::Awake() {
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    if (!mySpriteTransform && animator) mySpriteTransform = animator->gameObject();
    const int s = defences::Screen();
    // Minus one marks a screen with no yaw of its own, where the figure keeps its rotation.
    const float yaw = s == 0 ? 340.0f : s == 2 ? 200.0f : s == 4 ? 20.0f : -1.0f;
    if (engine::GameObject* sprite = mySpriteTransform.get(); sprite && yaw >= 0.0f) {
        const engine::Vec3 e = sprite->transform()->localEulerAngles();
        sprite->transform()->SetLocalEulerAngles({e.x, yaw, e.z});
    }
}

void WallGeneral::GiveOrder() {
    if (auto* a = animator.get()) a->SetTrigger("Order");
}
