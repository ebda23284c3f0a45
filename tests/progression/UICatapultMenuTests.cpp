/*
 * Opens the catapult menu through the shared window manager and checks what its buttons change:
 * the player's static save state, the values written to the store, the events sent and the display
 * behind it. Statics that a test depends on are set before Open, because Open runs Initialize at
 * once; presses then go through the test UI by object name. The cases cover damage texts and
 * upgrades, the stone chosen per catapult, one window reused for two layouts, closing, and
 * agreement with the damage really thrown.
 */
#include "progression/UICatapultMenu.h"

#include <gtest/gtest.h>


#include "battle/CatapultController.h"
#include "engine/Localization.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace {

using PSC = PlayerSaveController;

class CatapultMenu : public test::UpgradeWindowsTest {
protected:
    // As the display opens it: the manager's one window, then Initialize.
    UICatapultMenu* Open(int slot) {
        // ASSERT macros need a function that returns void, so a missing window is reported with
        // EXPECT and handed on as null for the caller to check.
        engine::GameObject* go = windows->OpenWindow(Window::Catapult);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        auto* menu = go->GetComponent<UICatapultMenu>();
        menu->Initialize(slot, nullptr, nullptr, nullptr);
        game->Step();
        return menu;
    }
};

TEST_F(CatapultMenu, DamageTextsAndARaiseOfTheBigStone) {
    PSC::GeneralTechBase_CatapultDamage = 10;
    // Index 0 is the price of going from level 1 to level 2. The extra 1 proves the exact sum is
    // taken: price + 1 less the price leaves 1.
    const int price = BalancePrefsController::price_CatapultAmmoBig[0];
    PSC::playerMoney(static_cast<float>(price) + 1.0f);
    UICatapultMenu* m = Open(1);
    ASSERT_NE(m, nullptr);
    // (3.6 + 0.405 L) x 1.1 gives 4.4055 and 4.851; (1.2 + 0.135 L) x 1.1 gives 1.4685 and 1.617.
    EXPECT_EQ(m->upgradeCatapultTextBigDamageOld->text, "4.4");
    EXPECT_EQ(m->upgradeCatapultTextBigDamageNew->text, "4.9");
    EXPECT_EQ(m->upgradeCatapultTextSmallDamageOld->text, "1.5");
    EXPECT_EQ(m->upgradeCatapultTextSmallDamageNew->text, "1.6");

    ASSERT_TRUE(ui->Tap("ButtonPressUpgradeCatapultAmmoBig"));
    EXPECT_EQ(PSC::CatapultAmmoBigLvl, 2);
    EXPECT_EQ(PSC::CatapultAmmoSmallLvl, 1);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 1.0f);
    EXPECT_EQ(store().GetInt("catapultAmmoBigLvl"), 2);
    EXPECT_EQ(store().GetInt("catapultAmmoSmallLvl"), 1);
    const auto spent = EventsNamed("spentSoft");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0].Param("softSpendSource"), "Upgrade Catapult Ammo Big");
}

TEST_F(CatapultMenu, ChoosingATypeChangesOnlyThatCatapult) {
    UIController* home = RegisterDisplay();
    Open(1);
    ASSERT_TRUE(ui->Tap("ButtonPressUpgradeCatapultAmmoSelect_1"));
    EXPECT_EQ(PSC::CatapultAmmo[0], CatapultAmmoType::Big);
    EXPECT_EQ(PSC::CatapultAmmo[1], CatapultAmmoType::Small);
    // Big is stored as 0, so the default of -1 tells a saved Big apart from a key that was never
    // written.
    EXPECT_EQ(store().GetInt("catapultAmmo_0", -1), 0);
    EXPECT_EQ(store().GetInt("catapultAmmo_1", -1), 1);
    // Only that catapult's button on the display shows the small stone.
    EXPECT_EQ(home->buttonUpgradeCatapult[0]->GetComponent<engine::Image>()->sprite, "");
    EXPECT_EQ(home->buttonUpgradeCatapult[1]->GetComponent<engine::Image>()->sprite, home->spriteCatapultAmmo[1]);
}

TEST_F(CatapultMenu, TheReusedWindowGetsItsFullLayoutBackAfterAColonyDefence) {
    RegisterDisplay();
    MainController::worldScreen = WorldScreen::Defend;
    // Slot 1 holds the small stone here, so during the defence only the small panel stays and
    // neither stone can be selected.
    EnemyPrefsController::CatapultAmmo = {CatapultAmmoType::Big, CatapultAmmoType::Small};
    UICatapultMenu* m = Open(1);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->_defaultLayoutRecorded);
    EXPECT_TRUE(m->transformPanelSmallAmmo->gameObject()->activeSelf());
    EXPECT_FALSE(m->transformPanelBigAmmo->gameObject()->activeSelf());
    EXPECT_FALSE(m->upgradeCatapultButtonBigSelect->gameObject()->activeSelf());
    EXPECT_FALSE(m->upgradeCatapultButtonSmallSelect->gameObject()->activeSelf());
    ui->PressBack();
    EXPECT_FALSE(m->gameObject()->activeSelf());

    MainController::worldScreen = WorldScreen::Upgrade;
    // The manager hands back the same object, so whatever the defence layout hid has to be shown
    // again on this second opening.
    UICatapultMenu* again = Open(0);
    ASSERT_EQ(again, m);
    EXPECT_TRUE(m->transformPanelSmallAmmo->gameObject()->activeSelf());
    EXPECT_TRUE(m->transformPanelBigAmmo->gameObject()->activeSelf());
    EXPECT_TRUE(m->upgradeCatapultButtonBigSelect->gameObject()->activeSelf());
    EXPECT_TRUE(m->upgradeCatapultButtonSmallSelect->gameObject()->activeSelf());
    EXPECT_TRUE(m->imageBannerSelected[0]->activeSelf());
    EXPECT_TRUE(DisplayTookBack());
}

TEST_F(CatapultMenu, ATapOutsideClosesIt) {
    UICatapultMenu* m = Open(0);
    ASSERT_NE(m, nullptr);
    ui->TapAt({8, 8});
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_TRUE(EventsNamed("TutorialStep_21").empty());
}

TEST_F(CatapultMenu, TheCatapultsThrowTheLevelBoughtHere) {
    PSC::playerMoney(1.0e7f);
    Open(0);
    // Read at level 1, before the tap. Afterwards the thrown damage must equal the menu's own
    // formula at level 2, while the big stone stays at level 1.
    const float before = CatapultController::BoulderDamage(CatapultAmmoType::Small);
    ASSERT_TRUE(ui->Tap("ButtonPressUpgradeCatapultAmmoSmall"));
    const float after = CatapultController::BoulderDamage(CatapultAmmoType::Small);
    EXPECT_GT(after, before);
    EXPECT_FLOAT_EQ(after, UICatapultMenu::AmmoDamage(CatapultAmmoType::Small, 2));
    EXPECT_FLOAT_EQ(CatapultController::BoulderDamage(CatapultAmmoType::Big),
                    UICatapultMenu::AmmoDamage(CatapultAmmoType::Big, 1));
}

} // namespace
