/*
 * Opens the ballista upgrade window on a headless home screen and checks its texts and buttons
 * against the player's saved state. A test sets levels, money or skills first and then calls Open,
 * because the window reads them when it is initialised; a later direct change needs
 * UpdateUIUpgradeTowerAmmo to show. Taps go through the simulated UI, and their effects are
 * checked in the PSC fields, the store and the recorded events. The closing tests follow the layer
 * stack and the display below it, and the last test compares the window's damage with what the
 * towers use in battle.
 */
#include "progression/UIBallistaMenu.h"

#include <gtest/gtest.h>


#include "battle/TowerController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "framework/NumberPattern.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace {

using PSC = PlayerSaveController;

class BallistaMenu : public test::UpgradeWindowsTest {
protected:
    // Initialises the window for one tower slot and runs a frame before handing it back. It
    // returns null after a failed load, so callers assert on the result before using it.
    UIBallistaMenu* Open(int slot) {
        engine::GameObject* go = engine::Resources::Instantiate("UI/Ballista", windows->transform());
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        auto* menu = go->GetComponent<UIBallistaMenu>();
        menu->Initialize(slot, nullptr, nullptr, nullptr);
        game->Step();
        return menu;
    }
    // Runs a frame before searching, so a window closed just before has time to go.
    bool Gone() {
        game->Step();
        return engine::FindObjectOfType<UIBallistaMenu>(true) == nullptr;
    }
};

TEST_F(BallistaMenu, LevelsStartAtOneAndTheFirstRaiseCostsTheFirstEntry) {
    ASSERT_EQ(PSC::TowerAmmoSmallLvl, 1);
    // Levels run from 1 to 100, so there are 99 raises. The price of the next one is at index
    // level - 1.
    ASSERT_EQ(BalancePrefsController::price_TowerAmmoSmall.size(), 99u);
    const int price = BalancePrefsController::price_TowerAmmoSmall[0];
    // Exactly the price of one raise, so the purchase leaves zero and the next raise can't be
    // afforded.
    PSC::playerMoney(static_cast<float>(price));
    PSC::playerWave(4);
    UIBallistaMenu* m = Open(0);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(layers->IsCurrentLayer(m->layer));
    EXPECT_FALSE(base->activeSelf()); // the window hides the display below
    EXPECT_EQ(m->upgradeTowerTextSmallLvl->text, "1");
    // Old is the damage at the current level and New at the next. The small bolt gains 0.2 a level
    // and the big one 0.4.
    EXPECT_EQ(m->upgradeTowerTextSmallDamageOld->text, "2.2");
    EXPECT_EQ(m->upgradeTowerTextSmallDamageNew->text, "2.4");
    EXPECT_EQ(m->upgradeTowerTextBigDamageOld->text, "4.4");
    EXPECT_EQ(m->upgradeTowerTextBigDamageNew->text, "4.8");
    EXPECT_EQ(m->upgradeTowerTextSmallPrice->text, engine::Numbers::GroupedNoZero(price));
    EXPECT_TRUE(m->upgradeTowerButtonSmallLvl->interactable);
    EXPECT_EQ(m->upgradeTowerButtonBigLvl->interactable,
              PSC::playerMoney() >= static_cast<float>(BalancePrefsController::price_TowerAmmoBig[0]));

    ASSERT_TRUE(ui->Tap("ButtonPressUpgradeBallistaAmmoSmall"));
    EXPECT_EQ(PSC::TowerAmmoSmallLvl, 2);
    EXPECT_EQ(PSC::TowerAmmoBigLvl, 1);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 0.0f);
    EXPECT_EQ(store().GetInt("towerAmmoSmallLvl"), 2);
    EXPECT_EQ(store().GetInt("towerAmmoBigLvl"), 1);
    EXPECT_FLOAT_EQ(store().GetFloat("playerMoney", -1), 0.0f);
    // The purchase is flushed at once, so a quit straight after can't separate the gold from the
    // level.
    EXPECT_FALSE(store().HasPendingChanges());
    // What was the New value before the raise is now the Old one.
    EXPECT_EQ(m->upgradeTowerTextSmallDamageOld->text, "2.4");
    EXPECT_FALSE(m->upgradeTowerButtonSmallLvl->interactable);
    const auto spent = EventsNamed("spentSoft");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0].Param("softSpendSource"), "Upgrade Tower Ammo Small");
    EXPECT_EQ(spent[0].platform, AnalyticPlatforms::DEFAULT);
}

