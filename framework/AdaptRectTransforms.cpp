/*
 * Shifts each listed rectangle once at start, skipping empty references, when UIAdapter reports a
 * notched screen.
 */
#include "framework/AdaptRectTransforms.h"

#include "framework/UIAdapter.h"

void AdaptRectTransforms::Start() {
    if (!UIAdapter::IsIPhoneX()) return;
    for (auto& rect : objectsTransform)
        if (rect) rect->SetAnchoredPosition(rect->anchoredPosition() + anchoredPosition);
}
