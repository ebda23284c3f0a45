// The card windows as the player uses them: the battle slot panel and its
// picker, the inventory grid and the three-to-one merge with its animation.
#include <gtest/gtest.h>

#include "battle/MainController.h"
#include "engine/Localization.h"
#include "engine/ParticleSystem.h"
#include "progression/CardPanelsUI.h"
#include "progression/CardUI.h"
#include "progression/UICardSelectionMenu.h"
#include "progression/UIInventoryMenu.h"
#include "tests/progression/CardsFixture.h"

namespace {

using test::CardsTest;
using P = PlayerSaveController;
using E = CardEffect;
using G = CardGrade;

// Starts each test on the attack screen with the slot panel already open and one step taken.
class CardSlotsTest : public CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        MainController::worldScreen = WorldScreen::Attack;
        panel = engine::Resources::Instantiate("Canvas/Cards/CardSelection/CanvasCards")->GetComponent<CardPanelsUI>();
        game->Step();
    }
    // Opens the picker through the hook, so it works even for a slot whose selector is closed.
    // Returns null when no picker window appears; callers that need the component assert on it
    // first, the others just tap cards by name.
    UICardSelectionMenu* OpenPicker(int slot) {
        CardsHooks::Get().OpenCardPicker(slot);
        game->Step();
        engine::GameObject* go = Find("CanvasCardsApply");
        return go ? go->GetComponent<UICardSelectionMenu>() : nullptr;
    }
    // Asks whether the selector can be tapped, not whether it is visible: one that is on screen
    // may still be closed.
    bool SelectorOpen(int i) { return panel->buttonCardSelector[static_cast<size_t>(i)]->interactable; }
    CardPanelsUI* panel = nullptr;
};

TEST_F(CardSlotsTest, SelectorsSlideInOnlyOnceACardWasEverDrawn) {
    // Measured before anything moves, as the resting place that the later checks compare with.
    const float hidden = panel->transformCardSelector[0]->anchoredPosition().y;
    CardsHooks::Get().ShowCardSelection();
    game->StepSeconds(1.0f);
    EXPECT_EQ(panel->transformCardSelector[0]->anchoredPosition().y, hidden);
    EXPECT_FALSE(panel->cardAnimationInited);

    P::cardWasDrawed(true);
    CardsHooks::Get().ShowCardSelection();
    game->StepSeconds(1.0f);
    // Zero is the slid-in position for all three selectors, even though no card is slotted yet.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(panel->transformCardSelector[static_cast<size_t>(i)]->anchoredPosition().y, 0.0f, 1e-3f);
    // Battle start with no card slotted: the selectors go back, no summary.
    int used = 0;
    TarvelEventHandler::onCardsUsed.AddCallback(engine::Delegate<void(int)>([&used](int n) { used += n; }));
    CardsHooks::Get().ShowCardResume(nullptr);
    game->StepSeconds(1.5f);
    EXPECT_NEAR(panel->transformCardSelector[0]->anchoredPosition().y, hidden, 1e-3f);
    // Stays 0 because no slot held a card; the summary test below gets 1 from the same event.
    EXPECT_EQ(used, 0);
    EXPECT_FALSE(SelectorOpen(0));
}

