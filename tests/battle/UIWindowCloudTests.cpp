/*
 * Takes the cloud windows from menu to prompt, progress bar and result, with a cloud object whose
 * status the tests write by hand. A test usually opens a prompt, taps its confirm button, waits
 * until the cloud object has counted the call, then sets a status and steps one frame for the
 * window to react. That order matters, because a status already there before the call must not
 * pass for its answer. A reset also runs two static hooks, which the fixture replaces with
 * counters.
 */
#include "battle/UIWindowCloud.h"

#include "battle/UIGameServicesError.h"
#include "battle/UIWindowPause.h"
#include "state/CloudSave.h"
#include "tests/battle/MainWindowsFixture.h"

namespace {

using mainwindows_test::MainWindowsTest;

class UIWindowCloudTest : public MainWindowsTest {
protected:
    void SetUp() override {
        MainWindowsTest::SetUp();
        SetTutorialDone(true);
        UIWindowCloud::resetCalendarProgress = [this] { ++calendarResets; };
        UIWindowCloud::deleteColliseumEventsProgress = [this] { ++arenaResets; };
    }
    void TearDown() override {
        // The hooks are static and capture this fixture, so they have to be emptied before it is
        // destroyed; a later call would otherwise reach a dead object.
        UIWindowCloud::resetCalendarProgress = nullptr;
        UIWindowCloud::deleteColliseumEventsProgress = nullptr;
        MainWindowsTest::TearDown();
    }

    // The cloud menu and, on it, the prompt `promptButton` opens, one frame on.
    UIWindowCloud* OpenPrompt(const char* promptButton, const char* promptName) {
        // Kept in a Ref member, so a test can still get at the menu's layer after the prompt has
        // opened and closed above it. The returned prompt is null if no object has that name, and
        // the callers check for it.
        menu = UIWindowCloud::Open(UIWindowCloud::kMenuPath);
        game->Step(1);
        EXPECT_TRUE(ui->Tap(promptButton));
        engine::GameObject* go = game->Find(promptName);
        return go ? go->GetComponent<UIWindowCloud>() : nullptr;
    }
    // Being static, it can be called from the lambda without a capture in the sign-out test.
    static bool Alive(const char* name) { return engine::GameObject::Find(name) != nullptr; }

    engine::Ref<UIWindowCloud> menu;
    int calendarResets = 0, arenaResets = 0;
};

TEST_F(UIWindowCloudTest, EachOperationShowsTheResultItsStatusCallsFor) {
    struct Case {
        const char* prompt;
        const char* confirm;
        CloudStatus status;
        const char* result;
        bool promptStays, menuStays;
    };
    // A successful load is the one case that leaves the prompt open under its result, and a
    // successful save the one that closes the menu as well. An error closes the prompt but keeps
    // the menu, so the player can try again.
    const Case cases[] = {
        {"ButtonPressLoadCloud", "ConfirmCloudLoad", CloudStatus::ERROR, "CanvasCloudSave_ResultError", false, true},
        {"ButtonPressLoadCloud", "ConfirmCloudLoad", CloudStatus::NO_SAVE_GAME, "CanvasCloudSave_ResultErrorExist", false,
         true},
        {"ButtonPressLoadCloud", "ConfirmCloudLoad", CloudStatus::SUCCESS, "CanvasCloudSave_ResultLoadOK", true, true},
        {"ButtonPressSaveCloud", "ConfirmCloudSave", CloudStatus::ERROR, "CanvasCloudSave_ResultError", false, true},
        {"ButtonPressSaveCloud", "ConfirmCloudSave", CloudStatus::SUCCESS, "CanvasCloudSave_ResultSaveOK", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.confirm) + " -> " + c.result);
        const bool load = std::string(c.prompt) == "ButtonPressLoadCloud";
        const char* promptName = load ? "CanvasCloudSave_PromptLoad" : "CanvasCloudSave_PromptSave";
        const char* barName = load ? "CanvasCloudSave_BarLoading" : "CanvasCloudSave_BarSaving";
        ASSERT_NE(OpenPrompt(c.prompt, promptName), nullptr);
        // Loads and saves are added together so that one wait serves both kinds of case.
        const int callsBefore = cloud->loads + cloud->saves;
        ASSERT_TRUE(ui->Tap(c.confirm));
        // The status may be written only once the call has been counted; set any earlier, it would
        // be a leftover and not the answer.
        ASSERT_TRUE(game->StepUntil([&] { return cloud->loads + cloud->saves > callsBefore; }, 3));
        // Until a status arrives, the bar is up and no result is shown.
        EXPECT_TRUE(Alive(barName));
        EXPECT_FALSE(Alive(c.result));
        cloud->status = c.status;
        game->Step(1);
        EXPECT_TRUE(Alive(c.result));
        EXPECT_FALSE(Alive(barName));
        EXPECT_EQ(Alive(promptName), c.promptStays);
        EXPECT_EQ(Alive("CanvasCloudSave"), c.menuStays);

        // Every window closes by deactivation or destruction: the stack ends where it began.
        for (const char* name : {c.result, promptName, "CanvasCloudSave"})
            if (auto* go = engine::GameObject::Find(name)) engine::Destroy(go);
        // The destroyed windows get a frame to leave the layer stack; a layer left behind here
        // would also upset the next case.
        game->Step(1);
        EXPECT_TRUE(layers->onBaseLayer());
    }
    // One call for each case: the table has three loads and two saves, so a repeated call would
    // show up here.
    EXPECT_EQ(cloud->loads, 3);
    EXPECT_EQ(cloud->saves, 2);
}

