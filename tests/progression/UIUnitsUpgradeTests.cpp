/*
 * Drives the units upgrade window through a headless game and compares its labels, panels and
 * buttons with the balance tables, the save store and the sent events. Progress lives in static
 * arrays of PlayerSaveController, which tests fill before opening the window, since the opened
 * window is expected to show them. Rule checks call the static functions directly. Window tests go
 * through Open, then tap buttons or step frames. A second fixture loads the main scene to show
 * that a bought level reaches the cohorts the spawner creates.
 */
#include "progression/UIUnitsUpgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleHooks.h"
#include "battle/Cohort.h"
#include "battle/CohortSoldier.h"
#include "battle/UpgradesController.h"
#include "battle/WaveController.h"
#include "content/MainScene.h"
#include "content/SoldierTemplates.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "map/MapController.h"
#include "engine/Resources.h"
#include "framework/NumberPattern.h"
#include "progression/UIGeneralTechnology.h"
#include "state/ConfigPrefsController.h"
#include "tests/progression/UpgradeWindowsFixture.h"
#include "tests/support/PlayerSeeds.h"

namespace {

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

class UnitsUpgrade : public test::UpgradeWindowsTest {
protected:
    // Steps one frame after opening, so the checks see a window that has already run. ASSERT
    // cannot be used in a function that returns a value, so a failed opening is recorded here and
    // returned as null, and callers assert on the pointer before using it.
    UIUnitsUpgrade* Open() {
        engine::GameObject* go = windows->OpenWindow(Window::UnitsTree);
        EXPECT_NE(go, nullptr);
        game->Step();
        return go ? go->GetComponent<UIUnitsUpgrade>() : nullptr;
    }
    // Builds the expected label text from a raw stat, so gains must be subtracted first and
    // formatted afterwards, or rounding could differ.
    static std::string Stat(float v) { return NumberPattern::Format(v, "##0"); }
    static std::string Gold(int v) { return engine::Numbers::Grouped(v); }
};

// No fixture is used because only static functions are called, so the saved arrays have to be
// reset by hand before each half.
TEST(UnitLines, CurrentUnitCompletionAndOpening) {
    PSC::ResetStaticState();
    struct Case {
        std::vector<int> melee;
        int current;
        bool complete;
    };
    // A unit is complete at level 3, and the current unit is the first one below that: five
    // complete units and a 2 give index 5. When all ten are complete the index stays at 9 rather
    // than moving to 10, so it remains usable as an array index. The last two rows share index 9
    // and are told apart only by the completion flag.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, false}, {{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, false},
        {{3, 3, 3, 3, 3, 2, 0, 0, 0, 0}, 5, false}, {{3, 3, 3, 3, 3, 3, 3, 3, 3, 2}, 9, false},
        {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 9, true},
    };
    for (const Case& c : cases) {
        // Each row has ten values and overwrites the whole melee array, so nothing carries over
        // from the row before.
        std::copy(c.melee.begin(), c.melee.end(), PSC::UnitsTechMelee.begin());
        EXPECT_EQ(UIUnitsUpgrade::CurrentUnit(0), c.current);
        EXPECT_EQ(UIUnitsUpgrade::IsLineComplete(0), c.complete);
    }

