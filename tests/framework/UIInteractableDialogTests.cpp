/*
 * Checks the dialog with an accept and a cancel button: its translated texts, its size, and which
 * signal each way of closing it raises. The fixture opens a dialog, hooks counters to both signals
 * and keeps a reference to the object, so a test can act and then see who was told and whether the
 * dialog is gone. The back key counts as cancel.
 */
#include "framework/UIInteractableDialog.h"

#include "engine/Engine.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class UIInteractableDialogTest : public WindowsTest {
protected:
    UIInteractableDialog* Open(bool freeze) {
        UIInteractableDialog* d = UIInteractableDialog::CreateGenericDialogInteractable(
            "CALENDAR/error", "INTERNET/required", "COMMON/accept", "COMMON/cancel", 500, 300, freeze);
        if (d) {
            d->onAcceptDialog.AddCallback([this] { ++accepts; });
            d->onCancelDialog.AddCallback([this] { ++cancels; });
            // Each call points the reference at the newest dialog, while the two counters keep
            // adding up over the dialogs opened in one test.
            object = d->gameObject();
        }
        return d;
    }
    int accepts = 0, cancels = 0;
    engine::Ref<engine::GameObject> object;
};

TEST_F(UIInteractableDialogTest, TranslatesItsTextsAndPushesWhenCreated) {
    UIInteractableDialog* d = Open(false);
    ASSERT_NE(d, nullptr);
    // No frame has been stepped yet: this dialog takes its layer during creation, whereas the
    // plain closeable dialog waits for its first frame.
    EXPECT_EQ(layers->currentLayerIndex, 1);
    game->Step(1);
    EXPECT_EQ(ui->Text("titleText"), "The daily rewards cannot be loaded right now. Please try again later.");
    EXPECT_EQ(ui->Text("middleText"), "An internet connection is required.");
    EXPECT_EQ(ui->Text("acceptText"), "Accept");
    EXPECT_EQ(ui->Text("cancelText"), "Cancel");
    EXPECT_EQ(d->windowTransform->sizeDelta, (engine::Vec2{500, 300}));
}

TEST_F(UIInteractableDialogTest, AcceptRaisesOnlyAcceptAndUnfreezes) {
    Open(true);
    game->Step(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(ui->Tap("ButtonAccept"));
    EXPECT_EQ(accepts, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(object);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(layers->onBaseLayer());
}

TEST_F(UIInteractableDialogTest, CancelButtonAndBackKeyRaiseCancel) {
    Open(false);
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ButtonCancel"));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(object);

    Open(false);
    game->Step(1);
    ui->PressBack();
    // Two, because the tap on the first dialog was already counted in the same fixture.
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(accepts, 0);
    EXPECT_FALSE(object);
    EXPECT_TRUE(layers->onBaseLayer());
}

TEST_F(UIInteractableDialogTest, SubtitledFormShowsItsSubtitle) {
    // The subtitle key is the third argument, after the title and another text, so it does not sit
    // next to the title.
    UIInteractableDialog* d = UIInteractableDialog::CreateGenericSubtitledDialogInteractable(
        "COMMON/ok", "COMMON/close", "INTERNET/required", "COMMON/accept", "COMMON/cancel", 500, 350, false);
    ASSERT_NE(d, nullptr);
    game->Step(1);
    EXPECT_EQ(ui->Text("subtitleText"), "An internet connection is required.");
    EXPECT_EQ(ui->Text("titleText"), "OK");
}

} // namespace
