/*
 * Checks the army window from card list to launched attack. A card stands for one soldier type,
 * hero or mercenary; releasing it on a slot fills parallel arrays of type, index and cost, from
 * which the total and the attack button follow. Slots come in legions of six, and a later legion
 * depends on legion one holding a unit. Starting the attack pays, hands the arrays to WaveDravikan
 * and saves the formation, which the next opening loads at the new city's prices.
 */
#include "engine/EventSystem.h"
#include "map/LoadingAnimation.h"
#include "map/UISlotArmy.h"
#include "map/UIUnitCard.h"
#include "map/WaveDravikan.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

using W = UIWindowAttack;

class UIWindowAttackTest : public MapTest {
protected:
    void OpenArmy(int costIndex) {
        OpenMap();
        // The cost index must be in place before the window opens, since cards and saved units are
        // priced from it. It is set after OpenMap so that opening the map cannot replace it.
        EnemyPrefsController::CityCostIndex = costIndex;
        attack->OpenWindow();
        game->Step(1);
    }
    // Searches the list now on screen, so a card of another kind is not found until its list is
    // shown. Null means that the unit is locked, not owned or already placed.
    UIUnitCard* Card(ArmyType kind, int position) {
        for (UIUnitCard* c : attack->Cards())
            if (c->SelectedType() == kind && c->IndexFormation() == position) return c;
        return nullptr;
    }
    // Places a unit without pointer input, by passing a card's own data to ReleaseCard. A slot of
    // -2 stands for a tap, which lets the window choose the first free slot. The assertion inside
    // leaves just this helper, so the calling test carries on after a failure.
    void Place(ArmyType kind, int position, int slot) {
        attack->scrollViewSelected = kind;
        // Changing the selected kind does not rebuild the cards; this call does, and Card depends
        // on it.
        attack->UpdateScrollView();
        UIUnitCard* c = Card(kind, position);
        ASSERT_NE(c, nullptr) << "no card " << static_cast<int>(kind) << "/" << position;
        attack->ReleaseCard(c->spriteCard, c->SelectedFaction(), c->SelectedType(), c->SelectedIndex(), c->CostCard(),
                            c->LevelCard(), c->IndexFormation(), slot);
    }
    static void UnlockEverything() {
        PSC::UnitsTechMelee[0] = 3;
        PSC::UnitsTechSpear[1] = 3;
        PSC::UnitsTechSpear[2] = 3;
        PSC::UnitsTechRanged[1] = 3;
        for (auto& m : PSC::UnitsTechMercenary) m = true;
        for (auto& h : PSC::heroeLvl) h = 1;
    }
    // Adds one for each slot holding the kind, so it counts placed units rather than listed cards.
    int Count(ArmyType kind) const {
        int n = 0;
        for (ArmyType t : attack->unitTypeSelected) n += t == kind;
        return n;
    }
};

TEST_F(UIWindowAttackTest, PricesScaleByTheCostIndexWithTheMercenaryDiscountTruncated) {
    struct Case {
        int costIndex;
        int mercenaryLevel;
        int soldier, hero, mercenary;
    };
    // A soldier costs the index, a hero twice and a mercenary five times that. The discount rows
    // fit 2% a level: level 10 on 250 takes off 50. The discount is what gets truncated, so a half
    // rounds the price up, as in 775 - 387 = 388.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {50, 10, 50, 100, 200},   // 250 less 50
        {155, 0, 155, 310, 775},
        {155, 25, 155, 310, 388},  // 775 less 387 (387.5 truncated)
        {3, 25, 3, 6, 8},          // 15 less 7 (7.5 truncated)
    };
    for (const Case& c : cases) {
        PSC::GeneralTechArmy_MercenaryCost = c.mercenaryLevel;
        EXPECT_EQ(W::SoldierPrice(static_cast<int>(UnitType::Sword), c.costIndex), c.soldier) << c.costIndex;
        EXPECT_EQ(W::HeroPrice(c.costIndex), c.hero) << c.costIndex;
        EXPECT_EQ(W::MercenaryPrice(0, c.costIndex), c.mercenary) << c.costIndex << "/" << c.mercenaryLevel;
    }
}