TEST_F(CardSlotsTest, PickingFillsTheSlotsInOrderAndRemovingClosesTheGap) {
    // Melee comes in two grades to test replacing, spear and cavalry fill the other slots, and the
    // tower card is there to be filtered out.
    Own({{E::MeleeDamage, G::Bronze}, {E::MeleeDamage, G::Gold}, {E::SpearDamage, G::Silver},
         {E::CavalryDamage, G::Bronze}, {E::TowerDamage, G::Gold}});
    P::cardWasDrawed(true);
    CardsHooks::Get().ShowCardSelection();
    game->StepSeconds(1.0f);
    EXPECT_TRUE(SelectorOpen(0));
    // Only the first free slot can be opened, so the slots fill from the left without gaps.
    EXPECT_FALSE(SelectorOpen(1));
    EXPECT_FALSE(SelectorOpen(2));

    UICardSelectionMenu* picker = OpenPicker(0);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->cardTypeFilter, CardType::Offensive);   // an invasion: the tower card is not offered
    EXPECT_EQ(Find("Card_TowerDamage_Gold"), nullptr);
    ui->Tap("Card_MeleeDamage_Bronze");
    game->StepSeconds(1.0f);
    EXPECT_EQ(Find("CanvasCardsApply"), nullptr);
    EXPECT_EQ(CardsController::Slot(0).effect, E::MeleeDamage);
    EXPECT_FLOAT_EQ(CardsController::Power_Attack_DamageMelee, 1.25f);   // shown during the preparation already
    // Filling slot 0 opens the next selector.
    EXPECT_TRUE(SelectorOpen(1));
    EXPECT_TRUE(Active("RemoveCard_0"));

    // A second card of a slotted effect replaces it, whichever selector was tapped.
    OpenPicker(1);
    EXPECT_EQ(Find("Card_MeleeDamage_Bronze"), nullptr) << "the slotted pair is hidden";
    // The picker was opened for slot 1, but the Gold card goes to slot 0, where the Bronze card of
    // the same effect sits. Slot 1 stays empty, so one effect never takes two slots here.
    ui->Tap("Card_MeleeDamage_Gold");
    game->StepSeconds(1.0f);
    EXPECT_EQ(CardsController::Slot(0).grade, G::Gold);
    EXPECT_EQ(CardsController::Slot(1).effect, E::None);
    // The Gold value takes the place of the Bronze one; stacking the two would give 1.25 * 2.5 =
    // 3.125.
    EXPECT_FLOAT_EQ(CardsController::Power_Attack_DamageMelee, 2.5f);

    OpenPicker(1);
    ui->Tap("Card_SpearDamage_Silver");
    game->StepSeconds(1.0f);
    OpenPicker(2);
    ui->Tap("Card_CavalryDamage_Bronze");
    game->StepSeconds(1.0f);
    ASSERT_EQ(P::GetActiveCardCount(), 3);

    // Spear moves from slot 1 to 0 and cavalry from 2 to 1. With melee gone its multiplier must
    // fall back to 1, or the battle would keep a bonus without a card.
    ui->Tap("RemoveCard_0");
    EXPECT_EQ(CardsController::Slot(0).effect, E::SpearDamage);
    EXPECT_EQ(CardsController::Slot(1).effect, E::CavalryDamage);
    EXPECT_EQ(CardsController::Slot(2).effect, E::None);
    EXPECT_FLOAT_EQ(CardsController::Power_Attack_DamageMelee, 1.0f);
    // The last slot is empty again: nothing to remove there, but it can be filled.
    EXPECT_FALSE(Active("RemoveCard_2"));
    EXPECT_TRUE(SelectorOpen(2));
}

// There are two reasons for an empty picker, each with its own text for attack and defence: the
// player owns no card of the needed type, or the ones owned are already slotted.
TEST_F(CardSlotsTest, APickerWithNothingToOfferSaysWhy) {
    struct Case {
        WorldScreen screen;
        bool slotted;
        const char* key;
    };
    const Case cases[] = {
        {WorldScreen::Attack, false, "CARDS/no_cards_offense"},
        {WorldScreen::Attack, true, "CARDS/all_asigned_offense"},
        {WorldScreen::Defend, false, "CARDS/no_cards_defense"},
        {WorldScreen::Defend, true, "CARDS/all_asigned_defense"},
    };
    for (const Case& c : cases) {
        MainController::worldScreen = c.screen;
        // The rounds share one test and its static player state, so cards and slots left by the
        // previous round are cleared first.
        P::cardEffectArray.clear();
        P::cardGradeArray.clear();
        CardsController::ClearSelectedCards();
        if (c.slotted) {
            const E effect = c.screen == WorldScreen::Attack ? E::MeleeDamage : E::TowerDamage;
            Own({{effect, G::Silver}});
            // The only card is owned and slotted at once, which hides it from the picker and leads
            // to the "all assigned" text.
            CardsController::SetSlot(0, CardBase(effect, G::Silver));
        }
        UICardSelectionMenu* picker = OpenPicker(1);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(TextOf("textNoCards"), engine::Localization::Get(c.key)) << c.key;
        ui->Tap("UICardSelectionMenu");   // a tap beside the cards closes it unchanged
        game->Step();
        EXPECT_EQ(Find("CanvasCardsApply"), nullptr);
    }
}

