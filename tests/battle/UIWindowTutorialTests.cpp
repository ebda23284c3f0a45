/*
 * Drives tutorial message windows, hint templates and a swiping hand through a stepped game,
 * checking what a player would notice: frozen time, the top layer, and the events and steps
 * recorded. A test loads a template or lets the tutorial activate a step, then steps the game
 * before it looks at the window or closes it by a tap, the back key or a direct call. Closing a
 * message hands time back at the chosen speed, or moves the tutorial on to its next step. Time
 * scale, layers and saved steps are shared, so the loop over templates puts them back between
 * rounds.
 */
#include "battle/UIWindowTutorial.h"

#include <map>

#include "battle/TutorialScroll.h"
#include "engine/Localization.h"
#include "engine/Tween.h"
#include "engine/Text.h"
#include "framework/TranslationTextUI.h"
#include "tests/battle/TutorialFixture.h"

namespace tutorial_test {
namespace {

using PSC = PlayerSaveController;

class UIWindowTutorialTest : public TutorialTest {};

TEST_F(UIWindowTutorialTest, AFreeStandingMessageFreezesTheGameUntilItIsClosed) {
    for (const char* path : {UIController::kFirstArmyPath, UIController::kFirstElephantsPath}) {
        SCOPED_TRACE(path);
        // Fast speed is chosen before the message opens so that the last check can tell the
        // restored setting from a plain reset to normal speed.
        time->SetFastSpeed();
        // The reference turns false once the object is destroyed, which is how the test sees that
        // the message has gone.
        engine::Ref<engine::GameObject> message(engine::Resources::Instantiate(path));
        ASSERT_TRUE(message);
        game->Step(1);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(layers->IsCurrentLayer(message->GetComponent<UIWindowTutorial>()->layer));
        game->Step(3);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        ASSERT_TRUE(ui->Tap("ButtonPressCloseWindow"));
        EXPECT_EQ(engine::Time::timeScale(), ConfigPrefsController::speedFast);
        EXPECT_FALSE(message);
        EXPECT_TRUE(layers->onBaseLayer());
    }
}

TEST_F(UIWindowTutorialTest, TheBackKeyClosesAMessageOnlyWhenItIsOnTop) {
    SetStep(0);
    MakeTutorial();
    engine::Ref<engine::GameObject> message(Part("CanvasTutorial_0"));
    ASSERT_TRUE(message);
    game->Step(1);
    engine::GameObject* above = engine::GameObject::Create("Above");
    // With a second layer on top, the back key must leave the message and the step index alone.
    layers->AddLayer(above, false);
    game->Step(1);
    ui->PressBack();
    EXPECT_TRUE(message) << "another window is on top";
    EXPECT_EQ(tutorial->lastActivatedStep, 0);

    layers->CloseLastLayer();
    game->Step(1);
    ui->PressBack();
    EXPECT_FALSE(message);
    EXPECT_EQ(tutorial->lastActivatedStep, 1);
    // Event numbers do not follow step indexes: closing step 0 sends TutorialStep_3, step 4 sends
    // TutorialStep_6 and step 27 sends TutorialStep_32.
    EXPECT_EQ(Count(EventNames(), "TutorialStep_3"), 1);
}

TEST_F(UIWindowTutorialTest, OnePressClosesOnceEvenWithTheBackKeyInTheSameFrame) {
    SetStep(4);
    MakeTutorial();
    tutorial->ActivateStep(4);
    game->Step(1);
    auto* window = Part("CanvasTutorial_4")->GetComponent<UIWindowTutorial>();
    // No frame passes between the two calls, just as when a tap and the back key land together.
    // The second must do nothing, or the event would be counted twice and the index would run past
    // 5.
    window->ButtonPressCloseWindow();
    window->ButtonPressCloseWindow();
    EXPECT_EQ(Count(EventNames(), "TutorialStep_6"), 1);
    EXPECT_EQ(tutorial->GetActualIndex(), 5);
}

TEST_F(UIWindowTutorialTest, TheFinalMessageFinishesTheTutorialWhenItOpensAndFreesTheMapMenuWhenClosed) {
    engine::GameObject* mapMenu = engine::GameObject::Create(UIWindowTutorial::kMapMenuButtons);
    // Hidden beforehand, so that finding it active later can be put down to the closing of the
    // message.
    mapMenu->SetActive(false);
    // Progress starts at 26 while step 27 is activated, so opening the message has to leave both
    // steps saved as done.
    SetStep(26);
    MakeTutorial();
    tutorial->ActivateStep(27);
    game->Step(1);
    EXPECT_EQ(tutorial->GetActualIndex(), 28) << "opening the last message is finishing";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialStep_27", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialStep_26", 0), 1);
    EXPECT_EQ(Count(EventNames(), "TutorialCompleted"), 1);
    EXPECT_FALSE(mapMenu->activeSelf());

