/*
 * Covers the pause window: the buttons it shows on each screen, how it stops time and hides the
 * display, how it follows the sign-in, and what its sound, cloud, social and share buttons do. The
 * table tests set the screen, tutorial and sign-in state before OpenPause, because the window
 * chooses its buttons as it opens, and then resume and step a frame so that the next case starts
 * on an empty layer stack. The link rules are tested on their own without a game, and the last
 * test opens the window templates one after another.
 */
#include "battle/UIWindowPause.h"

#include "battle/GateController.h"
#include "battle/SocialLinks.h"
#include "tests/battle/MainWindowsFixture.h"

namespace {

using mainwindows_test::MainWindowsTest;

class UIWindowPauseTest : public MainWindowsTest {
protected:
    // No frame is stepped here, so the window's fields can be checked as they are on opening;
    // tests that tap a button or press back step one first.
    UIWindowPause* OpenPause() {
        engine::GameObject* go = engine::Resources::Instantiate(UIWindowPause::kTemplatePath);
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<UIWindowPause>() : nullptr;
    }
    // Covers a button that is absent as well as one that is hidden.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(UIWindowPauseTest, ShowsTheExitThatFitsTheScreenAndTheLanguageOnlyAtHomeAfterTheTutorial) {
    struct Case {
        int screen;
        bool tutorialDone;
        bool exitGame, exitWave, exitBattle, language;
    };
    // Screen 0 offers leaving the game at any time. Screen 1 offers leaving the wave and screens 2
    // to 5 leaving the battle, but only once the tutorial is done: in the tutorial, screens 1, 3
    // and 5 show no exit at all. The language button needs both screen 0 and a finished tutorial.
    const Case cases[] = {
        {0, true, true, false, false, true},   {0, false, true, false, false, false},
        {1, true, false, true, false, false},  {1, false, false, false, false, false},
        {2, true, false, false, true, false},  {3, true, false, false, true, false},
        {4, true, false, false, true, false},  {5, true, false, false, true, false},
        {3, false, false, false, false, false}, {5, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen) + (c.tutorialDone ? ", tutorial done" : ", in tutorial"));
        SetTutorialDone(c.tutorialDone);
        MainController::worldScreen = static_cast<WorldScreen>(c.screen);
        UIWindowPause* pause = OpenPause();
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(Shown(pause->buttonObjectExitGame), c.exitGame);
        EXPECT_EQ(Shown(pause->buttonObjectExitWave), c.exitWave);
        EXPECT_EQ(Shown(pause->buttonObjectExitBattle), c.exitBattle);
        EXPECT_EQ(Shown(pause->buttonObjectLanguage), c.language);
        // Calls the handler directly, which needs no frame beforehand as a tap would.
        pause->ButtonPressResume();
        game->Step(1);
        EXPECT_TRUE(layers->onBaseLayer());
    }
}