TEST_F(CardSlotsTest, TheSummaryStripSpacesTheBadgesEvenly) {
    P::cardWasDrawed(true);
    Own({{E::MeleeDamage, G::Bronze}});
    CardsHooks::Get().ShowCardSelection();
    game->StepSeconds(1.0f);
    CardsController::SetSlot(0, CardBase(E::MeleeDamage, G::Bronze));
    // The slot was set directly and not through the picker, so the panel has to be told to read
    // the slots again.
    panel->UpdateSelectedCards();
    int used = 0;
    TarvelEventHandler::onCardsUsed.AddCallback(engine::Delegate<void(int)>([&used](int n) { used += n; }));
    CardsHooks::Get().ShowCardResume(nullptr);
    game->StepSeconds(1.5f);
    EXPECT_EQ(used, 1);
    const float H = panel->resumeContainer->size().y;
    const float h = panel->transformCardResume[0]->size().y;
    // Centred in height: the space left over is split evenly above and below. A strip 160 high
    // with a badge of 130 would put it at -15.
    EXPECT_NEAR(panel->transformCardResume[0]->anchoredPosition().y, -(H - h) / 2.0f, 1e-3f);
    EXPECT_NEAR(panel->transformCardResume[0]->anchoredPosition().x, 10.0f, 1e-3f);
    EXPECT_TRUE(P::cardEffectArray.empty()) << "spent when the battle starts";
    // Three badges of 130 leave 90 of the 480 free. That is shared by four gaps, the two ends
    // included, which makes 22.5 each.
    EXPECT_EQ(CardPanelsUI::ResumeGap(480, 130, 3), (480.0f - 390.0f) / 4.0f);
}

// The first column plus half the total span must come to 0. Two columns 230 apart stand at -115
// and 115; five columns 150 apart start at -300. A single column stands at 0 whatever its spacing.
TEST(CardPicker, ColumnsAreCentred) {
    const std::pair<int, float> cases[] = {{1, 150}, {2, 230}, {5, 150}};
    for (const auto& [n, s] : cases) {
        EXPECT_FLOAT_EQ(UICardSelectionMenu::ColumnSpacing(n), s) << n;
        EXPECT_FLOAT_EQ(UICardSelectionMenu::FirstColumnX(n) + (n - 1) * s / 2.0f, 0.0f) << n;
    }
    // One column has no gap to share the extra room, so the plain 130 comes back and nothing is
    // divided by zero.
    EXPECT_FLOAT_EQ(UIInventoryMenu::ColumnSpacing(1), 130.0f);
    // Four columns have three gaps, which share an extra 80 on top of 130 each, for a span of 470.
    EXPECT_FLOAT_EQ(UIInventoryMenu::ColumnSpacing(4), 130.0f + 80.0f / 3.0f);
}

// --- inventory and merge ------------------------------------------------------------------

class InventoryTest : public CardsTest {
protected:
    // Opens the inventory through its hook and takes two steps before looking for it. Returns null
    // when the window is not there.
    UIInventoryMenu* Open() {
        CardsHooks::Get().OpenInventory();
        game->Step(2);
        engine::GameObject* go = Find("Inventory");
        return go ? go->GetComponent<UIInventoryMenu>() : nullptr;
    }
    CardUI* Widget(const std::string& name) { return FindComponent<CardUI>(name); }
};