TEST_F(UIWindowAttackTest, CardsListWhatIsOwnedAndUnlockedWithLevelsFromTheTrees) {
    // Hero, melee and mercenary progress are set apart from one another so that each list has a
    // known, small content.
    PSC::heroeLvl[1] = 5;
    PSC::UnitsTechMelee = {3, 3, 3, 0, 0, 0, 0, 0, 0, 0};
    PSC::UnitsTechMercenary[4] = true;
    OpenArmy(10);
    attack->ButtonUnitsSoldiers();
    ASSERT_EQ(attack->Cards().size(), 2u) << "swordsmen always, spearmen once melee unit 0 is at level 3";
    UIUnitCard* sword = Card(ArmyType::Soldier, static_cast<int>(UnitType::Sword));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->LevelCard(), 3);
    EXPECT_EQ(sword->CostCard(), 10);
    attack->ButtonUnitsHeroes();
    ASSERT_EQ(attack->Cards().size(), 1u);
    // The owned hero sits at index 1 but its card carries code 0, so the array index must not be
    // used as the fighting code.
    EXPECT_EQ(attack->Cards()[0]->SelectedHero(), 0) << "hero index 1 fights as code 0";
    attack->ButtonUnitsMercenaries();
    ASSERT_EQ(attack->Cards().size(), 1u);
    // Mercenary entry 4 is turned into a faction and a unit type, here a Gallic swordsman.
    EXPECT_EQ(attack->Cards()[0]->SelectedFaction(), Faction::Gallic);
    EXPECT_EQ(attack->Cards()[0]->SelectedMercenary(), static_cast<int>(UnitType::Sword));
}

TEST_F(UIWindowAttackTest, EmptyingLegionOneEmptiesLegionsTwoAndThreeAndHidesTheirSlots) {
    UnlockEverything();
    OpenArmy(1);
    // Slots 0, 6 and 12 are the first of each legion. They are filled in this order because the
    // later legions need legion one occupied.
    Place(ArmyType::Soldier, 2, 0);
    Place(ArmyType::Soldier, 1, 6);
    Place(ArmyType::Mercenary, 0, 12);
    EXPECT_TRUE(attack->slotArmyObjectArray[12]->activeSelf());
    // At cost index 1 the two soldiers cost 1 each and the mercenary 5.
    EXPECT_EQ(attack->totalUnitsCost, 1 + 1 + 5);
    // Slot 0 held the sole unit of legion one, so removing it must clear the other two as well and
    // bring the cost back to 0.
    attack->RemoveUnitFromFormation(0, false);
    for (int s : {0, 6, 12}) EXPECT_EQ(attack->unitTypeSelected[static_cast<size_t>(s)], ArmyType::None) << s;
    EXPECT_FALSE(attack->slotArmyObjectArray[6]->activeSelf());
    EXPECT_FALSE(attack->slotArmyObjectArray[12]->activeSelf());
    EXPECT_EQ(attack->totalUnitsCost, 0);
    EXPECT_FALSE(attack->buttonAttack->interactable);
}

TEST_F(UIWindowAttackTest, EachUnitIsPlacedOnceAndTheLastHeroSwitchesTheList) {
    PSC::heroeLvl[0] = 1;
    PSC::heroeLvl[2] = 1;
    OpenArmy(0);
    attack->ButtonUnitsHeroes();
    Place(ArmyType::Heroe, 0, -2);
    EXPECT_EQ(attack->Cards().size(), 1u) << "a placed hero leaves the list";
    // Hero 0 took slot 0, so this tap lands in slot 1 and uses up the last hero.
    Place(ArmyType::Heroe, 2, -2);
    EXPECT_EQ(attack->ShownList(), ArmyType::Soldier) << "no hero left: the soldiers show";
    EXPECT_EQ(attack->unitTypeSelected[1], ArmyType::Heroe) << "a tap fills the first free slot";
    // Slot 1 still holds a hero, so legion one is not empty and that hero stays placed; just the
    // one from slot 0 returns to the list.
    attack->RemoveUnitFromFormation(0, false);
    attack->ButtonUnitsHeroes();
    EXPECT_EQ(attack->Cards().size(), 1u) << "a removed hero comes back";
}