TEST_F(UIWindowCloudTest, ALeftoverStatusIsNotTakenForTheResultOfANewSave) {
    cloud->status = CloudStatus::SUCCESS;   // the last autosave's
    ASSERT_NE(OpenPrompt("ButtonPressSaveCloud", "CanvasCloudSave_PromptSave"), nullptr);
    ASSERT_TRUE(ui->Tap("ConfirmCloudSave"));
    // Three frames are enough for the call to go out, yet with no new status the bar has to stay.
    game->Step(3);
    EXPECT_EQ(cloud->saves, 1) << "the window's own call is made";
    EXPECT_FALSE(Alive("CanvasCloudSave_ResultSaveOK"));
    EXPECT_TRUE(Alive("CanvasCloudSave_BarSaving"));

    // Written after the call, so this one does count as the answer.
    cloud->status = CloudStatus::ERROR;
    game->Step(1);
    EXPECT_TRUE(Alive("CanvasCloudSave_ResultError"));
    EXPECT_FALSE(Alive("CanvasCloudSave_ResultSaveOK"));
}

TEST_F(UIWindowCloudTest, SigningOutBeforeTheCallGivesAnErrorNotAnOldSuccess) {
    cloud->status = CloudStatus::SUCCESS;
    ASSERT_NE(OpenPrompt("ButtonPressLoadCloud", "CanvasCloudSave_PromptLoad"), nullptr);
    // Signed out between opening the prompt and confirming it. The call is then never made, so the
    // window has to produce the error itself, although an old SUCCESS is still there to be read.
    cloud->authenticated = false;
    ASSERT_TRUE(ui->Tap("ConfirmCloudLoad"));
    EXPECT_TRUE(game->StepUntil([] { return Alive("CanvasCloudSave_ResultError"); }, 3));
    EXPECT_EQ(cloud->loads, 0);
    EXPECT_FALSE(Alive("CanvasCloudSave_ResultLoadOK"));
}

TEST_F(UIWindowCloudTest, TheBackKeyWaitsWhileAnOperationRunsAndClosesAnIdlePrompt) {
    UIWindowCloud* prompt = OpenPrompt("ButtonPressSaveCloud", "CanvasCloudSave_PromptSave");
    ASSERT_NE(prompt, nullptr);
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ConfirmCloudSave"));
    ASSERT_TRUE(game->StepUntil([&] { return cloud->saves == 1; }, 3));
    // Drop the bar so the prompt is the top layer: its own rule must still hold.
    engine::Destroy(engine::GameObject::Find("CanvasCloudSave_BarSaving"));
    game->Step(1);
    // If the prompt were not on top, the back key would go elsewhere and the next check would pass
    // without testing anything.
    ASSERT_TRUE(layers->IsCurrentLayer(prompt->layer));
    ui->PressBack();
    EXPECT_TRUE(Alive("CanvasCloudSave_PromptSave"));

    // The answer ends the operation, so the back key works again. The error has already closed the
    // prompt, which is why closing the result brings the menu to the top.
    cloud->status = CloudStatus::ERROR;
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ButtonPressClose"));   // the error result
    EXPECT_TRUE(layers->IsCurrentLayer(menu->layer));
    ui->PressBack();
    EXPECT_FALSE(Alive("CanvasCloudSave"));
    EXPECT_TRUE(layers->onBaseLayer());
}

