/*
 * Keeps two pointer flags, derives one of four states from them and the interactable settings, and
 * writes that state's colour to the target graphic's tint. The pointer handlers set a flag,
 * retint, then raise their event, so listeners already see the new state. LateUpdate retints too,
 * which picks up changes no event reports, such as an edited colour or a canvas group.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::EffectOn(gameObject()).interactable; }

// The order of the tests is the priority. A press whose pointer has left shows Normal, and Pressed
// again on return.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::UpdateTint() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();   // added after the selectable
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->tint = Color::white();
        return;
    }
    Color c;
    switch (currentState()) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // Clamped after multiplying: 0.78 with a multiplier of 2 gives 1.56, stored as 1.
    g->tint = {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
}

void Selectable::OnPointerDown(PointerEventData& e) {
    pointerDown_ = true;
    UpdateTint();
    onPointerDown.Invoke(e);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    pointerDown_ = false;
    UpdateTint();
    onPointerUp.Invoke(e);
}

void Selectable::OnPointerEnter(PointerEventData& e) {
    pointerInside_ = true;
    UpdateTint();
    onPointerEnter.Invoke(e);
}

void Selectable::OnPointerExit(PointerEventData& e) {
    pointerInside_ = false;
    UpdateTint();
    onPointerExit.Invoke(e);
}

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateTint(); }

void Selectable::OnDisable() {
    // Forgotten here so that enabling again does not start from a stale press.
    pointerDown_ = pointerInside_ = false;
    UpdateTint();
}

void Selectable::LateUpdate() { UpdateTint(); }

} // namespace engine