TEST_F(UIWindowPauseTest, FreezesAndHidesTheDisplayUntilTheBackKeyResumesOnce) {
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    UIWindowPause* pause = OpenPause();
    // The back key destroys the window, so the Ref is what can be asked about it afterwards;
    // `pause` must not be used past that press.
    engine::Ref<engine::GameObject> window(pause->gameObject());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(base->activeSelf());
    // The window can be injected while it is open and must be gone from the injector once closed,
    // or others would get a destroyed window.
    EXPECT_EQ(TarvelInjector::the().InjectInstance<UIWindowPause>(), pause);
    game->Step(1);

    ui->PressBack();
    EXPECT_FALSE(window);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(base->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_EQ(TarvelInjector::the().InjectInstance<UIWindowPause>(), nullptr);
    // One close sound for one press shows that the resume ran once.
    EXPECT_EQ(ClickCount("Sounds/UI/ClickClose"), 1);
}

TEST_F(UIWindowPauseTest, ResumeAsksForThePendingOfferOnlyAtHome) {
    SetTutorialDone(true);
    MainController* main = MakeMainController();
    main->_shouldShowOffer = false;   // only the pause window asks
    for (int screen : {0, 1}) {
        MainController::worldScreen = static_cast<WorldScreen>(screen);
        // The counter keeps running through both screens, so each pass looks at the difference: 1
        // for screen 0 and 0 for screen 1.
        const int before = offers->offerPacks;
        OpenPause();
        game->Step(1);
        ASSERT_TRUE(ui->Tap("ButtonPressResume"));
        EXPECT_EQ(offers->offerPacks - before, screen == 0 ? 1 : 0) << "screen " << screen;
    }
}

TEST_F(UIWindowPauseTest, GameServicesStateFollowsTheSignInWithinAFrame) {
    SetTutorialDone(true);
    MainController::worldScreen = WorldScreen::Upgrade;
    // Signed out before the window opens, so its first state is the disabled one: the three
    // buttons are off and sprite 1 is shown. Sprite 0 stands for signed in.
    cloud->authenticated = false;
    UIWindowPause* pause = OpenPause();
    game->Step(1);
    EXPECT_FALSE(pause->buttonAchievements->interactable);
    EXPECT_FALSE(pause->buttonLeaderboard->interactable);
    EXPECT_FALSE(pause->buttonReset->interactable);
    EXPECT_EQ(pause->buttonImageGameServices->sprite, pause->spritesGameServices[1]);
    EXPECT_EQ(pause->textAutosave->text, engine::Localization::Get(UIWindowPause::autosaveOffKey));
    EXPECT_EQ(pause->textAutosave->color, pause->autosaveOffColorValue);

    // The test steps no frame of its own after this tap, so buttons, sprite, text and colour all
    // have to follow the sign-in without one.
    ASSERT_TRUE(ui->Tap("ButtonPressLogInOut"));
    EXPECT_EQ(cloud->signIns, 1);
    EXPECT_TRUE(pause->gameServicesEnabled);
    EXPECT_TRUE(pause->buttonAchievements->interactable);
    EXPECT_TRUE(pause->buttonLeaderboard->interactable);
    EXPECT_TRUE(pause->buttonReset->interactable);
    EXPECT_EQ(pause->buttonImageGameServices->sprite, pause->spritesGameServices[0]);
    EXPECT_EQ(pause->textAutosave->text, "Autosave: ON");
    EXPECT_EQ(pause->textAutosave->color, pause->autosaveOnColorValue);
}

TEST_F(UIWindowPauseTest, ResetNeedsSignInTheHomeScreenAndTheTutorialDone) {
    struct Case {
        bool signedIn, tutorialDone;
        int screen;
        bool interactable;
    };
    // The first row meets all three conditions and every other row breaks exactly one, so a
    // failure names the condition that was dropped.
    const Case cases[] = {{true, true, 0, true}, {false, true, 0, false}, {true, false, 0, false},
                          {true, true, 1, false}, {true, true, 2, false}, {true, true, 4, false}};
    for (const Case& c : cases) {
        cloud->authenticated = c.signedIn;
        SetTutorialDone(c.tutorialDone);
        MainController::worldScreen = static_cast<WorldScreen>(c.screen);
        UIWindowPause* pause = OpenPause();
        EXPECT_EQ(pause->buttonReset->interactable, c.interactable)
            << "signed in " << c.signedIn << ", tutorial " << c.tutorialDone << ", screen " << c.screen;
        pause->ButtonPressResume();
        game->Step(1);
    }
}

TEST_F(UIWindowPauseTest, SoundSwitchClicksOnlyWhenTheSoundIsNowOnAndSavesTheSetting) {
    OpenPause();
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ButtonPressSfx"));
    EXPECT_FALSE(PlayerSaveController::isSfx);
    // The first press turns the sound off and is silent; the second turns it on and is heard. The
    // setting therefore has to change before the click is played.
    EXPECT_EQ(ClickCount("Sounds/UI/ClickDefault"), 0);
    EXPECT_EQ(platform::Analytics::UserProperty("SFX_Enable"), "OFF");
    // The stored number itself is not checked, only that it differs after the second press, so the
    // test does not depend on how on and off are encoded.
    const int storedOff = game->store().GetInt("isSfx", -1);

    ASSERT_TRUE(ui->Tap("ButtonPressSfx"));
    EXPECT_TRUE(PlayerSaveController::isSfx);
    EXPECT_EQ(ClickCount("Sounds/UI/ClickDefault"), 1);
    EXPECT_EQ(platform::Analytics::UserProperty("SFX_Enable"), "ON");
    EXPECT_NE(game->store().GetInt("isSfx", -1), storedOff) << "the switch is saved each time";

    ASSERT_TRUE(ui->Tap("ButtonPressMusic"));
    EXPECT_FALSE(PlayerSaveController::isMusic);
    EXPECT_EQ(platform::Analytics::UserProperty("Music_Enable"), "OFF");
}

TEST_F(UIWindowPauseTest, CloudOpensTheMenuWhenSignedInAndSignsInOtherwise) {
    OpenPause();
    game->Step(1);
    // Signed out after the window has opened, so the press has to look at the sign-in state at
    // that moment. The first tap signs in and opens nothing; the second finds the player signed in
    // and opens the menu.
    cloud->authenticated = false;
    ASSERT_TRUE(ui->Tap("ButtonPressCloud"));
    EXPECT_EQ(cloud->signIns, 1);
    EXPECT_EQ(game->Find("CanvasCloudSave"), nullptr);
    ASSERT_TRUE(ui->Tap("ButtonPressCloud"));
    EXPECT_NE(game->Find("CanvasCloudSave"), nullptr);
}

TEST_F(UIWindowPauseTest, SocialButtonsRaiseTheirSignalsAndOpenOnlySafeAddresses) {
    int instagram = 0, discord = 0;
    TarvelEventHandler::onOpenInstagram.AddCallback([&] { ++instagram; });
    TarvelEventHandler::onOpenDiscord.AddCallback([&] { ++discord; });
    // Settings replace two of the built-in addresses, one with a scheme that is refused and one
    // with a web page. The listed package makes the Facebook button choose the app link over the
    // web one.
    ASSERT_TRUE(platform::Settings::LoadFromText(
        R"({"social": {"discord": "file:///etc/passwd", "youtube": "https://video.example/orvanthe"},
            "device": {"installedPackages": ["com.facebook.katana"]}})",
        game->dataDir()));
    OpenPause();
    game->Step(1);
    for (const char* name : {"ButtonPressInstagram", "ButtonPressDiscord", "ButtonPressYoutube", "ButtonPressFacebook"})
        ASSERT_TRUE(ui->Tap(name));
    EXPECT_EQ(instagram, 1);
    EXPECT_EQ(discord, 1) << "the signal counts the press even when the address is refused";
    // Four taps give three addresses, in the order of the presses; Discord's is left out, though
    // its signal was raised.
    const std::vector<std::string> expected = {SocialLinks::DefaultAddress(SocialLinks::kInstagram),
                                               "https://video.example/orvanthe",
                                               SocialLinks::DefaultAddress(SocialLinks::kFacebookApp)};
    EXPECT_EQ(platform::DeviceInfo::OpenedUrls(), expected);
}

