/*
 * Start records the target's resting scale, and the pointer handlers pass ScaleTo either that
 * scale or an enlarged one. Every goal is worked out from the recorded scale, not the current one,
 * so quick repeated presses do not add up.
 */
#include "framework/UIButtonScaleEffect.h"

void UIButtonScaleEffect::Start() {
    if (targetObject) initialScale_ = targetObject->transform()->localScale;
    started_ = true;
}

void UIButtonScaleEffect::ScaleTo(engine::Vec3 scale) {
    if (!started_ || !targetObject) return;
    // One press tween at a time, so a quick release is not fought by the grow.
    tween_.Kill();
    tween_ = engine::Tween::Scale(targetObject->transform(), scale, kScaleTime).SetUpdate(true);
}

void UIButtonScaleEffect::OnPointerDown(engine::PointerEventData& e) {
    if (e.pointerId != 0) return;
    // A resting scale of (1, 1, 1) with 0.1 added gives (1.1, 1.1, 1); z is left alone.
    ScaleTo({initialScale_.x + scaleAddValue, initialScale_.y + scaleAddValue, initialScale_.z});
}

void UIButtonScaleEffect::OnPointerUp(engine::PointerEventData& e) {
    if (e.pointerId == 0) ScaleTo(initialScale_);
}

void UIButtonScaleEffect::OnPointerExit(engine::PointerEventData& e) {
    if (e.pointerId == 0) ScaleTo(initialScale_);
}