    // Which earlier unit opens each later line.
    PSC::ResetStaticState();
    EXPECT_TRUE(UIUnitsUpgrade::IsLineOpen(0));
    for (int line = 1; line < UIUnitsUpgrade::kLines; ++line) EXPECT_FALSE(UIUnitsUpgrade::IsLineOpen(line)) << line;
    PSC::UnitsTechMelee[0] = 3;
    EXPECT_TRUE(UIUnitsUpgrade::IsLineOpen(1));
    PSC::UnitsTechSpear[0] = 3;
    PSC::UnitsTechSpear[1] = 2;
    EXPECT_FALSE(UIUnitsUpgrade::IsLineOpen(2));
    PSC::UnitsTechSpear[1] = 3;
    EXPECT_TRUE(UIUnitsUpgrade::IsLineOpen(2));
    EXPECT_FALSE(UIUnitsUpgrade::IsLineOpen(3));
    PSC::UnitsTechSpear[2] = 3;
    EXPECT_TRUE(UIUnitsUpgrade::IsLineOpen(3));
    EXPECT_FALSE(UIUnitsUpgrade::IsLineOpen(4));
    PSC::UnitsTechRanged[1] = 3;
    EXPECT_TRUE(UIUnitsUpgrade::IsLineOpen(4));
    // The unit count differs per line, so code that walks a line must take its length from the
    // line and not assume ten.
    EXPECT_EQ(UIUnitsUpgrade::Levels(0).size(), 10u);
    EXPECT_EQ(UIUnitsUpgrade::Levels(1).size(), 7u);
    EXPECT_EQ(UIUnitsUpgrade::Levels(2).size(), 5u);
    EXPECT_EQ(UIUnitsUpgrade::Levels(3).size(), 4u);
    EXPECT_EQ(UIUnitsUpgrade::Levels(4).size(), 4u);
}

// Every upgrade window's template builds, opens and runs with its texts found.
TEST_F(UnitsUpgrade, EveryUpgradeWindowTemplateRunsWithoutAWarning) {
    std::vector<std::string> lines;
    // Entries of every level except Info are collected. The lambda holds a reference to the local
    // vector, so the listener has to be removed before that vector goes out of scope.
    const int listener = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.level != engine::LogLevel::Info) lines.push_back(e.text);
    });
    for (const char* path :
         {"UI/UnitsTree", "UI/GeneralTree", "Windows/CanvasResetXP", "UI/Ballista", "UI/Catapult",
          "Canvas/CanvasInfoBonusWeapon", "UI/WindowTechs/SelectorPower", "UI/WindowTechs/SelectorUpgrade"}) {
        engine::GameObject* go = engine::Resources::Instantiate(path);
        ASSERT_NE(go, nullptr) << path;
        // A template that carries the general tree gets its Initialize call before its first
        // frame; null is passed for all five arguments.
        if (auto* tree = go->GetComponent<UIGeneralTechnology>())
            tree->Initialize(nullptr, nullptr, nullptr, nullptr, nullptr);
        game->Step(3);
    }
    engine::Log::RemoveListener(listener);
    // Reported one by one after the loop, so a single run shows the messages of all templates.
    for (const auto& line : lines) ADD_FAILURE() << line;
}

TEST_F(UnitsUpgrade, ANewPlayerSeesUnitZeroOfEveryLineAndLockedPanels) {
    PSC::playerMoney(0.0f);
    UIUnitsUpgrade* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(layers->IsCurrentLayer(w->layer));
    // Both arrays are in line order, melee to siege, so one index pairs a price table with its
    // button text.
    const std::vector<int>* prices[] = {
        &BalancePrefsController::price_Soldiers_Melee, &BalancePrefsController::price_Soldiers_Spear,
        &BalancePrefsController::price_Soldiers_Ranged, &BalancePrefsController::price_Soldiers_Mounted,
        &BalancePrefsController::price_Soldiers_Siege};
    const engine::Ref<engine::Text> priceTexts[] = {w->textButtonPriceMelee, w->textButtonPriceSpear,
                                                    w->textButtonPriceRanged, w->textButtonPriceMounted,
                                                    w->textButtonPriceSiege};
    for (int line = 0; line < UIUnitsUpgrade::kLines; ++line) {
        // Three prices per unit make the table index 3 x unit + level. Unit 0 at level 2 reads
        // entry 2, and unit 1 at level 0 reads entry 3.
        ASSERT_EQ(prices[line]->size(), static_cast<size_t>(3 * UIUnitsUpgrade::Line(line).units)) << line;
        EXPECT_EQ(priceTexts[line]->text, Gold((*prices[line])[0])) << line;
    }
    EXPECT_EQ(w->actualMeleeIndex, 0);
    EXPECT_EQ(w->textNumberMelee->text, "I");
    EXPECT_EQ(w->textNameMelee->text, engine::Localization::Get("UNITS/melee0"));
    // The check above would also hold if both sides were the bare key, so this one proves that a
    // real text was found.
    EXPECT_NE(w->textNameMelee->text, "UNITS/melee0");
    // The image index equals the level reached: image 0 is on at level 0, and image 1 comes on at
    // level 1.
    EXPECT_TRUE(w->imageUpgradeLvlMelee[0]->activeSelf());
    EXPECT_FALSE(w->imageUpgradeLvlMelee[1]->activeSelf());
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(w->objectAreaLocked[k]->activeSelf()) << k;
        EXPECT_FALSE(w->objectAreaUnlocked[k]->activeSelf()) << k;
    }
    EXPECT_FALSE(w->buttonUpgradeMelee->interactable);
    EXPECT_EQ(w->goldText->text, "0");
}

