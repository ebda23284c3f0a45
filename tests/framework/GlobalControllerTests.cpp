// The whole start as a phone runs it: logo scene, loader scene, main scene.
#include "framework/GlobalController.h"

#include <gtest/gtest.h>

#include "engine/Numbers.h"
#include "engine/Text.h"
#include "framework/LogoSceneBehaviour.h"
#include "framework/MainSceneLoader.h"
#include "framework/ManagerMessagesCheck.h"
#include "framework/UIGenericDialog.h"
#include "tests/support/StartupTestSupport.h"
#include "tests/support/UiDriver.h"

namespace {

// Stands in for the game's main scene.
struct MainSceneProbe : engine::Component {
    // Static, because the scene builder creates the probe and the tests hold no pointer to it. The
    // count outlives a test, so SetUp puts it back to 0.
    static inline int starts = 0;
    void Start() override { ++starts; }
};

class StartupFlowTest : public startup_test::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        MainSceneProbe::starts = 0;
        // The builder runs when the scene is loaded, not here, so registering it starts nothing.
        // SetUp clears the counter first, which lets a count above 0 prove that this test's main
        // scene came alive.
        engine::SceneManager::Register("MainScene", [] {
            engine::GameObject::Create("MainSceneRoot")->AddComponent<MainSceneProbe>();
        });
    }
    void Start() { engine::SceneManager::LoadScene(content::kLogoScene); }
    // The scene name alone would not show that the scene's objects run, so the probe's Start must
    // have been called as well.
    bool InMainScene() { return activeScene() == "MainScene" && MainSceneProbe::starts > 0; }

    // Returns borrowed pointers: the loader's list keeps ownership, so they are good only while
    // the loader holds those entries. Without a loader the result is empty, which is why callers
    // check the size or compare it with an earlier one.
    static std::vector<ILoadable*> Managers() {
        std::vector<ILoadable*> out;
        if (auto* loader = DependencyLoader::Instance())
            for (auto& m : loader->_loadables) out.push_back(m.get());
        return out;
    }
};

TEST_F(StartupFlowTest, AFirstStartFromAnEmptyFolderWaitsForConsentAndReachesTheMainScene) {
    test::UiDriver ui(game());
    Start();
    ASSERT_TRUE(StepUntil([&] { return activeScene() == content::kLoaderScene; }, 200));
    // No stored consent: the agreement opens and start-up waits for the player.
    ASSERT_TRUE(StepUntil([&] { return game().Find("CanvasPrivacy") != nullptr; }, 200));
    StepSeconds(30.0f);
    EXPECT_EQ(activeScene(), content::kLoaderScene) << "the start never goes on without consent";
    // Only the language manager, the first in the order, has finished.
    const size_t total = Managers().size();
    // With a single manager the label would already read 100 percent. With four, one finished
    // manager gives 100 / 4 = 25 percent, so the label check can tell a waiting start from a
    // finished one.
    ASSERT_GT(total, 1u);
    EXPECT_EQ(game().Find("PercentLabel")->GetComponent<engine::Text>()->text,
              "Loading " + engine::Numbers::Fixed(100.0f / static_cast<float>(total), 2) + "%");

    // Accepting is the one thing the start still waits for. The tap must both release the loader
    // and store the acceptance, which is checked below as the value 1.
    ASSERT_TRUE(ui.Tap("ButtonAccept"));
    ASSERT_TRUE(StepUntil([&] { return InMainScene(); }, 600));

    EXPECT_EQ(game().store().GetInt(PrivacyManager::KEY_ACCEPTANCE), 1);
    EXPECT_EQ(game().store().GetString(TranslationsManager::SELECTED_LANGUAGE), "en");
    auto managers = Managers();
    // Compares with the count taken while consent was pending: the same set of managers must
    // survive the scene change, none added and none dropped.
    EXPECT_EQ(managers.size(), total);
    for (ILoadable* m : managers) EXPECT_TRUE(m->IsLoaded) << m->Id;
    EXPECT_TRUE(DependencyLoader::Instance()->TimedOut().empty());
    EXPECT_EQ(DependencyLoader::Instance()->PercentageLoaded(), 100.0f);
    // Loading ended: the persistent children are awake, the logo is gone, the managers stay.
    ASSERT_NE(TarvelTimeManager::Instance(), nullptr);
    EXPECT_TRUE(TarvelTimeManager::Instance()->Started());
    EXPECT_EQ(engine::FindObjectOfType<LogoSceneBehaviour>(true), nullptr);
    EXPECT_NE(ServerTimeManager::Instance(), nullptr);
    EXPECT_NE(TarvelInjector::the().InjectInstance<GlobalController>(), nullptr);
}

