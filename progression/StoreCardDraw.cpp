/*
 * Forwards to the replaceable draw if set, otherwise to CardsController.
 */
#include "progression/StoreCardDraw.h"

#include "progression/CardsController.h"

CardBase StoreCardDraw::Draw(ChestGrade chestGrade) {
    return draw ? draw(chestGrade) : CardsController::DrawCard(chestGrade);
}