TEST_F(UnitsUpgrade, CompletingAUnitMovesTheLineOnAndSavesOnlyThatLevel) {
    PSC::UnitsTechMelee[0] = 2;
    const int price = BalancePrefsController::price_Soldiers_Melee[2];
    // Ten gold more than the price, so the remainder after the tap shows that exactly one price
    // was taken.
    PSC::playerMoney(static_cast<float>(price) + 10.0f);
    PSC::playerWave(12);
    UIUnitsUpgrade* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->textButtonPriceMelee->text, Gold(price));
    EXPECT_TRUE(w->objectAreaLocked[0]->activeSelf());

    ASSERT_TRUE(ui->Tap("ButtonPressUpgrade_0"));
    EXPECT_EQ(PSC::UnitsTechMelee[0], 3);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 10.0f);
    EXPECT_EQ(w->actualMeleeIndex, 1);
    EXPECT_EQ(w->textNumberMelee->text, "II");
    EXPECT_TRUE(w->objectAreaUnlocked[0]->activeSelf());
    EXPECT_FALSE(w->objectAreaLocked[0]->activeSelf());
    // Entry 3 is 3 x 1 + 0, the first level of unit 1.
    EXPECT_EQ(w->textButtonPriceMelee->text, Gold(BalancePrefsController::price_Soldiers_Melee[3]));

    // Old stats are unit 0 at level 3 (= unit 1 at 0); the gain is that of unit 1's first level.
    const auto type = CohortType::Mixed;
    const auto sub = CohortSubType::None;
    EXPECT_EQ(w->textStatsOldMelee[0]->text, Stat(C::GetUnitsDravikanHealth(type, sub, 0, 3)));
    EXPECT_EQ(w->textStatsOldMelee[1]->text, Stat(C::GetUnitsDravikanAttack(type, sub, 0, 3)));
    EXPECT_EQ(w->textStatsOldMelee[2]->text, Stat(C::GetUnitsDravikanDefence(type, sub, 0, 3)));
    EXPECT_EQ(w->textStatsNewMelee[0]->text,
              "+" + Stat(C::GetUnitsDravikanHealth(type, sub, 1, 1) - C::GetUnitsDravikanHealth(type, sub, 1, 0)));

    // Saved: the one level and the gold, nothing else of the tree.
    EXPECT_EQ(store().GetInt("unitsTechMelee_0"), 3);
    // The default of -1 separates a stored 0 from a missing key: the other levels must be present
    // and still zero.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(store().GetInt("unitsTechMelee_" + std::to_string(i), -1), 0) << i;
    EXPECT_EQ(store().GetInt("unitsTechSpear_0", -1), 0);
    EXPECT_FLOAT_EQ(store().GetFloat("playerMoney"), 10.0f);
    // The purchase must have written its changes out itself, without waiting for a later save.
    EXPECT_FALSE(store().HasPendingChanges());

    // One purchase sends two events, one per platform, in a fixed order. Their source texts
    // differ: the first names the line, the second says only "Units".
    ASSERT_EQ(EventsNamed("spentSoft").size(), 2u);
    const auto sent = EventsNamed("spentSoft");
    EXPECT_EQ(sent[0].platform, AnalyticPlatforms::DEFAULT);
    EXPECT_EQ(sent[0].Param("currentWave"), "12");
    EXPECT_EQ(sent[1].platform, AnalyticPlatforms::LEGACY);
    EXPECT_EQ(sent[0].Param("softSpendSource"), "Upgrarde Melee Soldier");
    EXPECT_EQ(sent[1].Param("softSpendSource"), "Units");
    EXPECT_EQ(unitUpgrades, 1);
}

TEST_F(UnitsUpgrade, ACompleteLineReadsMaxAndCannotBeBought) {
    PSC::UnitsTechSiege = {3, 3, 3, 3};
    // With this much gold, only the completed line can be the reason for the disabled button.
    PSC::playerMoney(1.0e9f);
    UIUnitsUpgrade* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->textButtonPriceSiege->text, engine::Localization::Get("NORMAL/max_big"));
    // There is no next level to gain from, so the gain texts are empty while the current stats
    // stay visible.
    for (const auto& t : w->textStatsNewSiege) EXPECT_EQ(t->text, "");
    EXPECT_FALSE(w->textStatsOldSiege[0]->text.empty());
    EXPECT_FALSE(w->buttonUpgradeSiege->interactable);

    // A direct call bypasses the disabled button, so the method itself has to refuse: no gold
    // taken, no level above 3, no event.
    w->ButtonPressUpgrade(4);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 1.0e9f);
    EXPECT_EQ(PSC::UnitsTechSiege[3], 3);
    EXPECT_TRUE(EventsNamed("spentSoft").empty());
    EXPECT_EQ(unitUpgrades, 0);
}

TEST_F(UnitsUpgrade, TheButtonFollowsTheGoldWhileTheWindowIsOpen) {
    const int price = BalancePrefsController::price_Soldiers_Melee[0];
    PSC::playerMoney(static_cast<float>(price - 1));
    UIUnitsUpgrade* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->buttonUpgradeMelee->interactable);

    // The gold is changed without telling the window. One frame must be enough for it to notice
    // and update both the button and the gold text.
    PSC::playerMoney(static_cast<float>(price)); // colony income arrives
    game->Step();
    EXPECT_TRUE(w->buttonUpgradeMelee->interactable);
    EXPECT_EQ(w->goldText->text, Gold(price));

    // Gold is a float while prices are whole numbers. Half a coin short must still count as too
    // little, so the comparison may not round the gold up.
    PSC::playerMoney(static_cast<float>(price) - 0.5f);
    game->Step();
    EXPECT_FALSE(w->buttonUpgradeMelee->interactable);
}

TEST_F(UnitsUpgrade, TheCardStripShowsOlderUnitsTheCurrentOneAndTheNextLocked) {
    // Units 0 to 4 are complete, which makes unit 5 the current one and unit 6 the next.
    for (int i = 0; i < 5; ++i) PSC::UnitsTechMelee[static_cast<size_t>(i)] = 3;
    UIUnitsUpgrade* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->transformHistoryMelee.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const auto k = static_cast<size_t>(i);
        // Cards 0 to 6 are shown and 7 to 9 hidden; only card 6, the next unit, carries the lock.
        EXPECT_EQ(w->transformHistoryMelee[k]->gameObject()->activeSelf(), i <= 6) << i;
        EXPECT_EQ(w->objectHistoryLockMelee[k]->activeSelf(), i == 6) << i;
    }
    EXPECT_EQ(w->transformHistoryMelee[5]->sizeDelta, (engine::Vec2{50, 50}));
    EXPECT_EQ(w->transformHistoryMelee[4]->sizeDelta, (engine::Vec2{40, 40}));
    EXPECT_EQ(w->transformHistoryMelee[6]->sizeDelta, (engine::Vec2{40, 40}));
    // The current card has 0 and its neighbours 1. The fallback of -1 keeps an unset property from
    // passing as 0.
    EXPECT_EQ(w->imageHistoryMelee[5]->GetMaterialFloat(w->materialOldHistory, -1), 0.0f);
    EXPECT_EQ(w->imageHistoryMelee[4]->GetMaterialFloat(w->materialOldHistory, -1), 1.0f);
    EXPECT_EQ(w->imageHistoryMelee[6]->GetMaterialFloat(w->materialOldHistory, -1), 1.0f);

    engine::RectTransform* content = w->transformContentScrollMelee.get();
    // The width is 70 + 50 x the index of the next unit: 70 + 50 x 6 = 370. That exceeds 225, so
    // the strip is scrolled until the locked card sits at x = 190.
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 370.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 190.0f - w->transformHistoryMelee[6]->anchoredPosition().x);

    // A short strip is not scrolled: width 70 + 50 x 1 < 225.
    EXPECT_FLOAT_EQ(w->transformContentScrollSpear->sizeDelta.x, 120.0f);
    EXPECT_FLOAT_EQ(w->transformContentScrollSpear->anchoredPosition().x, 0.0f);
}

TEST_F(UnitsUpgrade, TheTutorialMovesOnWithTheFirstMeleeLevelAndTheClose) {
    RegisterDisplay();
    // Event numbers do not equal step numbers: buying at step 8 sends TutorialStep_11 and moves to
    // step 9, while closing at step 10 sends TutorialStep_12.
    SetTutorialStep(8);
    PSC::playerMoney(1.0e6f);
    UIUnitsUpgrade* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ui->Tap("ButtonPressUpgrade_0"));
    ASSERT_EQ(EventsNamed("TutorialStep_11").size(), 1u);
    EXPECT_EQ(tutorial->lastActivatedStep, 9);

    // The tutorial hides the close button: neither the button nor the back key closes.
    w->tutorialButtonClose->SetActive(false);
    ui->PressBack();
    EXPECT_TRUE(w->gameObject()->activeSelf());
    // Shown again before the tap below, because a hidden close button blocks closing.
    w->tutorialButtonClose->SetActive(true);

    SetTutorialStep(10);
    ASSERT_TRUE(ui->Tap("ButtonPressClose"));
    EXPECT_EQ(EventsNamed("TutorialStep_12").size(), 1u);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_TRUE(DisplayTookBack());
}

TEST_F(UnitsUpgrade, TheBackKeyClosesOnlyWhileTheWindowIsOnTop) {
    RegisterDisplay();
    UIUnitsUpgrade* w = Open();
    ASSERT_NE(w, nullptr);
    engine::GameObject* above = engine::GameObject::Create("Popup");
    // The extra layer takes the top place, so the window is still open but no longer the current
    // layer.
    layers->AddLayer(above, false);
    game->Step();
    ui->PressBack(); // nobody acts: the pop-up above has no back handler
    EXPECT_TRUE(w->gameObject()->activeSelf());
    layers->CloseLastLayer();
    game->Step();
    ui->PressBack();
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_TRUE(DisplayTookBack());

    // Reopening pushes the layer again and shows the current state.
    PSC::UnitsTechMelee[0] = 1;
    w = Open();
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_TRUE(layers->IsCurrentLayer(w->layer));
    EXPECT_TRUE(w->imageUpgradeLvlMelee[1]->activeSelf());
}

} // namespace

// --- the battle fields what the window sold -------------------------------------------------

namespace {

// Runs the upgrade window and the spawner in one loaded scene. They meet only in the static
// progress arrays: a tap writes a level there, and the next spawned cohort has to reflect it.
class UnitsInBattle : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Static state outlives a test, so it is cleared before the game is built and again after
        // it is destroyed.
        Reset();
        game = std::make_unique<test::HeadlessGame>();
        ui = std::make_unique<test::UiDriver>(*game);
        engine::Random::SeedAll(11);
        // Templates and the scene must be registered before LoadScene asks for the scene by name.
        content::RegisterFrameworkTemplates();
        content::RegisterUpgradeWindowTemplates();
        content::RegisterSoldierTemplates();
        content::RegisterMainScene();
        test::MarkTutorialStepsDone();
        game->LoadScene("MainScene");
        game->Step(2);
        // The lookup can succeed only once the scene is loaded. It may give null, so the test
        // asserts on it first.
        up = engine::FindObjectOfType<UpgradesController>();
    }
    void TearDown() override {
        // The driver was built on a reference to the game, so it goes first.
        ui.reset();
        game.reset();
        Reset();
        engine::SceneManager::ClearRegistry();
    }
    static void Reset() {
        test::ResetUpgradeStatics();
        WaveController::ResetStaticState();
        UpgradesController::ResetStaticState();
        MapController::ResetStaticState();
        BattleHooks::ResetForTests();
        CohortSoldier::ClearRegistry();
    }
    // Sets the world screen to UpgradeStarted for the spawn call only, then returns it to Upgrade
    // because the test goes on buying between spawns. The spawn time is set on every call, so a
    // second spawn starts from the same value as the first.
    Cohort* SpawnSwordsmen() {
        MainController::worldScreen = WorldScreen::UpgradeStarted;
        up->timeSpawn = 1.0f;
        Cohort* c =
            up->SpawnUnitDravikan(false, 0, CohortStance::Defender, Faction::Dravikan, UnitType::Sword, 0, nullptr);
        MainController::worldScreen = WorldScreen::Upgrade;
        return c;
    }

    std::unique_ptr<test::HeadlessGame> game;
    std::unique_ptr<test::UiDriver> ui;
    UpgradesController* up = nullptr;
};

TEST_F(UnitsInBattle, ABoughtUnitIsTheOneTheSpawnerSends) {
    ASSERT_NE(up, nullptr);
    PSC::playerMoney(1.0e7f);
    ASSERT_NE(engine::Resources::Instantiate("UI/UnitsTree"), nullptr);
    game->Step();

    ASSERT_TRUE(ui->Tap("ButtonPressUpgrade_0"));
    Cohort* first = SpawnSwordsmen();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->statsHP, C::GetUnitsDravikanHealth(CohortType::Mixed, CohortSubType::None, 0, 1));
    // Proves that level 1 differs from level 0; otherwise the equality above would hold even if
    // the purchase had no effect.
    EXPECT_GT(first->statsHP, C::GetUnitsDravikanHealth(CohortType::Mixed, CohortSubType::None, 0, 0));

    // Two more levels complete unit 0: the next cohorts are unit 1's.
    ASSERT_TRUE(ui->Tap("ButtonPressUpgrade_0"));
    ASSERT_TRUE(ui->Tap("ButtonPressUpgrade_0"));
    ASSERT_EQ(PSC::UnitsTechMelee[0], 3);
    // The fourth tap on the same button lands on unit 1, because the third one completed unit 0.
    ASSERT_TRUE(ui->Tap("ButtonPressUpgrade_0"));
    EXPECT_EQ(PSC::UnitsTechMelee[1], 1);
    Cohort* later = SpawnSwordsmen();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(UpgradesController::GetUnitTechIndex(UpgradesController::GetUnitTechTree(UnitType::Sword)), 1);
    EXPECT_FLOAT_EQ(later->statsHP, C::GetUnitsDravikanHealth(CohortType::Mixed, CohortSubType::None, 1, 1));
    EXPECT_FLOAT_EQ(later->statsATK, C::GetUnitsDravikanAttack(CohortType::Mixed, CohortSubType::None, 1, 1));
    bool listed = false;
    // Compared by address, so it must be this very cohort that joined the friendly list, not just
    // one with equal stats.
    for (const auto& c : up->cohortsFriendArray) listed |= c.get() == later;
    EXPECT_TRUE(listed);
}

} // namespace