TEST_F(InventoryTest, TheGridShowsOneColumnPerEffectAndOneRowPerGrade) {
    // The cards are owned in mixed order, with the hero between the spears, so the grid has to
    // group them by effect and grade and cannot follow the list.
    Own({{E::SpearDamage, G::Bronze}, {E::SpearDamage, G::Bronze}, {E::SpearDamage, G::Bronze},
         {E::SpearDamage, G::Bronze}, {E::HeroesDamage, G::Gold}, {E::SpearDamage, G::Silver}});
    UIInventoryMenu* inventory = Open();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(TextOf("titleText"), engine::Localization::Get("CARDS/offense_title"));
    EXPECT_FALSE(Active("textNoCards"));
    // Heroes first (effect index 0), then the spear column with its Bronze and Silver rows.
    CardUI* hero = Widget("InventoryCard_0");
    CardUI* spearBronze = Widget("InventoryCard_1");
    CardUI* spearSilver = Widget("InventoryCard_2");
    EXPECT_EQ(hero->effect(), E::HeroesDamage);
    EXPECT_EQ(spearBronze->amount(), 4);
    // Four Bronze are enough for a merge of three, so the flag shows; the single Silver card has
    // none.
    EXPECT_TRUE(spearBronze->flagUpgrade->activeSelf());
    EXPECT_FALSE(spearSilver->flagUpgrade->activeSelf());
    const float s = UIInventoryMenu::ColumnSpacing(2);
    // Two columns stand half a spacing to each side of the middle: the hero on the left in the
    // Gold row, the spears on the right.
    EXPECT_EQ(engine::RectTransform::Of(hero->gameObject())->anchoredPosition(), (engine::Vec2{-s / 2, UIInventoryMenu::RowY(CardGrade::Gold)}));
    // The grade rows stand a whole card apart.
    EXPECT_GE(UIInventoryMenu::RowY(CardGrade::Bronze) - UIInventoryMenu::RowY(CardGrade::Silver), 80.0f);
    EXPECT_EQ(engine::RectTransform::Of(spearSilver->gameObject())->anchoredPosition(), (engine::Vec2{s / 2, UIInventoryMenu::RowY(CardGrade::Silver)}));
    // Six cards make three different pairs of effect and grade; the widgets after them stay off.
    EXPECT_FALSE(Active("InventoryCard_3"));

    // Selection: the Gold card cannot be upgraded; a second tap clears it; a tap beside keeps it.
    ui->Tap("InventoryCard_0");
    EXPECT_FALSE(Interactable("ButtonUpgradeSelectedCard"));
    EXPECT_EQ(TextOf("upgradeText"), engine::Localization::Get("NORMAL/max_big"));
    ui->Tap("InventoryCard_1");
    EXPECT_TRUE(Interactable("ButtonUpgradeSelectedCard"));
    // The close button only serves as a landmark for finding a spot on the window with no card
    // under it.
    const std::optional<engine::Vec2> close = ui->Where("ButtonClose");
    ASSERT_TRUE(close.has_value());
    ui->TapAt({close->x - 150.0f, close->y});   // on the window, beside the cards
    EXPECT_EQ(inventory->selectedCard.get(), spearBronze);
    ui->Tap("InventoryCard_1");
    EXPECT_EQ(inventory->selectedCard.get(), nullptr);
    EXPECT_FALSE(Interactable("ButtonUpgradeSelectedCard"));

    ui->Tap("ToggleTypeFilter");
    EXPECT_EQ(TextOf("titleText"), engine::Localization::Get("CARDS/defense_title"));
    // All owned cards are offensive, so the defence view is empty and must say so.
    EXPECT_TRUE(Active("textNoCards"));
    EXPECT_EQ(TextOf("textNoCards"), engine::Localization::Get("CARDS/no_cards_defense"));
    ui->Tap("ButtonClose");
    game->Step();
    EXPECT_EQ(Find("Inventory"), nullptr);
}