TEST_F(UIWindowCloudTest, ASuccessfulResetClearsTheLiveOperationsAndOnlyRestarts) {
    // The reset is reached as a player would reach it: the pause window, a first prompt, then a
    // second confirmation that replaces the first.
    auto* pause = engine::Resources::Instantiate(UIWindowPause::kTemplatePath);
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ButtonPressResetStats"));
    ASSERT_TRUE(ui->Tap("ButtonPressReset"));
    EXPECT_FALSE(Alive("CanvasCloudSave_PromptReset"));
    ASSERT_TRUE(Alive("CanvasCloudSave_ConfirmReset"));
    EXPECT_EQ(game->Find("secondResetText")->GetComponent<engine::Text>()->text, "Your cloud save is deleted too.");
    ASSERT_TRUE(ui->Tap("ConfirmReset"));
    EXPECT_EQ(cloud->deletes, 1);
    EXPECT_EQ(platform::Analytics::Events().back().name, "gamedataReset");
    // Neither counter can go below zero, so a sum of 0 means that neither hook has run.
    EXPECT_EQ(calendarResets + arenaResets, 0) << "nothing more is cleared before the cloud copy is gone";

    cloud->status = CloudStatus::SUCCESS;
    game->Step(1);
    EXPECT_EQ(calendarResets, 1);
    EXPECT_EQ(arenaResets, 1);
    ASSERT_TRUE(Alive("CanvasCloudSave_ResultReset"));
    // After a successful reset the back key does nothing, which leaves the restart button as the
    // way on; it ends in a quit request.
    ui->PressBack();
    EXPECT_TRUE(Alive("CanvasCloudSave_ResultReset")) << "no way back into the reset game";
    ASSERT_TRUE(ui->Tap("ButtonPressRestartGame"));
    EXPECT_TRUE(game->engine().QuitRequested());
    (void)pause;
}

TEST_F(UIWindowCloudTest, AResetWhoseCloudDeletionFailsRestartsInsteadOfPlayingOnHalfReset) {
    auto* confirm = UIWindowCloud::Open(UIWindowCloud::kConfirmResetPath);
    ASSERT_NE(confirm, nullptr);
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ConfirmReset"));
    // Neither hook may run after a failure, but the game must still restart. The close button of
    // this error result therefore requests a quit, whereas after a failed save the button of the
    // same name just closes the window.
    cloud->status = CloudStatus::ERROR;
    game->Step(1);
    EXPECT_EQ(calendarResets + arenaResets, 0) << "the live operations keep their progress";
    engine::GameObject* error = game->Find("CanvasCloudSave_ResultError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(ui->Text("resultText"), "The cloud copy could not be deleted. The game restarts.");
    ui->PressBack();
    EXPECT_FALSE(game->engine().QuitRequested());
    EXPECT_NE(game->Find("CanvasCloudSave_ResultError"), nullptr);
    ASSERT_TRUE(ui->Tap("ButtonPressClose"));
    EXPECT_TRUE(game->engine().QuitRequested());
}

TEST_F(UIWindowCloudTest, WithoutAnArenaHookTheResetDeletesEveryArenaEventsWins) {
    // With no hook set, the window takes the event ids from CloudSaveHooks and deletes the key
    // made of each id and EventsWinsKey. Two ids are used so that stopping after the first would
    // fail.
    UIWindowCloud::deleteColliseumEventsProgress = nullptr;
    struct TwoEvents : CloudSaveHooks {
        std::vector<std::string> ArenaEventIds() override { return {"spring", "summer"}; }
    };
    CloudSaveHooks::Install(std::make_shared<TwoEvents>());
    engine::PlayerPrefs::SetInt("spring" + PlayerSaveController::EventsWinsKey, 3);
    engine::PlayerPrefs::SetInt("summer" + PlayerSaveController::EventsWinsKey, 1);
    UIWindowCloud::Open(UIWindowCloud::kConfirmResetPath);
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ConfirmReset"));
    cloud->status = CloudStatus::SUCCESS;
    game->Step(1);
    // The installed hooks are shared state, so they are put back once the reset has run.
    CloudSaveHooks::Reset();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("spring" + PlayerSaveController::EventsWinsKey));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("summer" + PlayerSaveController::EventsWinsKey));
}

TEST_F(UIWindowCloudTest, GameServicesErrorRetriesOrGoesOnWithoutSignIn) {
    bool finished = false, available = true;
    // Availability is read at the moment the signal fires. It starts as true, so finding false
    // proves that the callback ran and that sign-in was already off by then.
    login->OnFinishedLoading.Add([&](std::string) { finished = true; available = login->IsAvailable; });
    engine::Resources::Instantiate(UIGameServicesError::kTemplatePath);
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ContinueGame"));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(available);
    EXPECT_EQ(game->Find("CanvasGameServicesError"), nullptr);
    EXPECT_TRUE(layers->onBaseLayer()) << "it does not use the layer stack";
}

} // namespace
