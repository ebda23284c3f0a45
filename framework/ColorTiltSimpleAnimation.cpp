/*
 * Starts an endless colour tween whose callbacks hold a Ref, so a step after the graphic is
 * destroyed reads a default colour and writes nothing.
 */
#include "framework/ColorTiltSimpleAnimation.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Tween.h"

void ColorTiltSimpleAnimation::Start() {
    auto* graphic = GetComponent<engine::Graphic>();
    if (!graphic) return;
    engine::Ref<engine::Graphic> ref(graphic);
    engine::Tween::Color(
        graphic, [ref] { return ref ? ref->color : engine::Color{}; },
        [ref](engine::Color c) {
            if (ref) ref->color = c;
        },
        colorTilt, timeTilt)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}