TEST_F(InventoryTest, ThreeOfAKindMergeIntoTheNextGradeWithTheGameFrozen) {
    // The melee card sits among the spears, so the merge has to pick its cards by effect and
    // grade, not by position.
    Own({{E::SpearDamage, G::Bronze}, {E::SpearDamage, G::Bronze}, {E::MeleeDamage, G::Silver}, {E::SpearDamage, G::Bronze},
         {E::SpearDamage, G::Bronze}, {E::SpearDamage, G::Bronze}});
    // Set to a known running value, so that both the freeze and the return to 1 can be seen.
    engine::Time::SetTimeScale(1.0f);
    Open();
    ui->Tap("InventoryCard_1");   // melee is column 0, spear column 1
    ASSERT_EQ(Widget("InventoryCard_1")->effect(), E::SpearDamage);
    ui->Tap("ButtonUpgradeSelectedCard");
    game->Step();
    EXPECT_TRUE(Interactable("ButtonConfirm"));
    EXPECT_FALSE(Active("dialogText"));
    ui->Tap("ButtonConfirm");
    // Saved at once, before the animation plays: five Bronze are two Bronze and one Silver, the Silver last.
    EXPECT_EQ(Owned(E::SpearDamage, G::Bronze), 2);
    EXPECT_EQ(Owned(E::SpearDamage, G::Silver), 1);
    EXPECT_EQ(P::cardEffectArray.back(), E::SpearDamage);
    EXPECT_EQ(P::cardGradeArray.back(), G::Silver);
    // Six cards, less the three merged, plus the new one.
    EXPECT_EQ(store().GetInt("playerCards", 0), 4);
    const auto upgraded = EventsNamed("upgradeCard");
    ASSERT_FALSE(upgraded.empty());
    EXPECT_EQ(upgraded[0].Param("cardName"), "SilverSpearDamage");

    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Stops 0.3 seconds before the end of the animation, still frozen; the next step ends 0.3
    // seconds after it, when time must run again.
    game->StepSeconds(CardsMixAnimation::kSeconds - 0.3f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game->StepSeconds(0.6f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Find("CardMixAnimation"), nullptr);
    // The grid was refreshed: spear Bronze 2 and Silver 1.
    EXPECT_EQ(Widget("InventoryCard_1")->amount(), 2);
    EXPECT_EQ(Widget("InventoryCard_2")->grade(), G::Silver);
}

TEST_F(InventoryTest, TheMergeGrowsTheCardsFlashesABurstAndFadesItOverTheNewCard) {
    Own({{E::SpearDamage, G::Bronze}, {E::SpearDamage, G::Bronze}, {E::SpearDamage, G::Bronze}});
    Open();
    ui->Tap("InventoryCard_0");
    ui->Tap("ButtonUpgradeSelectedCard");
    game->Step();
    ui->Tap("ButtonConfirm");
    auto* mix = FindComponent<CardsMixAnimation>("CardMixAnimation");
    ASSERT_NE(mix, nullptr);
    engine::Image* burst = mix->imageMixEffect.get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->sprite, "MergeBurst");
    EXPECT_FALSE(burst->gameObject()->activeSelf());
    ASSERT_NE(mix->transformCardsMerge[1].get(), nullptr);
    // The cards start at almost no size, so the growth checked next is the animation's own work.
    EXPECT_LT(mix->transformCardsMerge[1]->transform()->localScale.x, 0.01f);
    // Shown at 0.5 s, grown to full size 0.65 s later (game time is frozen: these run on real time).
    game->StepSeconds(0.5f + 0.7f);
    // 1.2 seconds have passed, just beyond the 1.15 at which the growth ends. The burst must not
    // show yet.
    EXPECT_NEAR(mix->transformCardsMerge[1]->transform()->localScale.x, 1.0f, 0.05f);
    EXPECT_FALSE(burst->gameObject()->activeSelf());
    // The flash: from 2.0 s the burst comes up to opaque over 0.8 s, turning, with the sparkle's object on.
    game->StepSeconds(0.8f + 0.4f);
    ASSERT_TRUE(burst->gameObject()->activeSelf());
    // Now at 2.4 seconds, halfway through the rise of 0.8 that began at 2.0, so the alpha is near
    // one half. The wide limits allow for the size of a step.
    EXPECT_GT(burst->color.a, 0.2f);
    EXPECT_LT(burst->color.a, 0.8f);
    EXPECT_TRUE(mix->particlesMergeSparkle->activeSelf());
    EXPECT_GE(engine::ParticleSystem::EmitCount("ParticlesMergeSparkle"), 70) << "its stars burst as it shows";
    game->StepSeconds(0.45f);
    // At 2.85 seconds the rise is over and the new card already exists under the opaque burst,
    // which hides its arrival.
    EXPECT_GT(burst->color.a, 0.9f);
    EXPECT_EQ(mix->transformCardResultMerge.get() != nullptr, true);
    EXPECT_NE(burst->transform()->localEulerAngles().z, 0.0f);
    // Then it fades off the new Silver card.
    game->StepSeconds(0.85f);
    EXPECT_LT(burst->color.a, 0.05f);
    ASSERT_NE(mix->transformCardResultMerge.get(), nullptr);
    EXPECT_EQ(mix->transformCardResultMerge->grade(), G::Silver);
}

