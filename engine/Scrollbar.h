#pragma once
// A scroll bar: a value from 0 to 1 set by pressing or dragging along its
// rectangle; its handle covers `size` of the track at the value's place.
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Selectable.h"

namespace engine {

class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { BottomToTop, TopToBottom };

    Direction direction = Direction::BottomToTop;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);               // clamped to 0..1; raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }  // the handle's share of the track, 0..1
    void SetSize(float s);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    float value_ = 0.0f;
    float size_ = 0.2f;
};

} // namespace engine