TEST_F(BallistaMenu, TheGeneralsBallistaSkillRaisesEveryShownDamage) {
    PSC::GeneralTechBase_TowerDamage = 8;
    // 8 + 2 = 10 skill levels at 1% each give the factor 1.1 used below.
    PSC::eventTowerDamageBonusLevel(2); // +2 levels from the arena table
    UIBallistaMenu* m = Open(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->upgradeTowerTextSmallDamageOld->text, "2.4"); // 2.2 x 1.1 = 2.42
    // 2.64 is cut to one decimal for the small bolt.
    EXPECT_EQ(m->upgradeTowerTextSmallDamageNew->text, "2.6"); // 2.64
    EXPECT_EQ(m->upgradeTowerTextBigDamageOld->text, "4.84"); // two decimals for the big bolt
    EXPECT_EQ(m->upgradeTowerTextBigDamageNew->text, "5.28");
}

TEST_F(BallistaMenu, AtLevelOneHundredNothingMoreIsSold) {
    PSC::TowerAmmoBigLvl = 100;
    PSC::playerMoney(1.0e9f);
    UIBallistaMenu* m = Open(2);
    ASSERT_NE(m, nullptr);
    const std::string max = engine::Localization::Get("NORMAL/max_big");
    EXPECT_EQ(m->upgradeTowerTextBigDamageNew->text, max);
    EXPECT_EQ(m->upgradeTowerTextBigPrice->text, max);
    EXPECT_FALSE(m->upgradeTowerButtonBigLvl->interactable);
    // The button is disabled, so the handler is called directly to show that it refuses on its
    // own, with money to spare.
    m->ButtonPressUpgradeBallistaAmmoBig();
    EXPECT_EQ(PSC::TowerAmmoBigLvl, 100);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 1.0e9f);
    EXPECT_TRUE(EventsNamed("spentSoft").empty());

    // Level 99 can still be raised once, using the last price at index 98. The field is set
    // directly, so the window has to be refreshed by hand.
    PSC::TowerAmmoBigLvl = 99;
    m->UpdateUIUpgradeTowerAmmo(2);
    EXPECT_NE(m->upgradeTowerTextBigPrice->text, max);
    EXPECT_TRUE(m->upgradeTowerButtonBigLvl->interactable);
}

TEST_F(BallistaMenu, ChoosingATypeChangesOnlyThatSlotAndItsButton) {
    UIController* home = RegisterDisplay();
    UIBallistaMenu* m = Open(3);
    ASSERT_NE(m, nullptr);
    // The slot starts on Big, so Big's own select button is disabled and its banner, index 0, is
    // lit.
    EXPECT_FALSE(m->upgradeTowerButtonBigSelect->interactable);
    EXPECT_TRUE(m->upgradeTowerButtonSmallSelect->interactable);
    EXPECT_TRUE(m->imageBannerSelected[0]->activeSelf());
    EXPECT_FALSE(m->imageBannerSelected[1]->activeSelf());

    // The suffix 1 is the small bolt, matching its index in the banners.
    ASSERT_TRUE(ui->Tap("ButtonPressUpgradeTowerAmmoSelect_1"));
    for (int i = 0; i < UIBallistaMenu::kSlots; ++i) {
        const auto expected = i == 3 ? TowerAmmoType::Small : TowerAmmoType::Big;
        EXPECT_EQ(PSC::TowerAmmo[static_cast<size_t>(i)], expected) << i;
        // The default of -1 matches no type, so this also proves that a value is stored for each
        // slot, not only the changed one.
        EXPECT_EQ(store().GetInt("towerAmmo_" + std::to_string(i), -1), static_cast<int>(expected)) << i;
    }
    for (int i = 0; i < UIBallistaMenu::kSlots; ++i) // only the chosen slot's button shows the small bolt
        EXPECT_EQ(home->buttonUpgradeTower[static_cast<size_t>(i)]->GetComponent<engine::Image>()->sprite,
                  i == 3 ? home->spriteTowerAmmo[1] : "")
            << i;
    // The two select buttons and banners swap, leaving the type in use as the one that can't be
    // chosen.
    EXPECT_TRUE(m->upgradeTowerButtonBigSelect->interactable);
    EXPECT_FALSE(m->upgradeTowerButtonSmallSelect->interactable);
    EXPECT_FALSE(m->imageBannerSelected[0]->activeSelf());
    EXPECT_TRUE(m->imageBannerSelected[1]->activeSelf());
}

TEST_F(BallistaMenu, OnAColonyDefenceOnlyTheColonysTypeShows) {
    MainController::worldScreen = WorldScreen::Defend;
    // The record covers slots 0 to 2, and slot 2 is the small one that the window should show.
    EnemyPrefsController::TowerAmmo = {TowerAmmoType::Big, TowerAmmoType::Big, TowerAmmoType::Small};
    UIBallistaMenu* m = Open(2);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->transformPanelSmallAmmo->gameObject()->activeSelf());
    EXPECT_FALSE(m->transformPanelBigAmmo->gameObject()->activeSelf());
    // Neither type can be chosen here, because the colony's record decides it and not the
    // player's.
    EXPECT_FALSE(m->upgradeTowerButtonSmallSelect->gameObject()->activeSelf());
    EXPECT_FALSE(m->upgradeTowerButtonBigSelect->gameObject()->activeSelf());
    EXPECT_FALSE(m->imageBannerSelected[0]->activeSelf());
    EXPECT_FALSE(m->imageBannerSelected[1]->activeSelf());
    // A slot the colony record does not cover fires Big.
    m->UpdateUIUpgradeTowerAmmo(5);
    EXPECT_TRUE(m->transformPanelBigAmmo->gameObject()->activeSelf());
    EXPECT_FALSE(m->transformPanelSmallAmmo->gameObject()->activeSelf());
}

