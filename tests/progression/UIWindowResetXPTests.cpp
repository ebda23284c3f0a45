/*
 * Checks the window that refunds spent general points for gems: its price, the refund, the
 * disabled state and closing by the back key. The confirm window is reached by opening the general
 * tree and tapping its reset button, so OpenTree must run before OpenReset. Spent levels are set
 * before the tree opens, because its reset button is on only while there is something to refund.
 */
#include "progression/UIWindowResetXP.h"

#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "progression/UIGeneralTechnology.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace {

using PSC = PlayerSaveController;

class ResetXP : public test::UpgradeWindowsTest {
protected:
    UIGeneralTechnology* OpenTree() {
        engine::GameObject* go = windows->OpenWindow(Window::GeneralTree);
        auto* tree = go->GetComponent<UIGeneralTechnology>();
        // Initialize runs before the first frame, with null for all five arguments.
        tree->Initialize(nullptr, nullptr, nullptr, nullptr, nullptr);
        game->Step();
        return tree;
    }
    UIWindowResetXP* OpenReset() {
        EXPECT_TRUE(ui->Tap("ButtonReset"));
        auto* reset = engine::FindObjectOfType<UIWindowResetXP>();
        EXPECT_NE(reset, nullptr);
        return reset;
    }
};

TEST_F(ResetXP, ThePriceIsHalfAGemPerGeneralLevelUpToTen) {
    // Half the level, rounded down and held between 0 and 5: 7 gives 3, 10 and 40 both give 5, and
    // -3 gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1},  {3, 1},  {4, 2},
                                         {7, 3}, {9, 4}, {10, 5}, {40, 5}, {-3, 0}};
    for (auto [level, price] : cases) {
        // Only the store is written, so the price has to come from the saved level and not from
        // the static playerLevel.
        store().SetInt("playerLevel", level);
        EXPECT_EQ(UIWindowResetXP::PriceForReset(), price) << level;
    }
    // A missing key counts as level 0 and costs nothing.
    store().DeleteKey("playerLevel");
    EXPECT_EQ(UIWindowResetXP::PriceForReset(), 0);
}

TEST_F(ResetXP, TheResetReturnsEverySpentPointForItsGems) {
    store().SetInt("playerLevel", 7);
    PSC::playerLevel = 7;
    PSC::playerGems(5);
    PSC::playerExpPoints(1);
    // A power level refunds three points, a base or army level one. With the point already held,
    // that makes 1 + 6 + 3 + 3 + 4 + 1 = 18.
    PSC::GeneralTechPowers_WarCry = 2; // 2 x 3
    PSC::GeneralTechPowers_ArchersShower = 1; // 1 x 3
    PSC::GeneralTechBase_TowerDamage = 3;
    PSC::GeneralTechArmy_MeleeDamage = 4;
    PSC::GeneralTechArmy_SpawnCooldown = 1;
    // Saved first, so the stored levels are not zero and the zeros read later prove that the reset
    // rewrote them.
    PSC::SaveBoughtGeneralTech();
    UIGeneralTechnology* tree = OpenTree();
    ASSERT_TRUE(tree->buttonReset->interactable);

    UIWindowResetXP* reset = OpenReset();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->priceForReset, 3);
    EXPECT_EQ(reset->textPrice->text, "3");
    EXPECT_TRUE(reset->buttonReset->interactable);
    EXPECT_TRUE(layers->IsCurrentLayer(reset->layer));

    ASSERT_TRUE(ui->Tap("ButtonPressReset"));
    EXPECT_EQ(PSC::playerExpPoints(), 1 + 6 + 3 + 3 + 4 + 1);
    // Five gems less the price of 3, which is level 7 halved and rounded down.
    EXPECT_EQ(PSC::playerGems(), 2);
    EXPECT_EQ(PSC::CalculateTotalGeneralXP(), 0);
    for (const char* key : {"generalPowersWarCry", "generalPowersArchersShower", "generalTowerDamage",
                            "generalMeleeDamage", "generalSpawnCooldown"})
        EXPECT_EQ(store().GetInt(key, -1), 0) << key;
    EXPECT_EQ(store().GetInt("playerExpPoints"), 18);
    EXPECT_EQ(store().GetInt("playerGems"), 2);
    EXPECT_FALSE(store().HasPendingChanges());
    const auto spent = EventsNamed("spentHard");
    // Spending gems sends a single event, so exactly one is expected.
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0].Param("hardSpendSource"), "Reset Habilities");

    // The tree shows the refund and has nothing left to reset; the confirm window is gone.
    EXPECT_EQ(tree->textExperiencePoints->text, "18");
    EXPECT_FALSE(tree->buttonReset->interactable);
    EXPECT_TRUE(layers->IsCurrentLayer(tree->layer));
    // The confirm window is looked for only after another frame, which leaves time for a delayed
    // removal.
    game->Step();
    EXPECT_EQ(engine::FindObjectOfType<UIWindowResetXP>(true), nullptr);
}

TEST_F(ResetXP, TooFewGemsLeaveTheResetButtonOff) {
    store().SetInt("playerLevel", 10);
    // One gem short of the price of 5, so gems alone keep the button off.
    PSC::playerGems(4);
    // Without a spent level the tree's own reset button would be off and the confirm window could
    // not be reached.
    PSC::GeneralTechBase_WallHp = 2;
    OpenTree();
    UIWindowResetXP* reset = OpenReset();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->priceForReset, 5);
    EXPECT_FALSE(reset->buttonReset->interactable);
    ASSERT_TRUE(ui->Tap("ButtonPressCancel"));
    EXPECT_EQ(PSC::GeneralTechBase_WallHp, 2);
    EXPECT_EQ(PSC::playerGems(), 4);
}

TEST_F(ResetXP, TheBackKeyClosesTheConfirmEvenUnderAnotherLayer) {
    PSC::GeneralTechBase_WallHp = 1;
    UIGeneralTechnology* tree = OpenTree();
    UIWindowResetXP* reset = OpenReset();
    ASSERT_NE(reset, nullptr);
    engine::GameObject* above = engine::GameObject::Create("Popup");
    // The returned layer is kept so the test can tell that the pop-up, and not the tree, is on top
    // after the back key.
    UILayer popup = layers->AddLayer(above, false);
    game->Step();

    // Unlike the units window, the confirm reacts to the back key even when it is not the top
    // layer. Its layer leaves from between the tree and the pop-up, and nothing is refunded.
    ui->PressBack();
    EXPECT_TRUE(layers->IsCurrentLayer(popup)); // the pop-up above stays open
    EXPECT_EQ(layers->currentLayerIndex, 2); // tree and pop-up
    game->Step();
    EXPECT_EQ(engine::FindObjectOfType<UIWindowResetXP>(true), nullptr);
    EXPECT_TRUE(tree->gameObject()->activeSelf());
    EXPECT_EQ(PSC::GeneralTechBase_WallHp, 1);
}

} // namespace
