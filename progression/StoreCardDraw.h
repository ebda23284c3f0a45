#pragma once
// The card draw behind card packs and offer-pack card items. It is the card
// service's draw unless a test puts its own in.
#include <functional>

#include "progression/CardBase.h"
#include "state/GameEnums.h"

class StoreCardDraw {
public:
    static inline std::function<CardBase(ChestGrade)> draw;
    static CardBase Draw(ChestGrade chestGrade);
};
