/*
 * Starts one endless tween whose target is fixed from the position at Start.
 */
#include "framework/ArrowAnimation.h"

#include "engine/GameObject.h"

void ArrowAnimation::Start() {
    engine::Tween::Move(transform(), transform()->position() + movePlusVector, moveTime)
        .SetEase(moveEase)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}
