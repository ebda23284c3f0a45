/*
 * Checks the general's skill tree in two layers. The first tests call its static text and lock
 * rules directly, without a window; the rest open the real window and compare its labels, buttons
 * and layout with the player's static save state. The window shows the state as it was when a tab
 * or skill was last selected, so a test that changes statics after Open selects again before it
 * looks. Purchases are followed through to the points left, the saved keys, the events and the
 * tutorial.
 */
#include "progression/UIGeneralTechnology.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Localization.h"
#include "engine/Resources.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace {

using PSC = PlayerSaveController;
using Group = UIGeneralTechnology::UpgradeSelected;

// Expected labels are looked up by key, so the tests don't depend on the wording of a translation.
std::string L(const char* key) { return engine::Localization::Get(key); }

class GeneralTree : public test::UpgradeWindowsTest {
protected:
    UIGeneralTechnology* Open() {
        engine::GameObject* go = windows->OpenWindow(Window::GeneralTree);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        auto* tree = go->GetComponent<UIGeneralTechnology>();
        // No collaborators are passed: the tree has to open and sell skills with all five
        // arguments null.
        tree->Initialize(nullptr, nullptr, nullptr, nullptr, nullptr);
        game->Step();
        return tree;
    }
};

TEST(GeneralTreeRules, DescriptionNumbersAndFormats) {
    // The expected texts below are worked out from the default settings, so values left by another
    // test must go before the table is built.
    ConfigPrefsController::ResetToDefaults();
    struct Case {
        std::string text;
        std::string expected;
    };
    // The first power gains 3% a level, so level 5 reads +15%, and loses half a second of
    // cooldown: 20.0 at level 0, 19.5 at level 1. Seconds keep one decimal even when it is zero,
    // while whole percentages drop it. Reductions carry a minus sign, as in 2% a level giving -6%
    // at level 3.
    const Case cases[] = {
        {UIGeneralTechnology::PowerDamageText(0, 1), "+3%"},
        {UIGeneralTechnology::PowerDamageText(0, 5), "+15%"},
        {UIGeneralTechnology::PowerCooldownText(0, 1), "19.5s"},
        {UIGeneralTechnology::PowerCooldownText(0, 0), "20.0s"},
        {UIGeneralTechnology::PowerDamageText(1, 3), "60"},
        {UIGeneralTechnology::PowerDamageText(2, 1), "14"},
        {UIGeneralTechnology::PowerCooldownText(1, 4), "54.5s"},
        {UIGeneralTechnology::SkillBonusText(Group::Base, 6, 1), "+0.4%"},
        {UIGeneralTechnology::SkillBonusText(Group::Base, 6, 2), "+0.8%"},
        {UIGeneralTechnology::SkillBonusText(Group::Base, 0, 25), "+25%"},
        {UIGeneralTechnology::SkillBonusText(Group::Army, 7, 2), "-4%"},
        {UIGeneralTechnology::SkillBonusText(Group::Army, 7, 3), "-6%"},
        {UIGeneralTechnology::SkillBonusText(Group::Army, 4, 0), "33.3s"},
        {UIGeneralTechnology::SkillBonusText(Group::Army, 4, 1), "33.0s"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(UIGeneralTechnology::SkillName(Group::Power, 1), "CatapultShower");
    EXPECT_EQ(UIGeneralTechnology::SkillName(Group::Base, 4), "WallHp");
    EXPECT_EQ(UIGeneralTechnology::SkillName(Group::Army, 4), "SpawnCooldown");
}

TEST(GeneralTreeRules, SkillLocks) {
    // These tests have no fixture and the rules read static save data, so it is reset here and
    // again at the end.
    PSC::ResetStaticState();
    using U = UIGeneralTechnology;
    struct Case {
        int wall;
        bool colony;
        int base;
        bool unlocked;
    };
    // Each wall rule is tried on both sides of its limit: skill 0 opens at wall 3 and skill 1 at
    // wall 21. Skill 5 ignores the wall and follows the colony flag, while 2 and 7 are open even
    // at wall 0.
    const Case baseCases[] = {
        {2, false, 0, false}, {3, false, 0, true}, {20, false, 1, false}, {21, false, 1, true},
        {0, false, 5, false}, {0, true, 5, true},  {0, false, 2, true},   {0, false, 7, true},
    };
    for (const Case& c : baseCases) {
        PSC::WallLvl = c.wall;
        EXPECT_EQ(U::IsBaseUnlocked(c.base, c.colony), c.unlocked) << c.base << " wall " << c.wall;
    }
    EXPECT_TRUE(U::IsArmyUnlocked(0, false, false));
    EXPECT_TRUE(U::IsArmyUnlocked(4, false, false));
    // Both flags are true here, yet skill 1 stays locked: it depends on the spear technology set
    // on the next line.
    EXPECT_FALSE(U::IsArmyUnlocked(1, true, true));
    PSC::UnitsTechSpear[1] = 3;
    EXPECT_TRUE(U::IsArmyUnlocked(1, false, false));
    EXPECT_FALSE(U::IsArmyUnlocked(2, false, false));
    EXPECT_FALSE(U::IsArmyUnlocked(3, false, false));
    // One ranged technology opens skills 2 and 3 together, and the spear level set above did not
    // help either of them.
    PSC::UnitsTechRanged[1] = 3;
    EXPECT_TRUE(U::IsArmyUnlocked(2, false, false));
    EXPECT_TRUE(U::IsArmyUnlocked(3, false, false));
    EXPECT_FALSE(U::IsArmyUnlocked(5, false, true));
    // The second argument opens skills 5 and 6 and the third opens 7; neither stands in for the
    // other.
    EXPECT_TRUE(U::IsArmyUnlocked(5, true, false));
    EXPECT_TRUE(U::IsArmyUnlocked(6, true, false));
    EXPECT_FALSE(U::IsArmyUnlocked(7, true, false));
    EXPECT_TRUE(U::IsArmyUnlocked(7, false, true));
    PSC::ResetStaticState();
}

TEST_F(GeneralTree, AFreshGeneralSeesTheWarCryToUnlockAtLevelTwo) {
    PSC::playerLevel = 1;
    PSC::playerExpPoints(0);
    UIGeneralTechnology* t = Open();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(layers->IsCurrentLayer(t->layer));
    EXPECT_EQ(t->windowOpened, UIGeneralTechnology::Window::Powers);
    EXPECT_TRUE(t->windowPowers->activeSelf());
    EXPECT_FALSE(t->windowBase->activeSelf());
    EXPECT_FALSE(t->buttonPowers->interactable);
    EXPECT_FALSE(t->buttonReset->interactable);
    EXPECT_EQ(t->textDescriptionTitle->text, L("GENERAL/skill0_title"));
    EXPECT_EQ(t->textButtonUpgrade->text, L("NORMAL/unlock"));
    // A power not yet owned has no current value, so the left slot shows what level 1 would give,
    // the same texts as PowerDamageText(0, 1) and PowerCooldownText(0, 1).
    EXPECT_EQ(t->textEffectPowerDataAOld->text, "+3%");
    EXPECT_EQ(t->textEffectPowerDataBOld->text, "19.5s");
    EXPECT_TRUE(t->primaryLeft->activeSelf());
    EXPECT_FALSE(t->primaryCenter->activeSelf());
    EXPECT_FALSE(t->primaryRight->activeSelf());
    EXPECT_FALSE(t->secondaryRight->activeSelf());
    EXPECT_TRUE(t->objectLvlRequired->activeSelf());
    EXPECT_EQ(t->textPowerLvlRequired->text, L("GENERAL/required_level_power") + " 2");
    EXPECT_FALSE(t->buttonUpgrade->interactable);
    EXPECT_EQ(t->textLevel->text, "1");
    EXPECT_EQ(t->textExperiencePoints->text, "0");
    ASSERT_TRUE(t->selectedObject);
    // The selection marker is moved under the chosen power rather than positioned beside it, so
    // its parent tells what is selected.
    EXPECT_EQ(t->selectedObject->transform()->parent(), t->powerTransform->transform());
}

TEST_F(GeneralTree, PowerUpgradeNeedsLevelPointsAndRoomBelowTheMaximum) {
    struct Case {
        int powerLevel;
        int generalLevel;
        int points;
        bool interactable;
    };
    // War cry: level 0 needs general level 2, level 6 needs 36; each level costs 3.
    const Case cases[] = {
        {0, 2, 3, true}, {0, 1, 3, false}, {0, 2, 2, false}, {6, 36, 3, true}, {6, 35, 99, false}, {10, 200, 99, false},
    };
    UIGeneralTechnology* t = Open();
    ASSERT_NE(t, nullptr);
    // The row order matters: the last one leaves the war cry at its maximum of 10, and the checks
    // after the loop read that state.
    for (const Case& c : cases) {
        PSC::GeneralTechPowers_WarCry = c.powerLevel;
        PSC::playerLevel = c.generalLevel;
        PSC::playerExpPoints(c.points);
        // Selecting the power again makes the open window read the new statics.
        t->SelectPower(0);
        EXPECT_EQ(t->buttonUpgrade->interactable, c.interactable) << c.powerLevel << " " << c.generalLevel;
    }
    // At the maximum both new values read max, only the right slot shows.
    EXPECT_EQ(t->textEffectPowerDataANew->text, L("NORMAL/max_big"));
    EXPECT_EQ(t->textEffectPowerDataBNew->text, L("NORMAL/max_big"));
    EXPECT_EQ(t->textButtonUpgrade->text, L("NORMAL/max_big"));
    EXPECT_FALSE(t->primaryLeft->activeSelf());
    EXPECT_TRUE(t->primaryRight->activeSelf());
    EXPECT_FALSE(t->objectLvlRequired->activeSelf());
}

TEST_F(GeneralTree, AnEventBonusRaisesTheBadgeAndTheNumbersButNotTheSavedLevel) {
    PSC::eventCatapultShowerBonusLevel(2);
    UIGeneralTechnology* t = Open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->textUpgradeLevelPower[1]->text, "2");
    EXPECT_EQ(t->textUpgradeLevelPower[1]->color, t->eventModifiedColor);
    EXPECT_TRUE(t->imagePowerIndex[1]->activeSelf());
    EXPECT_FALSE(t->imagePowerIndex[0]->activeSelf());
    ASSERT_TRUE(ui->Tap("SelectPower_1"));
    // The saved level is 0, so the text previews level 1 plus the bonus of 2, and level 3 gives
    // 60. The button still says unlock because the bonus does not count as owned.
    EXPECT_EQ(t->textEffectPowerDataAOld->text, "60");
    EXPECT_EQ(t->textButtonUpgrade->text, L("NORMAL/unlock"));

    // Middle levels show both values with the arrow.
    PSC::GeneralTechBase_IncomeKill = 1;
    ASSERT_TRUE(ui->Tap("OpenWindow_1"));
    ASSERT_TRUE(ui->Tap("SelectBase_6"));
    EXPECT_EQ(t->textEffectBonusDataOld->text, "+0.4%");
    EXPECT_EQ(t->textEffectBonusDataNew->text, "+0.8%");
    EXPECT_EQ(t->textButtonUpgrade->text, L("NORMAL/upgrade"));
    EXPECT_TRUE(t->statsLeft->activeSelf() && t->statsCenter->activeSelf() && t->statsRight->activeSelf());
    EXPECT_FALSE(t->statsPowers->activeSelf());
}

TEST_F(GeneralTree, LockedSkillButtonsTakeNoPresses) {
    PSC::WallLvl = 2;
    PSC::playerWave(3);
    // City 7 makes the tree see a colonized settlement, and the hero level below an unlocked hero.
    // No mercenary is set, which keeps army skill 7 locked.
    PSC::CitiesConquered[7] = true;
    PSC::heroeLvl[2] = 1;
    UIGeneralTechnology* t = Open();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->anySettlementColonized);
    EXPECT_TRUE(t->anyHeroUnlocked);
    EXPECT_FALSE(t->anyMercenaryUnlocked);

    t->OpenWindow(1);
    // Before wave 7 the base tab opens on the gate's strength.
    EXPECT_EQ(t->upgradeGroupSelected, Group::Base);
    EXPECT_EQ(t->upgradeIndexSelected, 4);
    EXPECT_FALSE(t->upgradeButtonsBase[0]->interactable);
    EXPECT_FALSE(t->upgradeButtonsBase[1]->interactable);
    EXPECT_TRUE(t->upgradeButtonsBase[5]->interactable);
    PSC::WallLvl = 3;
    // Opening the tab again applies the new wall level; 3 is just enough for skill 0.
    t->OpenWindow(1);
    EXPECT_TRUE(t->upgradeButtonsBase[0]->interactable);

    t->OpenWindow(2);
    EXPECT_TRUE(t->upgradeButtonsArmy[0]->interactable);
    EXPECT_FALSE(t->upgradeButtonsArmy[1]->interactable);
    EXPECT_TRUE(t->upgradeButtonsArmy[5]->interactable);
    EXPECT_FALSE(t->upgradeButtonsArmy[7]->interactable);
}

