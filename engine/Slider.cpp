/*
 * Keeps a value within two limits, places the fill and handle by anchors, and turns pointer
 * positions back into values. A press or drag goes from screen position to fraction to SetValue,
 * which clamps, redraws and then notifies, so listeners read the final value.
 */
#include "engine/Slider.h"

#include <cmath>

namespace engine {

// The limits may come in either order, so they are sorted before clamping.
float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping: with the value already at a maximum of 1, asking for 5 raises
    // nothing.
    if (value_ != old) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction, so the handle rests at the start.
    if (minValue == maxValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto set = [&](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The other axis keeps its
    // anchors.
    if (RectTransform* fill = fillRect.get()) {
        Vec2 amin = fill->anchorMin, amax = fill->anchorMax;
        set(amin, reverse ? 1.0f - n : 0.0f);
        set(amax, reverse ? 1.0f : n);
        fill->anchorMin = amin;
        fill->anchorMax = amax;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 amin = handle->anchorMin, amax = handle->anchorMax;
        float a = reverse ? 1.0f - n : n;
        set(amin, a);
        set(amax, a);
        handle->anchorMin = amin;
        handle->anchorMax = amax;
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    Rect r = RectTransform::Of(gameObject())->ScreenRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    // With r.x = 100 and a width of 200, a pointer at 150 gives 0.25, or 0.75 when reversed.
    float t = vertical ? (screen.y - r.y) / len : (screen.x - r.x) / len;
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Clamps again, since the public limits may have changed meanwhile.
    SetValueWithoutNotify(value_);
}

} // namespace engine
