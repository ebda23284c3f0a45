/*
 * Checks the closeable and timed dialogs from creation, through their first frame, to the point
 * where they destroy themselves. The factory only builds the dialog; the push onto the layer stack
 * and the optional freeze come with the first frame, so the tests step once before they look at
 * either. Closing is driven by a button tap, the back key or elapsed real time, and is then
 * checked against the stack, the time scale and a reference to the dialog's object. Several tests
 * put a second window above the dialog to see which of the two reacts.
 */
#include "framework/UIGenericDialog.h"

#include "engine/Engine.h"
#include "engine/UIQuery.h"
#include "framework/UIWindowStackeable.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

TEST_F(WindowsTest, CloseableDialogShowsItsTranslatedTextAndClosesOnItsButton) {
    UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogCloseable("INTERNET/required", 350, 200, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTransform->sizeDelta, (engine::Vec2{350, 200}));
    EXPECT_EQ(layers->currentLayerIndex, 0) << "the factory pushes nothing";
    game->Step(1);
    EXPECT_EQ(layers->currentLayerIndex, 1);
    EXPECT_EQ(ui->Text("middleText"), "An internet connection is required.");
    EXPECT_EQ(ui->Text("ButtonCloseText"), "Close");

    int closedEvents = 0, closeSignals = 0;
    // The layer index is read inside the callback because it is back at the base by the time Tap
    // returns. The flag keeps the state as it was when the event fired.
    bool layerOpenAtEvent = false;
    dialog->OnGenericDialogClosedEvent.Add([&] {
        ++closedEvents;
        layerOpenAtEvent = layers->currentLayerIndex == 1;
    });
    dialog->onCloseDialog.AddCallback([&] { ++closeSignals; });
    // The reference turns false once the object is destroyed, which a raw pointer could not show.
    // It is taken while the dialog still exists.
    engine::Ref<engine::GameObject> object(dialog->gameObject());

    ASSERT_TRUE(ui->Tap("ButtonClose"));
    EXPECT_EQ(closedEvents, 1);
    EXPECT_TRUE(layerOpenAtEvent) << "the closed event comes before the layer closes";
    EXPECT_EQ(closeSignals, 1);
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_FALSE(object) << "the dialog destroys itself";
    EXPECT_TRUE(engine::Mixer::Played().empty()) << "dialogs play no sound";
}

TEST_F(WindowsTest, FreezingDialogFreezesFromItsFirstFrameUntilItCloses) {
    UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogCloseable("CALENDAR/error", 350, 200, true);
    // Time still runs right after creation, because the freeze waits for the dialog's first frame.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    game->Step(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    dialog->ButtonClose();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(WindowsTest, DialogWithoutFreezeLeavesGameTimeRunning) {
    UIGenericDialog::CreateGenericDialogCloseable("CALENDAR/error", 350, 200, false);
    const float before = engine::Time::time();
    game->Step(3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_GT(engine::Time::time(), before);
}

TEST_F(WindowsTest, DialogFreezeGoesThroughTheGamesTimeController) {
    int freezes = 0, unfreezes = 0;
    // The freeze action has a name because ClearHandler is later given the same action to remove
    // the handler.
    GameTimeFreeze::Action freeze([&] { ++freezes; });
    GameTimeFreeze::SetHandler(freeze, [&] { ++unfreezes; });
    UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogCloseable("CALENDAR/error", 350, 200, true);
    game->Step(1);
    dialog->ButtonClose();
    EXPECT_EQ(freezes, 1);
    EXPECT_EQ(unfreezes, 1);
    // The handler here only counts its calls and never touches the scale, so a value of 1 shows
    // that the dialog left the scale to the handler.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the controller owns the scale";
    GameTimeFreeze::ClearHandler(freeze);
    EXPECT_FALSE(GameTimeFreeze::HasHandler());
}

TEST_F(WindowsTest, TimedDialogClosesAfterItsRealTimeEvenWhileFrozenAndIgnoresBack) {
    UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogTimed("CALENDAR/error", 2.0f, 500, 100, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->closeTime, 2.0f);
    EXPECT_EQ(engine::UIQuery::FindTappable("ButtonClose"), std::nullopt) << "the timed form has no button";
    engine::Ref<engine::GameObject> object(dialog->gameObject());
    game->Step(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    ui->PressBack();
    // The reference is tested first so that activeSelf is not called on a destroyed dialog.
    EXPECT_TRUE(object && object->activeSelf());
    // 58 frames of 1/30 s in all: still under 2 s.
    game->Step(55);
    EXPECT_TRUE(object && object->activeSelf());
    // The 58 frames so far make about 1.93 s. Two seconds are reached at frame 60, and the limit
    // of 5 more frames allows up to 63, or 2.1 s, which leaves room for rounding.
    EXPECT_TRUE(game->StepUntil([&] { return !object; }, 5));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(layers->onBaseLayer());
}

TEST_F(WindowsTest, CloseableDialogBelowAnotherWindowIgnoresTheBackKey) {
    UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogCloseable("CALENDAR/error", 350, 200, false);
    engine::Ref<engine::GameObject> object(dialog->gameObject());
    game->Step(1);
    // The dialog took layer 1 in the step before, so this window lands above it. The first back
    // key therefore hides the window, and only the second reaches the dialog.
    auto* window = engine::GameObject::Create("Window")->AddComponent<UIWindowStackeable>();
    game->Step(1);

    ui->PressBack();
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(object);
    ui->PressBack();
    EXPECT_FALSE(object);
    EXPECT_TRUE(layers->onBaseLayer());
}

// The offline message outlives the loader; the main scene's base layer empties
// the stack under it, and its first window opens on top. The dialog, still drawn
// over everything, takes the first back key.
TEST_F(WindowsTest, ADialogTheBaseLayerTookOffTheStackStillTakesTheBackKeyFirst) {
    UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogCloseable("INTERNET/required", 350, 200, false);
    engine::Ref<engine::GameObject> object(dialog->gameObject());
    game->Step(1);
    // This empties the stack while the dialog object lives on, so the window made next gets index
    // 1 although the dialog was there before it.
    layers->SetBaseLayer(engine::GameObject::Create("NextSceneBase"));
    auto* window = engine::GameObject::Create("Welcome")->AddComponent<UIWindowStackeable>();
    game->Step(1);
    ASSERT_EQ(layers->currentLayerIndex, 1);

    ui->PressBack();
    EXPECT_FALSE(object) << "the dialog closed";
    EXPECT_TRUE(window->gameObject()->activeSelf());
    // The dialog's record is no longer on the stack. Lowering the index on its close would have
    // dropped the window that now holds layer 1.
    EXPECT_EQ(layers->currentLayerIndex, 1) << "closing it left the stack alone";
    ui->PressBack();
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
}

TEST_F(WindowsTest, TimedDialogUnderAWindowClosesItsOwnLayerNotTheTopOne) {
    UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogTimed("CALENDAR/error", 0.5f, 500, 100, false);
    engine::Ref<engine::GameObject> object(dialog->gameObject());
    game->Step(1);
    auto* window = engine::GameObject::Create("Window")->AddComponent<UIWindowStackeable>();
    // Thirty frames are 1 s, twice the dialog's 0.5 s, so its timer has run out while the window
    // lies above it. Closing the top layer instead would have hidden the window.
    game->Step(30);
    EXPECT_FALSE(object);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_TRUE(layers->IsCurrentLayer(window->layer));
}

} // namespace