TEST_F(GeneralTree, BuyingASkillSpendsItsPointsAndSavesTheGeneralGroup) {
    // Level 5 is above the 2 that the war cry asks for, so at the end of the test only the missing
    // points can block it.
    PSC::playerLevel = 5;
    PSC::playerExpPoints(2);
    PSC::playerWave(9);
    UIGeneralTechnology* t = Open();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ui->Tap("OpenWindow_1"));
    ASSERT_TRUE(ui->Tap("SelectBase_4"));
    ASSERT_TRUE(t->buttonUpgrade->interactable);
    ASSERT_TRUE(ui->Tap("ButtonUpgrade"));

    EXPECT_EQ(PSC::GeneralTechBase_WallHp, 1);
    EXPECT_EQ(PSC::playerExpPoints(), 1);
    EXPECT_EQ(store().GetInt("generalWallHp", -1), 1);
    EXPECT_EQ(store().GetInt("playerExpPoints", -1), 1);
    // One purchase writes the whole group, also skills still at 0. The default of -1 would show up
    // for a key left out.
    for (const char* key : {"generalTowerDamage", "generalPowersWarCry", "generalMeleeDamage", "generalIncomeKill"})
        EXPECT_EQ(store().GetInt(key, -1), 0) << key;
    EXPECT_FALSE(store().HasPendingChanges());
    const auto spent = EventsNamed("spentPoint");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0].Param("abilityName"), "WallHp");
    EXPECT_EQ(spent[0].Param("abilityCost"), "1");
    EXPECT_EQ(spent[0].Param("currentWave"), "9");
    EXPECT_EQ(t->textUpgradeLevelBase[4]->text, "1");
    EXPECT_EQ(t->textExperiencePoints->text, "1");
    // Reset is closed in a fresh tree and opens once a point has been spent.
    EXPECT_TRUE(t->buttonReset->interactable);
    ASSERT_EQ(PSC::generalTechBaseArmyList.size(), 16u);

    // Powers cost three: with one point left the war cry cannot be bought.
    ASSERT_TRUE(ui->Tap("OpenWindow_0"));
    EXPECT_FALSE(t->buttonUpgrade->interactable);
}

