#pragma once
// One owned, drawn or slotted card. A card made with effect None is the empty
// battle slot: every field stays 0.
#include "state/GameEnums.h"

class CardBase {
public:
    CardBase() = default;
    CardBase(CardEffect effect, CardGrade grade);

    CardType type = CardType::Defensive;
    CardGrade grade = CardGrade::Bronze;
    CardEffect effect = CardEffect::None;

    // The effect's index within its type (0..4); -1 for None or out of range.
    static int GetCardTypeEffectIndex(CardEffect effect);

    // The card's percentage.
    float bonusValue() const { return bonusValue_; }

private:
    float bonusValue_ = 0.0f;
};