TEST(SocialLinks, OpensWebStoreAndAppLinksOnly) {
    struct Case {
        const char* address;
        bool openable;
    };
    // An address needs a scheme from the accepted ones (http, https, market and fb here, with
    // upper case allowed) and something after "://". A space or a line break anywhere refuses it,
    // even behind a good scheme, and so does a missing or empty scheme.
    const Case cases[] = {
        {"https://www.example.com/page", true}, {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},          {"market://details?id=com.orvanthe.game", true},
        {"fb://page/123", true},                {"javascript://alert(1)", false},
        {"file:///etc/passwd", false},          {"intent://scan/#Intent;end", false},
        {"https://", false},                    {"https://exa mple.com", false},
        {"https://example.com\n", false},       {"", false},
        {"example.com", false},                 {"://example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SocialLinks::IsOpenable(c.address), c.openable) << c.address;
}

TEST_F(UIWindowPauseTest, ShareSendsTheWaveAndOpensTheShareSheet) {
    PlayerSaveController::playerWave(12);
    OpenPause();
    game->Step(1);
    ASSERT_TRUE(ui->Tap("ButtonPressShare"));
    auto events = platform::Analytics::Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "shareWave");
    // The wave is sent as text, so 12 arrives as "12" without a separator.
    EXPECT_EQ(events.back().parameters, (std::vector<platform::AnalyticsParameter>{{"currentWave", "12"}}));
    EXPECT_EQ(platform::DeviceInfo::SharedTexts().size(), 1u);
}

} // namespace

namespace {

// Every window the pause window leads to builds, wakes and runs without an error.
TEST_F(UIWindowPauseTest, EveryMainWindowTemplateOpensAndRunsCleanly) {
    // Gives the privacy path a plain object to build under the parent it is handed, so that this
    // path can be opened like the rest.
    engine::Resources::RegisterTemplate(UIWindowPause::kPrivacyPath,
                                        [](engine::Transform* p) { return engine::GameObject::Create("Privacy", p); });
    SetTutorialDone(true);
    MakeMainController();
    // Cleared after the set-up, so that only errors logged by the windows are counted.
    engine::Log::ResetCounts();
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        // rfind with position 0 matches only at the start, so this is a prefix test: a path is
        // kept if it begins with either folder or is exactly the recovery canvas. A window
        // template registered under another folder is skipped.
        if (path.rfind("Windows/", 0) != 0 && path.rfind("UI/WindowTechs/", 0) != 0 &&
            path != GateController::kRecoveryCanvasPath)
            continue;
        SCOPED_TRACE(path);
        engine::GameObject* go = engine::Resources::Instantiate(path);
        ASSERT_NE(go, nullptr);
        // Three frames let the window wake and update; the frame after Destroy runs its clean-up,
        // so errors on closing count too.
        game->Step(3);
        engine::Destroy(go);
        game->Step(1);
        // The count is not cleared between paths, so after one error the later paths fail as well;
        // the first path reported is the one to look at.
        EXPECT_EQ(engine::Log::ErrorCount(), 0);
    }
}

} // namespace