TEST_F(UIWindowAttackTest, AShortTapAddsAHoldDragsAndAHoldInBetweenDoesNothing) {
    OpenArmy(0);
    attack->ButtonUnitsSoldiers();
    UIUnitCard* card = Card(ArmyType::Soldier, 2);
    ASSERT_NE(card, nullptr);
    engine::PointerEventData e;

    // Held 0.3 s: neither a click nor a drag.
    card->OnPointerDown(e);
    // The card is ticked by hand, so the hold time is exactly the sum of the ticks and does not
    // depend on frame length.
    for (int i = 0; i < 3; ++i) card->Tick(0.1f);
    EXPECT_FALSE(card->isDragging);
    card->OnPointerUp(e);
    // The click is delivered even after the long hold, to show that the card itself rejects it by
    // its duration.
    card->OnPointerClick(e);
    card->Tick(0.1f);
    EXPECT_EQ(Count(ArmyType::Soldier), 0);

    // 0.1 s: a click that adds.
    card->OnPointerDown(e);
    card->Tick(0.1f);
    card->OnPointerUp(e);
    card->OnPointerClick(e);
    EXPECT_EQ(Count(ArmyType::Soldier), 1);
}

TEST_F(UIWindowAttackTest, AHoldStartsADragAndADropOutsideTheSlotsPlacesNothing) {
    OpenArmy(0);
    attack->ButtonUnitsSoldiers();
    UIUnitCard* card = Card(ArmyType::Soldier, 2);
    ASSERT_NE(card, nullptr);
    engine::PointerEventData e;
    card->OnPointerDown(e);
    // One tick more than the hold that did nothing: 0.4 s is enough to start a drag.
    for (int i = 0; i < 4; ++i) card->Tick(0.1f);
    EXPECT_TRUE(card->isDragging);
    // The card and the window each keep a dragging flag. The window also owns the moving copy, and
    // its flag must be cleared when the drag ends.
    EXPECT_TRUE(attack->isDragging);
    EXPECT_NE(attack->cardMovingObject.get(), nullptr);
    card->OnPointerUp(e);
    card->Tick(0.1f);   // the pointer at (0, 0): no slot there
    EXPECT_FALSE(attack->isDragging);
    EXPECT_EQ(Count(ArmyType::Soldier), 0);
}

TEST_F(UIWindowAttackTest, AFingerDragsACardOntoASlot) {
    OpenArmy(0);
    attack->ButtonUnitsSoldiers();
    // A frame passes before the positions are read, so the layout has settled.
    game->Step(1);
    auto from = ui->Where("UnitCard_Soldier_2");
    auto to = ui->Where("ClickSlotRemove_4");
    ASSERT_TRUE(from && to);
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, *from);
    // The finger rests on the card longer than the hold needed for a drag; moving at once would
    // not pick the card up.
    game->StepSeconds(0.5f);
    engine::Input::FeedTouch(0, engine::TouchPhase::Moved, *to);
    // Frames are stepped between the move and the release so that the drag reaches the slot before
    // the drop is judged.
    game->Step(2);
    engine::Input::FeedTouch(0, engine::TouchPhase::Ended, *to);
    game->Step(2);
    EXPECT_EQ(attack->unitTypeSelected[4], ArmyType::Soldier);
    // The card at formation position 2 is the swordsman, and it is the unit type that the slot
    // stores.
    EXPECT_EQ(attack->unitIndexSelected[4], static_cast<int>(UnitType::Sword));
}

