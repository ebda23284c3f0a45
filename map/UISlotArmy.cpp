/*
 * Fills or empties one slot by setting or clearing its sprite and price, with alpha 0 hiding the
 * image while it has no sprite.
 */
#include "map/UISlotArmy.h"

void UISlotArmy::AddUnit(const std::string& imageSoldier_, const std::string& textCost) {
    if (auto* image = imageSoldier.get()) {
        image->sprite = imageSoldier_;
        image->color.a = 1.0f;
    }
    if (auto* text = textCostSoldier.get()) text->text = textCost;
}

void UISlotArmy::RemoveUnit() {
    if (auto* image = imageSoldier.get()) {
        image->sprite.clear();
        image->color.a = 0.0f;
    }
    if (auto* text = textCostSoldier.get()) text->text.clear();
}