TEST_F(InventoryTest, TheMergeDialogNeedsThreeCardsInTheView) {
    struct Case {
        int owned;
        bool slotOne;
        const char* key;   // null: no text
        bool confirm;
    };
    const Case cases[] = {{2, false, "CARDS/one_card_left", false}, {1, false, "CARDS/two_cards_left", false},
                          {3, true, "CARDS/one_card_left", false},  {3, false, nullptr, true}};
    // A slotted card does not count towards a merge: three owned with one slotted leave two, which
    // gives the same text as owning two. The text names how many are still needed.
    for (const Case& c : cases) {
        P::cardEffectArray.clear();
        P::cardGradeArray.clear();
        CardsController::ClearSelectedCards();
        for (int i = 0; i < c.owned; ++i) Own({{E::TowerDamage, G::Silver}});
        if (c.slotOne) CardsController::SetSlot(0, CardBase(E::TowerDamage, G::Silver));
        engine::GameObject* go = engine::Resources::Instantiate(UIInventoryMenu::kMergeDialogPath);
        auto* dialog = go->GetComponent<CardMixConfirmDialog>();
        dialog->SetData(E::TowerDamage, G::Silver, CardType::Defensive);
        EXPECT_EQ(dialog->buttonConfirm->interactable, c.confirm) << c.owned;
        EXPECT_EQ(dialog->dialogText->gameObject()->activeSelf(), c.key != nullptr) << c.owned;
        if (c.key) {
            EXPECT_EQ(dialog->dialogText->text, engine::Localization::Get(c.key));
        }
        // The preview shows the next grade even when the merge is not possible yet.
        EXPECT_EQ(Widget("MergeResult")->grade(), G::Gold);
        // The dialog is closed before the next round, so that looking up MergeResult by name finds
        // the new one.
        dialog->ButtonCancel();
        game->Step();
    }
    // The rule itself never makes a card from a short set, nor merges Gold.
    P::cardEffectArray.clear();
    P::cardGradeArray.clear();
    Own({{E::TowerDamage, G::Silver}, {E::TowerDamage, G::Silver}, {E::ArcherDamage, G::Gold}, {E::ArcherDamage, G::Gold},
         {E::ArcherDamage, G::Gold}});
    CardMixConfirmDialog::ApplyCardUpgrade(E::TowerDamage, G::Silver);
    CardMixConfirmDialog::ApplyCardUpgrade(E::ArcherDamage, G::Gold);
    EXPECT_EQ(Owned(E::TowerDamage, G::Silver), 2);
    EXPECT_EQ(Owned(E::TowerDamage, G::Gold), 0);
    // Three Gold cards meet the count, but there is no grade above to merge into, so none may be
    // lost.
    EXPECT_EQ(Owned(E::ArcherDamage, G::Gold), 3);
}

} // namespace
