/*
 * Starts an endless yoyo tween: 0.3 s up and 0.3 s back, so a full pulse takes 0.6 s.
 */
#include "framework/SizeSimpleAnimation.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

void SizeSimpleAnimation::Awake() {
    engine::Tween::Scale(transform(), engine::Vec3{1.1f, 1.1f, 1.1f}, 0.3f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}
