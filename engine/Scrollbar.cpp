/*
 * Keeps a value and a handle size, both held to 0..1, and shows them through the handle's vertical
 * anchors. SetFromPointer does the reverse, turning a press or drag into a value that goes through
 * SetValue.
 */
#include "engine/Scrollbar.h"

namespace engine {

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Mathf::Clamp01(v);
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping, so pushing further past an end raises no event.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    float free = 1.0f - size_;
    // From bottom to top, size 0.25 and value 0.5 leave 0.75 free and put the handle at 0.375 to
    // 0.625.
    float start = direction == Direction::BottomToTop ? value_ * free : (1.0f - value_) * free;
    handle->anchorMin = {0.0f, start};
    handle->anchorMax = {1.0f, start + size_};
}

void Scrollbar::SetFromPointer(Vec2 screen) {
    Rect r = RectTransform::Of(gameObject())->ScreenRect();
    float track = r.height * (1.0f - size_);
    // A handle as long as the track has nowhere to go, and the division below would be by zero.
    if (track <= 0) return;
    // The handle's centre follows the pointer.
    float t = Mathf::Clamp01((screen.y - r.y - r.height * size_ * 0.5f) / track);
    SetValue(direction == Direction::BottomToTop ? t : 1.0f - t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace engine