TEST_F(BallistaMenu, ATapOutsideClosesADragDoesNot) {
    RegisterDisplay();
    SetTutorialStep(17);
    UIBallistaMenu* m = Open(0);
    ASSERT_NE(m, nullptr);
    // Starts at the same point outside the panel as the closing tap below, so only the movement
    // tells the two apart.
    ui->Drag({8, 8}, {200, 8}, 0.3f);
    game->Step();
    EXPECT_NE(engine::FindObjectOfType<UIBallistaMenu>(true), nullptr);
    ASSERT_TRUE(ui->Tap("ButtonPressUpgradeTowerAmmoSelect_1")); // a tap on the panel keeps it open
    EXPECT_NE(engine::FindObjectOfType<UIBallistaMenu>(true), nullptr);

    ui->TapAt({8, 8});
    EXPECT_TRUE(Gone());
    // Closing has to undo all that opening did: the stack returns to its base, the hidden display
    // shows again and takes control back.
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_TRUE(base->activeSelf());
    EXPECT_TRUE(DisplayTookBack());
    // The test set tutorial step 17 before opening, and closing then reports this step exactly
    // once.
    EXPECT_EQ(EventsNamed("TutorialStep_21").size(), 1u);
}

TEST_F(BallistaMenu, TheBackKeyClosesItWhateverIsOnTop) {
    RegisterDisplay();
    UIBallistaMenu* m = Open(1);
    ASSERT_NE(m, nullptr);
    // Puts another layer above the window, so the window is no longer the current one when Back is
    // pressed.
    layers->AddLayer(engine::GameObject::Create("Popup"), false);
    game->Step();
    ui->PressBack();
    EXPECT_TRUE(Gone());
    EXPECT_EQ(layers->currentLayerIndex, 1);
    EXPECT_TRUE(DisplayTookBack());
    // No tutorial step was set in this test, and closing reports none.
    EXPECT_TRUE(EventsNamed("TutorialStep_21").empty());
}

TEST_F(BallistaMenu, AWindowHiddenByTheStackGoesWithItsRegistration) {
    ASSERT_NE(Open(4), nullptr);
    // While open, the window can be found through the injector. That entry must go with the
    // window, or later lookups would get an object that no longer exists.
    ASSERT_NE(TarvelInjector::the().InjectInstance<UIBallistaMenu>(), nullptr);
    // The stack closes the layers without calling the window's own close button, so the window has
    // to notice and remove itself.
    layers->CloseAllLayers(); // the display does this before it opens a new window
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(TarvelInjector::the().HasInstance<UIBallistaMenu>());
}

TEST_F(BallistaMenu, TheTowersFireTheLevelBoughtHere) {
    PSC::playerMoney(1.0e7f);
    PSC::GeneralTechBase_TowerDamage = 5;
    UIBallistaMenu* m = Open(0);
    ASSERT_NE(m, nullptr);
    // The battle side works out the damage through its own function, which must agree with the
    // window's AmmoDamage at the same level.
    const float before = TowerController::VoltDamage(TowerAmmoType::Big);
    EXPECT_FLOAT_EQ(before, UIBallistaMenu::AmmoDamage(TowerAmmoType::Big, 1));
    ASSERT_TRUE(ui->Tap("ButtonPressUpgradeBallistaAmmoBig"));
    ASSERT_TRUE(ui->Tap("ButtonPressUpgradeBallistaAmmoBig"));
    const float after = TowerController::VoltDamage(TowerAmmoType::Big);
    // Two raises take Big from level 1 to 3: 4.0 + 0.4 x 3 = 5.2, and five skill levels make it
    // 5.2 x 1.05 = 5.46.
    EXPECT_FLOAT_EQ(after, (4.0f + 0.4f * 3.0f) * 1.05f);
    EXPECT_EQ(m->upgradeTowerTextBigDamageOld->text, NumberPattern::Format(after, "###,###,###.##"));
    // The small bolt has its own level, which stays at 1 while Big is raised.
    EXPECT_FLOAT_EQ(TowerController::VoltDamage(TowerAmmoType::Small),
                    UIBallistaMenu::AmmoDamage(TowerAmmoType::Small, 1));
}

} // namespace
