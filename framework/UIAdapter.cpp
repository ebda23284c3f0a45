#include "framework/UIAdapter.h"

void UIAdapter::Awake() {
    if (!instance) instance = this;
}

// A destroyed adapter must not be read through the static.
void UIAdapter::OnDestroy() {
    if (instance == this) instance = nullptr;
}
