/*
 * Starts up to five independent tweens from the values set on the component: rotation, scale, x, y
 * and alpha. Each has its own ease, delay and loop mode, except that x and y share theirs. The
 * settings are read once in Start, so changing them later does not alter running tweens.
 */
#include "framework/SpriteTransform.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

float SpriteTransform::alpha() const {
    if (auto* group = GetComponent<engine::CanvasGroup>()) return group->alpha;
    if (auto* graphic = GetComponent<engine::Graphic>()) return graphic->color.a;
    return 1.0f;
}

// Searches in the same order as alpha(), so that the tween reads and writes the same target.
void SpriteTransform::SetAlpha(float a) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = a;
    else if (auto* graphic = GetComponent<engine::Graphic>()) graphic->color.a = a;
}

void SpriteTransform::Start() {
    engine::Transform* t = transform();
    // Taken before any tween starts, since move is an offset: start.x 100 with move.x 20 ends at
    // 120.
    const engine::Vec3 start = t->localPosition;
    // Applied at once, so the object already shows alphaInit during delayAlpha.
    if (alphaTime > 0.0f) SetAlpha(alphaInit);
    if (angle != 0.0f) {
        auto tw = engine::Tween::RotateAround(t, engine::Vec3{0, 0, 1}, rotInvert ? -360.0f : 360.0f, rotTime);
        ApplyLoop(tw.SetEase(rotEase).SetDelay(delayRot), rotLoop);
    }
    if (scale != 1.0f) {
        auto tw = engine::Tween::Scale(t, engine::Vec3{scale, scale, scale}, scaleTime);
        ApplyLoop(tw.SetEase(scaleEase).SetDelay(delayScale), scaleLoop);
    }
    if (move.x != 0.0f) {
        auto tw = engine::Tween::MoveLocalX(t, start.x + move.x, moveTime);
        ApplyLoop(tw.SetEase(moveEase).SetDelay(delayMove), moveLoop);
    }
    if (move.y != 0.0f) {
        auto tw = engine::Tween::MoveLocalY(t, start.y + move.y, moveTime);
        ApplyLoop(tw.SetEase(moveEase).SetDelay(delayMove), moveLoop);
    }
    if (alphaTime > 0.0f) {
        // The callbacks hold a Ref and test it, as they may run after the component is gone.
        engine::Ref<SpriteTransform> self(this);
        auto tw = engine::Tween::To(
            this, [self] { return self ? self->alpha() : 0.0f; },
            [self](float a) {
                if (self) self->SetAlpha(a);
            },
            alphaTarget, alphaTime);
        ApplyLoop(tw.SetEase(alphaEase).SetDelay(delayAlpha), alphaLoop);
    }
}