TEST_F(StartupFlowTest, WithTheNetworkUnreachableTheStartEndsWithinTheBoundAndWarnsOnce) {
    UseSettings(R"({"network": {"probeHost": "192.0.2.1"}, "device": {"reachability": "none"}})");
    platform::Reachability::ScriptNoAnswer();
    // Consent is stored before the start, so the agreement does not hold the loader and the time
    // measured below is spent on the network alone.
    game().store().SetInt(PrivacyManager::KEY_ACCEPTANCE, 1);
    Start();
    ASSERT_TRUE(StepUntil([&] { return activeScene() == content::kLoaderScene; }, 200));
    // Measured from the loader scene, so the logo's fade does not count towards the bound.
    const float loaderStart = engine::Time::realtimeSinceStartup();
    // 900 frames at 30 a second give 30 s, well beyond the expected end, so a slow start fails on
    // the tighter comparison below and not on this wait.
    ASSERT_TRUE(StepUntil([&] { return InMainScene(); }, 30 * 30));
    const float took = engine::Time::realtimeSinceStartup() - loaderStart;
    EXPECT_LT(took, DependencyLoader::kDefaultManagerTimeout) << "the 10 s ping time-out ends it, not the loader's bound";
    EXPECT_FALSE(ConectivityManager::Instance()->IsAvailable);
    EXPECT_FALSE(ServerTimeManager::Instance()->IsAvailable);
    // The server time manager must give up without sending anything once connectivity is known to
    // be missing.
    EXPECT_EQ(ServerTimeManager::Instance()->RequestsSent(), 0);

    auto dialogs = engine::FindObjectsOfType<UIGenericDialog>();
    ASSERT_EQ(dialogs.size(), 1u) << "one warning, and it survives the change to the main scene";
    EXPECT_EQ(dialogs[0]->middleText->text, engine::Localization::Get(ManagerMessagesCheck::kInternetKey));
    // Another 30 s in the main scene must not bring a second dialog or close the first.
    StepSeconds(30.0f);
    EXPECT_EQ(engine::FindObjectsOfType<UIGenericDialog>().size(), 1u);
}

TEST_F(StartupFlowTest, APlatformCallThatNeverCompletesIsPassedAfterTheBound) {
    platform::CrashReports::HoldChecks(true);
    game().store().SetInt(PrivacyManager::KEY_ACCEPTANCE, 1);
    // The capture must exist before the start, since the error is logged while the loader scene
    // runs.
    engine::LogCapture log;
    Start();
    // 1200 frames are 40 s, which leaves room for the logo, the loader's 15 s bound and the change
    // of scene.
    ASSERT_TRUE(StepUntil([&] { return InMainScene(); }, 40 * 30));
    // Comparing the whole list also proves that no other manager ran into the bound.
    EXPECT_EQ(DependencyLoader::Instance()->TimedOut(), std::vector<std::string>{"CrashReporterManager"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CrashReporterManager did not report within 15 s"));
    platform::CrashReports::HoldChecks(false);
}

TEST_F(StartupFlowTest, TheMainSceneNeverActivatesBeforeTheLoaderHasFinished) {
    Start();
    ASSERT_TRUE(StepUntil([&] { return activeScene() == content::kLoaderScene; }, 200));
    // The screen object belongs to the loader scene, so it is used only until consent lets the
    // main scene take over.
    auto* screen = engine::FindObjectOfType<MainSceneLoader>();
    ASSERT_NE(screen, nullptr);
    // Consent is missing, so the loader waits; the main scene is ready long before.
    StepSeconds(20.0f);
    ASSERT_NE(screen->operation, nullptr);
    EXPECT_GE(screen->operation->progress, 0.9f);
    // The load is complete up to activation, and this flag alone holds the scene back. That is why
    // the active scene is unchanged and the probe has not started.
    EXPECT_FALSE(screen->operation->allowSceneActivation);
    EXPECT_EQ(activeScene(), content::kLoaderScene);
    EXPECT_EQ(MainSceneProbe::starts, 0);

    // Consent is given through the manager directly, without the dialog, as this test is about the
    // loader's gate and not the button.
    PrivacyManager::Instance()->ChangeAcceptance(true);
    ASSERT_TRUE(StepUntil([&] { return InMainScene(); }, 300));
}

TEST_F(StartupFlowTest, TheLoaderSceneWaitsForTheLogoFadePlusTheDelay) {
    engine::SceneManager::Register("LogoOnly", [] {
        auto* go = engine::GameObject::Create("Logo");
        go->AddComponent<LogoSceneBehaviour>()->sceneChangeDelay = 0.5f;
    });
    engine::SceneManager::LoadScene("LogoOnly");
    game().Step();
    auto* logo = engine::FindObjectOfType<LogoSceneBehaviour>();
    ASSERT_NE(logo, nullptr);
    // The load reaches 0.9 in a few frames; the text fade ends 3 s after the start.
    ASSERT_TRUE(StepUntil([&] { return logo->canTransition; }, 200));
    // Accepts 2.97 s to 3.1 s: the 3 s fade plus one frame for the start, with two frames of
    // tolerance either way.
    EXPECT_NEAR(engine::Time::time(), 3.0 + 1.0 / 30.0, 2.0 / 30.0);
    EXPECT_FALSE(logo->operation->allowSceneActivation);
    const double faded = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return logo->operation->allowSceneActivation; }, 200));
    // The delay counts from the end of the fade, not from the scene's start. It may not end early,
    // and the upper limit allows three frames, so activation must fall between 0.5 s and 0.6 s.
    EXPECT_GE(engine::Time::time() - faded, 0.5);
    EXPECT_LT(engine::Time::time() - faded, 0.5 + 3.0 / 30.0);
}

TEST_F(StartupFlowTest, TheLogoSoundIsQuieterTheFurtherTheLoadHasGone) {
    Start();
    game().Step();
    auto* logo = engine::FindObjectOfType<LogoSceneBehaviour>();
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(StepUntil([&] { return logo->logoSoundSource->isPlaying(); }, 60));
    // By 0.45 s the background load stands at 0.9.
    EXPECT_FLOAT_EQ(logo->logoSoundSource->volume, 0.2f * (1.0f - 0.9f));
}

} // namespace
