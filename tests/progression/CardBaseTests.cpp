/*
 * Checks that a card's type follows from its effect, and its bonus from effect and grade together.
 */
#include "progression/CardBase.h"

#include <gtest/gtest.h>

#include "state/ConfigPrefsController.h"

namespace {

TEST(CardBase, EffectDecidesTypeAndBonus) {
    CardBase empty;
    EXPECT_EQ(empty.effect, CardEffect::None);
    EXPECT_EQ(empty.bonusValue(), 0.0f);
    // Without an effect the given grade is dropped: Gold goes in, Bronze comes out.
    CardBase none(CardEffect::None, CardGrade::Gold);
    EXPECT_EQ(none.grade, CardGrade::Bronze);
    EXPECT_EQ(none.bonusValue(), 0.0f);

    CardBase cavalry(CardEffect::CavalryDamage, CardGrade::Silver);
    EXPECT_EQ(cavalry.type, CardType::Offensive);
    EXPECT_EQ(cavalry.bonusValue(), 60.0f);
    CardBase archer(CardEffect::ArcherDamage, CardGrade::Bronze);
    EXPECT_EQ(archer.type, CardType::Defensive);
    EXPECT_EQ(archer.bonusValue(), 30.0f);
    // Gold gives 60 here, as Silver does for cavalry: each effect has its own scale.
    CardBase wall(CardEffect::ExtraWallLife, CardGrade::Gold);
    EXPECT_EQ(wall.type, CardType::Defensive);
    EXPECT_EQ(wall.bonusValue(), 60.0f);
}

} // namespace
