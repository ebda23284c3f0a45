/*
 * Builds a card from an effect and a grade: effects 1 to 5 are offensive, the other real ones
 * defensive.
 */
#include "progression/CardBase.h"

#include "state/ConfigPrefsController.h"

CardBase::CardBase(CardEffect effect, CardGrade grade) {
    if (effect == CardEffect::None) return;
    this->grade = grade;
    this->effect = effect;
    const int e = EnumValue(effect);
    type = (e >= 1 && e <= 5) ? CardType::Offensive : CardType::Defensive;
    bonusValue_ = ConfigPrefsController::GetCardEffectAmount(effect, grade);
}

int CardBase::GetCardTypeEffectIndex(CardEffect effect) {
    const int e = EnumValue(effect);
    if (e < 1) return -1;
    // Effect 7 gives 1; effect 11 gives 5, which becomes -1.
    const int index = e <= 5 ? e - 1 : e - 6;
    return index >= 0 && index < 5 ? index : -1;
}
