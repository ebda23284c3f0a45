#pragma once
// A slider from minValue to maxValue, set by pressing or dragging along its
// rectangle. Its fill rectangle's anchors follow the value (left to right or
// bottom to top), and its handle is anchored at the value.
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);                  // raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    float value_ = 0.0f;
};

} // namespace engine