TEST_F(UIWindowAttackTest, AttackPaysHandsTheArmyOverSavesTheFormationAndOpensTheLoadingScreen) {
    UnlockEverything();
    PSC::playerMoney(100.0f);
    OpenArmy(4);
    Place(ArmyType::Soldier, 1, 0);
    Place(ArmyType::Mercenary, 3, 1);
    // Slot 7 belongs to the second legion, which is open because slots 0 and 1 are filled.
    Place(ArmyType::Heroe, 5, 7);
    EXPECT_TRUE(attack->buttonAttack->interactable);
    // The total is copied before the attack starts, so the payment is compared with the price
    // shown at that moment: 4 + 20 + 8 = 32 leaves 68.
    const int total = attack->totalUnitsCost;
    EXPECT_EQ(total, 4 + 20 + 8);
    attack->ButtonStartAttack();
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 100.0f - static_cast<float>(total));
    EXPECT_EQ(MainController::worldScreen, WorldScreen::Attack);
    // The army is fetched from the injector, the way that the battle side can reach it, and must
    // hold the same slots as the window.
    auto* army = TarvelInjector::the().InjectInstance<WaveDravikan>();
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->unitTypeSelected[1], ArmyType::Mercenary);
    EXPECT_EQ(army->unitsFactionSelected[1], Faction::Gallic);
    EXPECT_EQ(army->unitIndexSelected[7], 5);
    // The fallback values differ from the expected ones, so a key that was never written fails the
    // check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("attackFormation_Type_7", 0), static_cast<int>(ArmyType::Heroe));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("attackFormation_Index_1", -1), 3);
    EXPECT_NE(engine::FindObjectOfType<LoadingAnimation>(), nullptr);
}

TEST_F(UIWindowAttackTest, TheSavedFormationComesBackInLoadOrderAtTheNewCitysPrices) {
    UnlockEverything();
    // The two lists run in parallel by slot, with -1 as the index of an empty one. Slot 0 holds a
    // soldier, slot 6 a mercenary and slot 7 a hero.
    PSC::SaveStartInvasion(
        {ArmyType::Soldier, ArmyType::None, ArmyType::None, ArmyType::None, ArmyType::None, ArmyType::None,
         ArmyType::Mercenary, ArmyType::Heroe},
        {2, -1, -1, -1, -1, -1, 3, 4});
    OpenArmy(10);
    EXPECT_EQ(attack->unitTypeSelected[0], ArmyType::Soldier);
    EXPECT_EQ(attack->unitsCostSelected[0], 10) << "at the new city's price";
    // Mercenaries, then heroes load before the soldiers: legion 1 was still empty.
    EXPECT_EQ(attack->unitTypeSelected[6], ArmyType::None);
    EXPECT_EQ(attack->unitTypeSelected[7], ArmyType::None);
    attack->CloseWindow();
    EXPECT_EQ(attack->unitTypeSelected[0], ArmyType::None) << "a closed window starts empty";

    // A saved mercenary in legion 1 comes back with the rest.
    PSC::SaveStartInvasion({ArmyType::Mercenary, ArmyType::None, ArmyType::None, ArmyType::None, ArmyType::None,
                            ArmyType::None, ArmyType::Heroe},
                           {8, -1, -1, -1, -1, -1, 0});
    attack->OpenWindow();
    // This mercenary loads in the first pass and occupies legion one, so the hero in slot 6 is
    // accepted when its turn comes.
    EXPECT_EQ(attack->unitTypeSelected[0], ArmyType::Mercenary);
    EXPECT_EQ(attack->unitTypeSelected[6], ArmyType::Heroe);
}

TEST_F(UIWindowAttackTest, TheBackKeyClosesTheWindowOnlyWhenItIsOnTop) {
    OpenArmy(0);
    engine::GameObject* other = engine::GameObject::Create("Other");
    const UILayer above = layers->AddLayer(other, false);
    ui->PressBack();
    EXPECT_TRUE(attack->windowOpen());
    layers->CloseLayer(above, false);
    ui->PressBack();
    EXPECT_FALSE(attack->windowOpen());
}

} // namespace
} // namespace map_test
