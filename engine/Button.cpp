/*
 * Passes a click on to onClick, dropping it while disabled or not interactable.
 */
#include "engine/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine
