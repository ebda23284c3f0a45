/*
 * Runs the tutorial from a fresh game to its final message, then checks its rules one at a time:
 * frozen time, exact gold, locked buttons, glows and the start of the daily missions. A typical
 * test sets the progress and the screen, builds the controller with MakeTutorial, activates steps
 * and reads back the index, the glows and the saved values. The progress is static and outlives a
 * controller, so loops reset it with SetStep before a case. The long walk is driven by a table in
 * which each row continues from the state the row before it left.
 */
#include "battle/TutorialController.h"

#include <algorithm>
#include <functional>

#include "battle/UIController.h"
#include "engine/Tween.h"
#include "progression/UIGeneralTechnology.h"
#include "progression/UIUnitsUpgrade.h"
#include "tests/battle/TutorialFixture.h"

namespace tutorial_test {
namespace {

using PSC = PlayerSaveController;

// No step has this number, so it cannot be mistaken for one in the trigger column.
constexpr int kCloseWindow = -1;   // the trigger is a tap on the open message's button

// One trigger of the tutorial and what the player sees after it.
struct Row {
    int trigger;               // the step a caller activates, or kCloseWindow
    int stepAfter;             // GetActualIndex afterwards
    int keptHint;              // the hint the step keeps (-1 none)
    // A nullptr means the row checks no button; it does not mean that the buttons are hidden.
    const char* mustShow;      // the button the hint asks for, shown (or nullptr)
    // Compared as a whole list in ascending order, so a glow left on by mistake fails just like a
    // missing one.
    std::vector<int> glows;    // the glows on afterwards (windows absent: 6..9 never)
};

// The whole tutorial in order, from a fresh start: what each step's callers do
// and where that leaves the player.
const std::vector<Row> kWalk = {
    {kCloseWindow, 0, 1, TutorialTest::kWave, {0}},      // message 0 closed: step 1
    {2, 2, 2, nullptr, {11}},                             // next wave at step 0
    {3, 3, -1, nullptr, {}},                              // melee spawn at step 2
    {4, 4, -1, nullptr, {}},                              // first wave won: message 4
    {kCloseWindow, 5, 5, TutorialTest::kWall, {1, 2}},    // step 5: wall and archers
    {6, 6, -1, TutorialTest::kWave, {0}},                 // both bought
    {7, 7, 7, TutorialTest::kTech, {3}},                  // second wave won
    {8, 8, 8, nullptr, {}},                               // technology button
    {9, 10, -1, nullptr, {}},                             // first melee level (marks 8 and 9)
    {10, 10, -1, nullptr, {}},                            // back from the window: message 10
    {kCloseWindow, 11, -1, TutorialTest::kWave, {0}},     // message 10 closed: step 11
    {12, 12, 12, TutorialTest::kGeneral, {5}},            // third wave won
    {13, 13, 13, nullptr, {}},                            // general button
    {14, 14, -1, nullptr, {}},                            // a skill bought
    {15, 15, 15, TutorialTest::kWall, {1}},               // back from the tree
    {16, 16, 16, nullptr, {12}},                          // wall at level 3
    {17, 17, -1, nullptr, {}},                            // ballista ammunition opened
    {18, 18, -1, TutorialTest::kWave, {0}},               // back from the ammunition
    {19, 19, 19, TutorialTest::kMap, {4}},                // fourth wave won
    // From here on the steps run on the map; the home display's map glow stays as step 19 left it.
    {20, 20, 20, nullptr, {4}},                           // the map opens
    {21, 21, 21, nullptr, {4}},                           // a city attacked
    {22, 22, -1, nullptr, {4}},                           // a card added
    {23, 23, -1, nullptr, {4}},                           // the attack started
    {24, 24, 24, nullptr, {4}},                           // back on the map: message 24
    {kCloseWindow, 25, 25, nullptr, {4}},                 // message 24 closed
    {26, 26, -1, nullptr, {4}},                           // city 1 tapped
    {27, 28, 27, nullptr, {4}},                           // colony closed: the final message finishes it
    {kCloseWindow, 28, -1, nullptr, {4}},                 // the final message closed
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TutorialStepMachine : public TutorialTest {};

// The index is the first step not done, so it can lag behind the hint on screen: closing message 0
// shows hint 1 while the index is still 0, and only trigger 2 moves it to 2. It can also run
// ahead: trigger 9 marks steps 8 and 9 and leaves it at 10, where trigger 10 then keeps it.
TEST_F(TutorialStepMachine, AFreshGameWalksThroughAllTwentyEightSteps) {
    MakeTutorial();
    ASSERT_EQ(tutorial->GetActualIndex(), 0);
    EXPECT_TRUE(Shown("CanvasTutorial_0")) << "the welcome message opens by itself";
    for (const char* hidden : {kGeneral, kMap, kEvents, kTech, kWave, kMenu}) EXPECT_FALSE(Shown(hidden)) << hidden;

    for (size_t i = 0; i < kWalk.size(); ++i) {
        const Row& row = kWalk[i];
        // Only used to label a failure; it has to be read before the trigger changes the index.
        const int before = tutorial->GetActualIndex();
        if (row.trigger == kCloseWindow) {
            // An ASSERT, because after a missed tap each later row would start from the wrong
            // state and fail for no reason of its own.
            ASSERT_TRUE(ui->Tap("ButtonPressCloseWindow")) << "row " << i;
        } else {
            tutorial->ActivateStep(row.trigger);
        }
        // The results are read a frame after the trigger, which gives closed messages and changed
        // buttons time to settle.
        game->Step(1);
        SCOPED_TRACE("row " + std::to_string(i) + " from step " + std::to_string(before));
        EXPECT_EQ(tutorial->GetActualIndex(), row.stepAfter);
        EXPECT_EQ(KeptHint(), row.keptHint < 0 ? "" : "CanvasTutorial_" + std::to_string(row.keptHint));
        if (row.mustShow) {
            EXPECT_TRUE(Shown(row.mustShow)) << row.mustShow;
        }
        EXPECT_EQ(GlowsOn(), row.glows);
    }

    // Saved at steps 23 and 27 and by the final message.
    for (int i = 0; i < TutorialController::kSteps; ++i)
        EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialStep_" + std::to_string(i), 0), 1) << i;
    // The number in an event name is not the step's index: opening step 0 sends TutorialStep_1,
    // while moving on to step 16 sends TutorialStep_19. Each listed event must come exactly once
    // over the whole walk, so a repeated one fails too.
    const auto events = EventNames();
    for (const char* e : {"TutorialStep_1", "TutorialStep_2", "TutorialStep_3", "TutorialStep_6", "TutorialStep_13",
                          "TutorialStep_29", "TutorialStep_32", "TutorialCompleted"})
        EXPECT_EQ(Count(events, e), 1) << e;
    EXPECT_TRUE(layers->onBaseLayer()) << "every message closed its layer";
}

TEST_F(TutorialStepMachine, StepTwoFreezesTheBattleAndStepThreeRestoresItsSpeed) {
    SetStep(0);
    MakeTutorial();
    // Fast on purpose: if the battle ran at normal speed, a step 3 that simply set the normal
    // speed would pass as well.
    time->SetFastSpeed();
    tutorial->ActivateStep(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    tutorial->ActivateStep(3);
    EXPECT_EQ(engine::Time::timeScale(), ConfigPrefsController::speedFast);
}

TEST_F(TutorialStepMachine, StepThreeWithoutAFreezeDoesNotStopTheGame) {
    SetStep(2);
    MakeTutorial();
    // Nothing has been frozen, so the remembered scale is still 0. Restoring it blindly would stop
    // the game, and step 3 has to fall back to the normal speed.
    ASSERT_EQ(time->freezedTimescale, 0.0f);
    tutorial->ActivateStep(3);
    EXPECT_EQ(engine::Time::timeScale(), ConfigPrefsController::speedNormal);
}

TEST_F(TutorialStepMachine, TheStartOpensStepZeroOnlyOnAFreshHomeScreen) {
    struct Case {
        const char* name;
        WorldScreen screen;
        int doneSteps;
        bool forced;
        // Step 0 opens only if no step is done, the tutorial is not forced done and the screen
        // belongs to home. A running wave does not prevent it, an invasion does.
        bool opens;
    };
    const Case cases[] = {
        {"fresh home", WorldScreen::Upgrade, 0, false, true},
        {"fresh, wave running", WorldScreen::UpgradeStarted, 0, false, true},
        {"invasion", WorldScreen::Attack, 0, false, false},
        {"step 0 done", WorldScreen::Upgrade, 1, false, false},
        {"forced done", WorldScreen::Upgrade, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStep(c.doneSteps);
        MainController::worldScreen = c.screen;
        TutorialController::forceTutorialDone = c.forced;
        // The event list keeps growing through the loop, so each case compares the count before
        // and after its own start.
        const int sentBefore = Count(EventNames(), "TutorialStep_1");
        MakeTutorial();
        // A new controller holds -1 until it activates a step, so this value tells whether the
        // start opened anything.
        EXPECT_EQ(tutorial->lastActivatedStep, c.opens ? 0 : -1);
        EXPECT_EQ(Count(EventNames(), "TutorialStep_1") - sentBefore, c.opens ? 1 : 0);
        // The message is destroyed without being closed, so its layer is not given back in the
        // usual way. That is why the base layer is set by hand after the frame that clears both
        // objects.
        if (engine::GameObject* message = Part("CanvasTutorial_0")) engine::Destroy(message);
        engine::Destroy(tutorial->gameObject());
        game->Step(1);
        layers->SetBaseLayer(base);
    }
}

TEST_F(TutorialStepMachine, TheActualIndexIsTheFirstStepNotDone) {
    // A gap counts: with all steps done except 13 the index is 13, and with only step 27 done it
    // is 0. With all done it is 28, one past the last step. Forcing the tutorial done wins over
    // the stored steps and gives -1.
    struct Case {
        const char* name;
        std::function<void()> set;
        int index;
    };
    const Case cases[] = {
        {"fresh", [] { SetStep(0); }, 0},
        {"five done", [] { SetStep(5); }, 5},
        {"a gap at 13", [] { PSC::tutorialSteps.fill(true); PSC::tutorialSteps[13] = false; }, 13},
        {"only the last done", [] { SetStep(0); PSC::tutorialSteps[27] = true; }, 0},
        {"all done", [] { PSC::tutorialSteps.fill(true); }, 28},
        {"forced done", [] { SetStep(3); TutorialController::forceTutorialDone = true; }, -1},
    };
    for (const Case& c : cases) {
        // Cleared before each case is set up, as a flag left on would turn any index into -1.
        TutorialController::forceTutorialDone = false;
        c.set();
        // CurrentStep is static and works from the stored progress, so no controller is built
        // here.
        EXPECT_EQ(TutorialController::CurrentStep(), c.index) << c.name;
    }
}

TEST_F(TutorialStepMachine, ForcedDoneOrOutOfRangeStepsDoNothing) {
    SetStep(5);
    MakeTutorial();
    // Some steps set the player's gold when they open, so unchanged gold is a second sign that
    // nothing ran.
    const float gold = PSC::playerMoney();
    TutorialController::forceTutorialDone = true;
    tutorial->ActivateStep(6);
    EXPECT_EQ(tutorial->GetActualIndex(), -1);
    // Lifted first, so the calls below are refused because of their numbers and not because of the
    // flag. Steps run from 0 to 27, which makes 28 the first one out of range.
    TutorialController::forceTutorialDone = false;
    for (int step : {-1, 28, 1000}) tutorial->ActivateStep(step);
    EXPECT_EQ(tutorial->GetActualIndex(), 5);
    EXPECT_EQ(tutorial->lastActivatedStep, -1);
    EXPECT_EQ(PSC::playerMoney(), gold);
}

// --- the upgrade screen's two purchase steps -----------------------------------------------

TEST_F(TutorialStepMachine, AtStepFiveTheGlowMovesToTheOtherPurchaseThenStepSixFollows) {
    struct Case {
        bool wallFirst;
        int glowAfterFirst;
    };
    // Both orders of buying are tried. Glow 1 belongs to the wall and glow 2 to the archers, so
    // buying the wall first leaves glow 2.
    for (const Case c : {Case{true, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.wallFirst ? "wall first" : "archers first");
        const int sentBefore = Count(EventNames(), "TutorialStep_7");
        PSC::WallLvl = 0;
        PSC::ArchersLvl = 0;
        SetStep(5);
        // The second round reuses the controller of the first. The levels, the step and the event
        // count are therefore set afresh above, and ActivateStep(5) has to bring both glows back.
        if (!tutorial) MakeTutorial();
        tutorial->ActivateStep(5);
        ASSERT_EQ(GlowsOn(), (std::vector<int>{1, 2}));

        (c.wallFirst ? PSC::WallLvl : PSC::ArchersLvl) = 1;
        // The level is raised before the call, as a real purchase would do it: the argument only
        // tells which of the two was bought, while the levels show whether both are.
        tutorial->WallOrArchersUpgraded(c.wallFirst);
        EXPECT_EQ(tutorial->GetActualIndex(), 5);
        EXPECT_EQ(GlowsOn(), (std::vector<int>{c.glowAfterFirst}));

        (c.wallFirst ? PSC::ArchersLvl : PSC::WallLvl) = 1;
        tutorial->WallOrArchersUpgraded(!c.wallFirst);
        EXPECT_EQ(tutorial->GetActualIndex(), 6);
        EXPECT_EQ(GlowsOn(), (std::vector<int>{0}));
        // The first purchase must not send the event and the second must send it once, so the
        // difference over the round is 1.
        EXPECT_EQ(Count(EventNames(), "TutorialStep_7") - sentBefore, 1);
    }
}

TEST_F(TutorialStepMachine, AtStepFifteenOnlyTheWallReachingLevelThreeMovesOn) {
    SetStep(15);
    MakeTutorial();
    PSC::WallLvl = 1;
    // Opening step 15 locks the archers and the general button, which leaves the wall as the way
    // on. Both are expected to work again once step 16 is reached.
    tutorial->ActivateStep(15);
    EXPECT_FALSE(tutorial->buttonButtonUpgradesArcher->interactable);
    EXPECT_EQ(tutorial->buttonImageUpgradesArcher->color, TutorialController::kLockedColor);
    EXPECT_FALSE(tutorial->buttonButtonGeneral->interactable);

    struct Case {
        int wallLevel;
        bool wall;
        int stepAfter;
    };
    // The cases share one controller, so the only one that moves on has to come last. With the
    // wall at level 3, an archer purchase still leaves the step at 15; both the level and the kind
    // of purchase must fit.
    for (const Case c : {Case{2, true, 15}, Case{2, false, 15}, Case{3, false, 15}, Case{3, true, 16}}) {
        PSC::WallLvl = c.wallLevel;
        tutorial->WallOrArchersUpgraded(c.wall);
        EXPECT_EQ(tutorial->GetActualIndex(), c.stepAfter) << "wall level " << c.wallLevel << (c.wall ? " wall" : " archers");
    }
    EXPECT_TRUE(tutorial->buttonButtonUpgradesArcher->interactable);
    EXPECT_EQ(tutorial->buttonImageUpgradesArcher->color, TutorialController::kUnlockedColor);
    EXPECT_TRUE(tutorial->buttonButtonGeneral->interactable);
    EXPECT_EQ(Count(EventNames(), "TutorialStep_19"), 1);
}

TEST_F(TutorialStepMachine, PurchaseStepsSetTheGoldToExactlyThePrice) {
    const auto& melee = BalancePrefsController::price_Soldiers_Melee;
    const auto& walls = BalancePrefsController::price_Walls;
    ASSERT_FALSE(melee.empty());
    // Step 15 reads walls[1] and walls[2], the two purchases that take the wall from level 1 to
    // level 3, so the table needs at least three entries.
    ASSERT_GE(walls.size(), 3u);
    struct Case {
        int step;
        float goldBefore;
        float goldAfter;
    };
    // Each step is tried with too little gold and with far too much. The amount is replaced, not
    // topped up: 10 million before step 8 also ends at the price of one melee level.
    const Case cases[] = {
        {8, 0.0f, static_cast<float>(melee[0])},
        {8, 1.0e7f, static_cast<float>(melee[0])},
        {15, 3.0f, static_cast<float>(walls[1] + walls[2])},
        {15, 5.0e6f, static_cast<float>(walls[1] + walls[2])},
    };
    SetStep(7);
    MakeTutorial();
    for (const Case& c : cases) {
        // Puts the progress back to the case's own step, as the case before has already activated
        // one.
        SetStep(c.step);
        PSC::playerMoney(c.goldBefore);
        tutorial->ActivateStep(c.step);
        EXPECT_EQ(PSC::playerMoney(), c.goldAfter) << "step " << c.step << " from " << c.goldBefore;
        // The new amount must reach the saved data too. The default of -1 tells a missing entry
        // apart from a saved 0.
        EXPECT_EQ(engine::PlayerPrefs::GetFloat("playerMoney", -1.0f), c.goldAfter);
    }
}

// --- the upgrade windows ---------------------------------------------------------------------

TEST_F(TutorialStepMachine, TheUnitWindowHidesItsCloseUntilTheFirstMeleeLevel) {
    SetStep(7);
    MakeTutorial();
    // The window is opened before step 8 is activated, so the step finds it and lights glow 6
    // inside it. In the walk above no window is open, and the same step leaves no glow on.
    engine::GameObject* go = windows->OpenWindow(Window::UnitsTree);
    ASSERT_NE(go, nullptr);
    auto* units = go->GetComponent<UIUnitsUpgrade>();
    game->Step(1);
    tutorial->ActivateStep(8);
    EXPECT_FALSE(units->tutorialButtonClose->activeSelf());
    EXPECT_EQ(GlowsOn(), (std::vector<int>{6}));

    ASSERT_TRUE(ui->Tap("ButtonPressUpgrade_0")) << "the gold given buys the first level";
    EXPECT_EQ(PSC::UnitsTechMelee[0], 1);
    // The purchase itself drives the tutorial: from step 8 it marks 8 and 9, so the index lands on
    // 10 without a call from the test.
    EXPECT_EQ(tutorial->GetActualIndex(), 10);
    EXPECT_TRUE(units->tutorialButtonClose->activeSelf());
    EXPECT_EQ(GlowsOn(), (std::vector<int>{7}));
    // The step gave exactly the price of the first level, so nothing is left for a second one.
    EXPECT_EQ(PSC::playerMoney(), 0.0f);
}

TEST_F(TutorialStepMachine, TheSkillTreeLocksItsTabsUntilASkillIsBought) {
    SetStep(12);
    MakeTutorial();
    engine::GameObject* go = windows->OpenWindow(Window::GeneralTree);
    ASSERT_NE(go, nullptr);
    auto* tree = go->GetComponent<UIGeneralTechnology>();
    // Only the tutorial is passed in; this test needs none of the other four partners.
    tree->Initialize(nullptr, nullptr, nullptr, tutorial, nullptr);
    game->Step(1);
    // With an empty list the loops below would pass without checking a single tab.
    ASSERT_FALSE(tree->tutorialButtonsArray.empty());

    // Step 13 greys out and disables the tabs and hides the close button, so the player cannot
    // leave before buying a skill. Step 14 has to undo all three, and the glow moves from 8 to 9.
    tutorial->ActivateStep(13);
    for (const auto& b : tree->tutorialButtonsArray) EXPECT_FALSE(b->GetComponent<engine::Button>()->interactable);
    for (const auto& i : tree->tutorialImagesArray)
        EXPECT_EQ(i->GetComponent<engine::Image>()->color, TutorialController::kLockedColor);
    EXPECT_FALSE(tree->tutorialButtonClose->activeSelf());
    EXPECT_EQ(GlowsOn(), (std::vector<int>{8}));

    tutorial->ActivateStep(14);
    for (const auto& b : tree->tutorialButtonsArray) EXPECT_TRUE(b->GetComponent<engine::Button>()->interactable);
    for (const auto& i : tree->tutorialImagesArray)
        EXPECT_EQ(i->GetComponent<engine::Image>()->color, TutorialController::kUnlockedColor);
    EXPECT_TRUE(tree->tutorialButtonClose->activeSelf());
    EXPECT_EQ(GlowsOn(), (std::vector<int>{9}));

    tutorial->ClearGlow();
    EXPECT_TRUE(GlowsOn().empty()) << "the windows' glows are cleared with the rest";
}

// --- glows -------------------------------------------------------------------------------------

TEST_F(TutorialStepMachine, GlowsPulseInRealTimeWhileTheGameIsFrozen) {
    SetStep(0);
    MakeTutorial();
    tutorial->ActivateStep(2);
    // With the scale at 0, a pulse that ran on game time would stay at full alpha for the whole
    // loop below.
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Image* glow = tutorial->GlowImage(11);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->color.a, 1.0f);

    std::vector<float> alphas;
    for (int f = 0; f < 30; ++f) {
        game->Step(1);
        // Recorded after the frame, so entry i holds the alpha after i + 1 frames: entry 11
        // belongs to frame 12 and entry 23 to frame 24. Thirty frames make one second and reach
        // into the second fade, which shows that the pulse repeats.
        alphas.push_back(glow->color.a);
    }
    // Down to 0.25 over 0.4 s, back up over the next 0.4 s, and on.
    const float lowest = *std::min_element(alphas.begin(), alphas.end());
    EXPECT_NEAR(lowest, TutorialController::kGlowAlpha, 0.02f);
    EXPECT_NEAR(alphas[11], TutorialController::kGlowAlpha, 0.02f);   // 12 frames = 0.4 s
    EXPECT_NEAR(alphas[23], 1.0f, 0.02f);                              // 0.8 s: back at full
    EXPECT_TRUE(glow->enabled());
}

TEST_F(TutorialStepMachine, SetGlowRestartsThePulseAndUnknownIndicesDoNothing) {
    SetStep(1);
    MakeTutorial();
    tutorial->SetGlow(0);
    // Six frames are 0.2 s, half of the fade down, so the alpha lies clearly between its two ends
    // and a restart can be seen as a jump back to 1.
    game->Step(6);
    engine::Image* glow = tutorial->GlowImage(0);
    ASSERT_LT(glow->color.a, 1.0f);
    // Taken while the first pulse runs. The second SetGlow must replace that pulse; if it added
    // another, two tweens would work on the same alpha and this count would rise.
    const int running = engine::Tween::RunningCount();
    tutorial->SetGlow(0);
    EXPECT_EQ(glow->color.a, 1.0f);
    game->Step(1);
    EXPECT_LT(glow->color.a, 1.0f);
    EXPECT_EQ(engine::Tween::RunningCount(), running) << "one pulse per glow";

    // The glows are numbered 0 to 12, so 13 is the first one that does not exist. The glow already
    // on must survive these calls.
    for (int index : {-1, 13, 99}) tutorial->SetGlow(index);
    EXPECT_EQ(GlowsOn(), (std::vector<int>{0}));
    tutorial->ClearGlow();
    EXPECT_TRUE(GlowsOn().empty());
}

TEST_F(TutorialStepMachine, AButtonWithoutAGlowOfItsOwnGetsOneThatLetsTouchesThrough) {
    // Removed before the controller is built, with a frame in between so that the object is really
    // gone when step 19 asks for glow 4.
    engine::Destroy(Part("glowUpgrade_map"));
    game->Step(1);
    SetStep(18);
    MakeTutorial();
    tutorial->ActivateStep(19);
    engine::Image* glow = tutorial->GlowImage(4);
    ASSERT_NE(glow, nullptr);
    // The new glow hangs under the button, so it moves and hides along with it.
    EXPECT_EQ(glow->transform()->parent(), Part(kMap)->transform());
    EXPECT_TRUE(GlowOn(4));
    // The glow lies over its button, so if it took touches itself the tap would end there and the
    // player could not open the map.
    ASSERT_TRUE(ui->Tap(kMap));
    EXPECT_EQ(Count(presses, kMap), 1);
}

TEST_F(TutorialStepMachine, WithoutAnUpgradePanelThePurchaseButtonsAreThePanel) {
    // The four buttons are moved out first, because destroying the panel would take its children
    // with it.
    for (const char* b : {kWall, kArchers, kTowers, kCatapults}) Part(b)->transform()->SetParent(display->transform());
    engine::Destroy(Part(kMenu));
    game->Step(1);
    SetStep(4);
    MakeTutorial();
    tutorial->ActivateStep(4);
    // Without a panel to switch off, the step has to hide the four buttons one by one. Step 5 then
    // brings back only the two it is about, the wall and the archers.
    for (const char* b : {kWall, kArchers, kTowers, kCatapults}) EXPECT_FALSE(Shown(b)) << b;
    tutorial->ActivateStep(5);
    EXPECT_TRUE(Shown(kWall));
    EXPECT_TRUE(Shown(kArchers));
    EXPECT_FALSE(Shown(kTowers));
    EXPECT_FALSE(Shown(kCatapults));
}

// --- after the tutorial --------------------------------------------------------------------------

TEST_F(TutorialStepMachine, StepTwentySevenStartsTheMissionsWhenTheMainSceneNextLoads) {
    int started = 0;
    TutorialController::StartDailyMissions = [&] { ++started; };
    // The scene is registered with nothing to build; it only has to exist so that it can be loaded
    // between step 27 and the main scene.
    engine::SceneManager::Register("MapScene", [] {});
    SetStep(26);
    MakeTutorial();
    tutorial->ActivateStep(27);
    tutorial->ActivateStep(27);   // twice: still one start
    game->LoadScene("MapScene");
    // Loading another scene must neither start the missions nor use up the waiting start.
    EXPECT_EQ(started, 0);
    game->LoadScene("MainScene");
    EXPECT_EQ(started, 1) << "the controller that added it is gone by now";
    game->LoadScene("MainScene");
    // The start is used up by the first load of the main scene, so a later load does not repeat
    // it.
    EXPECT_EQ(started, 1);
}

} // namespace
} // namespace tutorial_test
