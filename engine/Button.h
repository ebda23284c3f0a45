#pragma once
// A button: onClick is raised when a press is released over the same button,
// while it is active and interactable.
#include "engine/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace engine
