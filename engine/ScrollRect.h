#pragma once
// A scroll view: dragging inside the viewport moves the content, kept inside
// the viewport's bounds (Elastic behaves as Clamped), with inertia after a
// release on the real-time clock. Buttons in the content lose their press (and
// their click) once the finger has dragged more than the drag threshold.
#include "engine/Delegate.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/UIEvents.h"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;     // this object's rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    Event<Vec2> onValueChanged;      // the normalised position

    Vec2 velocity() const { return velocity_; }   // screen pixels per second
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetNormalizedPosition(Vec2 p);
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    // Moves the content by a screen offset, clamped; true if it moved.
    bool MoveContent(Vec2 screenOffset);
    Vec2 ClampOffset(Vec2 screenOffset) const;
    bool dragging_ = false;
    Vec2 lastPointer_{};
    Vec2 velocity_{};
};

} // namespace engine
