/*
 * Start launches one endless tween that restarts after each 360 degree turn; without an image
 * nothing runs.
 */
#include "framework/TweenRotateLoop.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

void TweenRotateLoop::Start() {
    if (!image) return;
    engine::Tween::RotateAround(image->transform(), engine::Vec3{0, 0, -1}, 360.0f, rotationTime)
        .SetLoops(-1, engine::LoopType::Restart);
}