    game->Step(1);
    ASSERT_TRUE(ui->Tap("ButtonPressCloseWindow"));
    EXPECT_TRUE(mapMenu->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_EQ(Count(EventNames(), "TutorialStep_32"), 1);
    // Completion was already reported on opening; closing must not send it a second time.
    EXPECT_EQ(Count(EventNames(), "TutorialCompleted"), 1);
}

// --- the hint templates ----------------------------------------------------------------------

TEST_F(UIWindowTutorialTest, TheHintsHoldTheMessagesTheStepsExpectAndEveryTextIsTranslated) {
    // hint -> the index of the message window it holds (none: a pointing hint)
    const std::map<int, int> windows = {{0, 0}, {4, 4}, {10, 10}, {24, 24}, {27, 26}};
    // The numbered hints go in first, so a position below kTutorialHints is also the hint's
    // number. The four loose templates follow and skip the window index check.
    std::vector<std::string> paths;
    for (int n = 0; n < content::kTutorialHints; ++n) paths.push_back(content::kTutorialHintPath + std::to_string(n));
    for (const char* p : {UIController::kFirstArmyPath, UIController::kFirstElephantsPath, UIController::kSpeedHintPath,
                          UIController::kScrollHintPath})
        paths.push_back(p);

    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        // A message opened in an earlier round leaves time frozen, so each round starts from
        // normal speed.
        time->SetNormalSpeed();
        engine::GameObject* hint = engine::Resources::Instantiate(paths[i]);
        ASSERT_NE(hint, nullptr);
        auto* window = hint->GetComponentInChildren<UIWindowTutorial>(true);
        const int n = static_cast<int>(i);
        if (n < content::kTutorialHints) {
            const auto it = windows.find(n);
            // Checked in both directions: a listed hint without a window fails, and so does an
            // unlisted hint that has one.
            ASSERT_EQ(window != nullptr, it != windows.end());
            if (window) {
                // The index is not always the hint's own number: hint 27 holds window 26.
                EXPECT_EQ(window->_tutorialIndex, it->second);
            }
        }
        if (!window) {
            // A pointing hint never stands between the player and what it points at.
            EXPECT_FALSE(hint->GetComponent<engine::Canvas>()->acceptsTouches);
        }
        for (auto* label : hint->GetComponentsInChildren<TranslationTextUI>(true))
            EXPECT_TRUE(engine::Localization::Has(label->textLabel)) << label->textLabel;
        // Without this, a template with no labels would pass the loop above unchecked.
        EXPECT_FALSE(hint->GetComponentsInChildren<TranslationTextUI>(true).empty());
        // The step lets the destruction take effect before the layers and saved steps are reset
        // for the next template.
        engine::Destroy(hint);
        game->Step(1);
        layers->SetBaseLayer(base);
        PSC::tutorialSteps = {};
    }
}

// --- the swiping hand -----------------------------------------------------------------------------

TEST_F(UIWindowTutorialTest, TheSwipingHandLoopsInRealTimeUntilItsHintGoes) {
    // Game time is stopped, so the hand moves only if its tweens ignore the time scale.
    engine::Time::SetTimeScale(0.0f);
    engine::Ref<engine::GameObject> hint(engine::Resources::Instantiate(UIController::kScrollHintPath));
    ASSERT_TRUE(hint);
    auto* scroll = hint->GetComponent<TutorialScroll>();
    ASSERT_NE(scroll, nullptr);
    engine::RectTransform* hand = scroll->transformHand.get();
    const engine::Vec2 start = hand->anchoredPosition();
    EXPECT_EQ(scroll->loops, 1);
    EXPECT_EQ(scroll->imageHand->color.a, 0.0f);
    EXPECT_FLOAT_EQ(hand->transform()->localScale.x, scroll->handScale.x * TutorialScroll::kHandPressScale);

    // Fade in 0.4 s and press 0.5 s: during the circle (0.75 s) the hand is at full colour and scale, not yet moved.
    game->StepSeconds(1.5f);
    EXPECT_EQ(scroll->imageHand->color.a, 1.0f);
    EXPECT_FLOAT_EQ(hand->transform()->localScale.x, scroll->handScale.x);
    EXPECT_NEAR(hand->anchoredPosition().x, start.x, 0.01f);
    // Then the swipe, 400 to the left over 1.5 s, and the fade out.
    game->StepSeconds(2.0f);
    EXPECT_NEAR(hand->anchoredPosition().x, start.x - TutorialScroll::kSwipeDistance, 0.01f);
    EXPECT_LT(scroll->imageHand->color.a, 1.0f);
    // The loop starts again from the top, and goes on.
    ASSERT_TRUE(game->StepUntil([&] { return scroll->loops == 2; }, 30));
    EXPECT_NEAR(hand->anchoredPosition().x, start.x, 0.01f);
    // A second and third restart show that the loop does not stop after one repeat.
    ASSERT_TRUE(game->StepUntil([&] { return scroll->loops == 4; }, 30 * 8));

    // The count covers tweens everywhere, so the test compares it before and after instead of
    // expecting zero.
    const int runningBefore = engine::Tween::RunningCount();
    engine::Destroy(hint.get());
    game->Step(2);
    EXPECT_FALSE(hint);
    EXPECT_LT(engine::Tween::RunningCount(), runningBefore) << "its tweens went with it";
}

} // namespace
} // namespace tutorial_test
