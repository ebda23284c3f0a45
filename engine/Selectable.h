#pragma once
// The base of buttons, sliders and toggles: interactable, the colour tint of
// its target graphic by state, and pointer events with the pointer id.
#include "engine/Delegate.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/UIEvents.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;   // the graphic on this object when not set

    // Raised for every pointer, whatever interactable says (handlers check the id).
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerEnter;
    Event<const PointerEventData&> onPointerExit;

    // interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Applies the state's colour to the target graphic.
    void UpdateTint();

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

} // namespace engine
