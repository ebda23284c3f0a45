/*
 * Covers the rules behind the cards: rolling a grade from configured chances, building the pools
 * that cards are drawn from, turning slotted cards into battle multipliers and spending them when
 * the battle starts. A draw picks an effect from the pool and a grade from the roll, and hands the
 * card back without storing it. Owned cards, slots, multipliers and chances are static state, so
 * tests set them directly and then read the controller, the hooks or the saved prefs.
 */
#include "progression/CardsController.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/progression/CardsFixture.h"

namespace {

using test::CardsTest;
using P = PlayerSaveController;
using E = CardEffect;
using G = CardGrade;

// The roll runs from 0 to 99 and is compared with running sums: below bronze gives Bronze, below
// bronze plus silver gives Silver, the rest is Gold. With 70, 25 and 5 the borders lie at 70 and
// 95, so 69 is Bronze, 94 Silver and 95 Gold. The gold chance itself does not need to be present
// for Gold to come up.
TEST(CardsGradeRoll, ThresholdsOfTheChances) {
    struct Case {
        const char* text;
        int roll;
        CardGrade grade;
    };
    // Fractions are kept: with 69.5 and 0.5 a roll of 69 is still below 69.5, while 70 is not
    // below the sum of 70.0 and gives Gold. Cutting 69.5 to 69 would turn the first into another
    // grade.
    const Case cases[] = {
        {R"({"bronzeChance":70,"silverChance":25,"goldChance":5})", 0, G::Bronze},
        {R"({"bronzeChance":70,"silverChance":25,"goldChance":5})", 69, G::Bronze},
        {R"({"bronzeChance":70,"silverChance":25,"goldChance":5})", 70, G::Silver},
        {R"({"bronzeChance":70,"silverChance":25,"goldChance":5})", 94, G::Silver},
        {R"({"bronzeChance":70,"silverChance":25,"goldChance":5})", 95, G::Gold},
        {R"({"bronzeChance":70,"silverChance":25,"goldChance":5})", 99, G::Gold},
        {R"({"bronzeChance":70,"silverChance":30})", 99, G::Silver},          // gold never comes
        {R"({"bronzeChance":100})", 99, G::Bronze},
        {R"({"bronzeChance":250,"silverChance":0})", 99, G::Bronze},
        {R"({"goldChance":100})", 0, G::Gold},                               // no bronze or silver keys
        {R"({\"bronzeChance\":50,\"silverChance\":50})", 50, G::Silver},     // backslashes removed
        {R"({"bronzeChance":69.5,"silverChance":0.5})", 69, G::Bronze},      // compared in floating point
        {R"({"bronzeChance":69.5,"silverChance":0.5})", 70, G::Gold},
        {"not json", 99, G::Bronze},   // a broken text never gives the best grade
        {"", 99, G::Bronze},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardsController::GradeForRoll(CardsController::ParseChance(c.text), c.roll), c.grade)
            << c.text << " roll " << c.roll;
}

TEST_F(CardsTest, OnlyGoldChestsUseTheAdvancedChances) {
    // Each text allows a single grade, so the grade that comes out shows which text was used,
    // whatever the roll.
    ConfigPrefsController::cardBasicChanceString = R"({"bronzeChance":100})";
    ConfigPrefsController::cardAdvancedChanceString = R"({"goldChance":100})";
    for (int g = 0; g <= 8; ++g) {
        const auto grade = static_cast<ChestGrade>(g);
        // Repeated because the roll is random: one matching draw could be luck.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(CardsController::GetCardGrade(grade), grade == ChestGrade::Gold ? G::Gold : G::Bronze)
                << EnumName(grade);
    }
}

TEST_F(CardsTest, PoolsFollowTheLevelsAndTechnology) {
    struct Case {
        int wall, arcani, spear, mounted, ranged;
        std::vector<E> defensive, offensive, single;
    };
    // Wall level 21 adds the catapult card and 20 does not. Hero, spear, mounted and ranged
    // progress each add one offensive card. The lists are compared in order: the single pool
    // starts with melee, then the defensive cards, then the offensive ones without a second melee.
    const Case cases[] = {
        {20, 0, 0, 0, 0,
         {E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage},
         {E::MeleeDamage},
         {E::MeleeDamage, E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage}},
        {21, 0, 0, 0, 0,
         {E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage, E::CatapultDamage},
         {E::MeleeDamage},
         {E::MeleeDamage, E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage, E::CatapultDamage}},
        {21, 1, 1, 2, 3,
         {E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage, E::CatapultDamage},
         {E::HeroesDamage, E::SpearDamage, E::CavalryDamage, E::JavalineDamage, E::MeleeDamage},
         {E::MeleeDamage, E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage, E::CatapultDamage,
          E::HeroesDamage, E::SpearDamage, E::CavalryDamage, E::JavalineDamage}},
        {0, 0, 0, 1, 0, {E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage},
         {E::CavalryDamage, E::MeleeDamage},
         {E::MeleeDamage, E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage, E::CavalryDamage}},
    };
    for (const Case& c : cases) {
        P::WallLvl = c.wall;
        // All hero levels are cleared before one is set, so a level from the previous case cannot
        // unlock the hero card here.
        P::heroeLvl = {};
        P::heroeLvl[2] = c.arcani;
        P::UnitsTechSpear[0] = c.spear;
        P::UnitsTechMounted[0] = c.mounted;
        P::UnitsTechRanged[0] = c.ranged;
        EXPECT_EQ(CardsController::DefensivePool(), c.defensive) << "wall " << c.wall;
        EXPECT_EQ(CardsController::OffensivePool(), c.offensive) << "wall " << c.wall;
        EXPECT_EQ(CardsController::SinglePool(), c.single) << "wall " << c.wall;
    }
}

TEST_F(CardsTest, DrawsComeFromThePoolsAndMarkTheFirstDraw) {
    // Bronze at 0 and silver at 100 make each draw Silver, which leaves the effect as the only
    // random part.
    ConfigPrefsController::cardBasicChanceString = R"({"bronzeChance":0,"silverChance":100})";
    EXPECT_FALSE(P::cardWasDrawed());
    std::set<E> drawn;
    // If the five effects are equally likely, the chance that 200 draws miss one of them is far
    // below one in a billion, so the exact set can be compared.
    for (int i = 0; i < 200; ++i) {
        const CardBase card = CardsController::DrawCard(ChestGrade::Bronze);
        EXPECT_EQ(card.grade, G::Silver);
        drawn.insert(card.effect);
    }
    // A new player: the four defences and melee, nothing else.
    EXPECT_EQ(drawn, (std::set<E>{E::MeleeDamage, E::SkillCooldown, E::ArcherDamage, E::ExtraWallLife, E::TowerDamage}));
    EXPECT_TRUE(P::cardWasDrawed());
    // The flag is saved as well as set in memory; the slot panel relies on it to decide whether
    // the selectors slide in.
    EXPECT_EQ(store().GetInt("cardWasDrawedKey", 0), 1);
    // A drawn card is returned, not stored.
    EXPECT_TRUE(P::cardEffectArray.empty());

    // This overload takes the grade as given, so only the effect is drawn.
    const CardBase gold = CardsController::DrawCard(G::Gold);
    EXPECT_EQ(gold.grade, G::Gold);
    EXPECT_NE(gold.effect, E::None);
}

TEST_F(CardsTest, MultipliersFromTheSlotsAndBackToOneWhenCleared) {
    CardsController::SetSlot(0, CardBase(E::HeroesDamage, G::Gold));
    CardsController::SetSlot(1, CardBase(E::ExtraWallLife, G::Bronze));
    CardsController::SetSlot(2, CardBase(E::TowerDamage, G::Silver));
    // The slots must be filled before this call, which derives the multipliers from them.
    CardsController::SetActivatedPowers();
    EXPECT_FLOAT_EQ(CardsController::Power_Attack_DamageHero, 3.1f);
    EXPECT_FLOAT_EQ(CardsController::Power_Defence_WallLife, 1.1f);
    EXPECT_FLOAT_EQ(CardsController::Power_Defence_DamageTower, 1.75f);
    // The hook the battle reads answers the same.
    EXPECT_FLOAT_EQ(CardsHooks::Get().CardMultiplier(E::TowerDamage), 1.75f);
    // An effect that is in no slot answers 1, which leaves the battle value unchanged.
    EXPECT_EQ(CardsController::Multiplier(E::MeleeDamage), 1.0f);

    CardsHooks::Get().ClearSelectedCards();
    // Goes through all ten effects, so a multiplier left over from the last battle would show up
    // whichever card it came from.
    for (int e = 1; e <= 10; ++e) EXPECT_EQ(CardsController::Multiplier(static_cast<E>(e)), 1.0f) << e;
    EXPECT_EQ(P::GetActiveCardCount(), 0);
}

TEST_F(CardsTest, EachSlotHidesOneOwnedCardAndIsSpentAtBattleStart) {
    Own({{E::TowerDamage, G::Silver}, {E::TowerDamage, G::Silver}, {E::TowerDamage, G::Bronze}, {E::MeleeDamage, G::Gold}});
    CardsController::SetSlot(0, CardBase(E::TowerDamage, G::Silver));
    CardsController::SetSlot(1, CardBase(E::ArcherDamage, G::Gold));   // not owned
    CardsController::UpdateCards();
    // Four owned cards less the one Silver tower card in slot 0. The archer card in slot 1 is not
    // owned, so it hides nothing.
    ASSERT_EQ(CardsController::cardsArray().size(), 3u);

    const auto defence = CardsController::GetFilteredCardData(CardType::Defensive, false);
    const int tower = CardBase::GetCardTypeEffectIndex(E::TowerDamage);
    EXPECT_EQ(defence[static_cast<size_t>(tower)].effect, E::TowerDamage);
    EXPECT_EQ(defence[static_cast<size_t>(tower)].totalAmmount, 2);
    // Counted in the order Bronze, Silver, Gold. One of the two Silver cards is in a slot, so one
    // is left beside the Bronze.
    EXPECT_EQ(defence[static_cast<size_t>(tower)].gradeAmmount, (std::vector<int>{1, 1, 0}));
    // Index 0 belongs to the archer card, which the player does not own, so its entry stays empty.
    EXPECT_EQ(defence[0].effect, E::None);
    // The picker hides the slotted effect-and-grade pair.
    const auto picker = CardsController::GetFilteredCardData(CardType::Defensive, true);
    // With the flag set the whole pair of effect and grade goes, including the spare Silver card,
    // and only the Bronze remains.
    EXPECT_EQ(picker[static_cast<size_t>(tower)].totalAmmount, 1);
    EXPECT_EQ(picker[static_cast<size_t>(tower)].gradeAmmount, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(CardsController::GetCardCount(E::TowerDamage, CardType::Defensive).gradeAmmount, (std::vector<int>{1, 1, 0}));

    CardsHooks::Get().ShowCardResume(nullptr);   // battle start: multipliers, then spent
    // Spending removes one copy for the slot, not all copies of the pair: two Silver become one.
    EXPECT_EQ(Owned(E::TowerDamage, G::Silver), 1);
    EXPECT_EQ(Owned(E::TowerDamage, G::Bronze), 1);
    EXPECT_EQ(store().GetInt("playerCards", -1), 3);
    const auto consumed = EventsNamed("consumeCard");
    ASSERT_EQ(consumed.size(), 1u);   // one per removal; the unowned archer card sends nothing
    EXPECT_EQ(consumed[0].Param("cardName"), "SilverTowerDamage");
    // The slot keeps its card, the multiplier its value, until the battle ends.
    EXPECT_EQ(CardsController::Slot(0).effect, E::TowerDamage);
    EXPECT_FLOAT_EQ(CardsController::Power_Defence_DamageTower, 1.75f);
}

// The index counts within a type and starts at 0 for each, so heroes and archers both have 0 and
// it identifies an effect only together with the type. No effect and values outside the enum give
// -1, which must be checked before it is used as an array index.
TEST(CardBaseIndex, EffectIndexWithinItsType) {
    const std::pair<E, int> cases[] = {{E::None, -1},         {E::HeroesDamage, 0}, {E::CavalryDamage, 4},
                                       {E::ArcherDamage, 0},  {E::ExtraWallLife, 4}, {static_cast<E>(12), -1}};
    for (const auto& [effect, index] : cases) EXPECT_EQ(CardBase::GetCardTypeEffectIndex(effect), index);
    EXPECT_EQ(CardsController::CardName(G::Gold, E::MeleeDamage), "GoldMeleeDamage");
}

} // namespace