TEST_F(GeneralTree, TheTutorialStepsThroughTheTreeAndItsClose) {
    RegisterDisplay();
    // The step numbers and the event numbers differ: the purchase in step 13 sends TutorialStep_17
    // and activates step 14, and closing in step 14 sends TutorialStep_18.
    SetTutorialStep(13);
    PSC::playerExpPoints(1);
    UIGeneralTechnology* t = Open();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ui->Tap("OpenWindow_2"));
    ASSERT_TRUE(ui->Tap("ButtonUpgrade")); // melee damage
    EXPECT_EQ(PSC::GeneralTechArmy_MeleeDamage, 1);
    EXPECT_EQ(tutorial->lastActivatedStep, 14);
    EXPECT_EQ(EventsNamed("TutorialStep_17").size(), 1u);
    // The purchase was made on the army tab, so the tutorial has switched the tree back to the
    // powers.
    EXPECT_EQ(t->windowOpened, UIGeneralTechnology::Window::Powers);

    SetTutorialStep(14);
    ui->PressBack();
    EXPECT_EQ(EventsNamed("TutorialStep_18").size(), 1u);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_TRUE(DisplayTookBack());
    // The marker must be gone too, or the hidden window would keep a selection from this visit.
    EXPECT_FALSE(t->selectedObject);
}

} // namespace
