/*
 * Builds a fresh game for each test in SetUp and takes it apart in TearDown, with ResetStatics run
 * at both ends so that static state set by one test does not reach the next. SetUp loads an
 * optional scene, registers the templates, instantiates the layer stack and sound controllers from
 * them, then creates the managers and installs the hooks. The connectivity, offer and card fakes
 * are shared between the fixture and the code that calls them, so a test can set their answers and
 * read their counters at any point. A test that wants a scene has to set sceneName before SetUp
 * runs.
 */
#pragma once
// A headless game with the main scene's windows registered, the layer stack over
// a base layer, sounds and music, a time controller, analytics, and fakes for
// game services (sign-in and cloud status), ads and the battle's services.
#include "battle/hooks/CardsHooks.h"
#include "battle/hooks/OfferHooks.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleHooks.h"
#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "battle/UISelectLanguage.h"
#include "content/FrameworkTemplates.h"
#include "content/GameHooks.h"
#include "content/MainWindows.h"
#include "engine/AudioMixer.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/GameTimeFreeze.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "framework/WorldScreenSource.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/LoginManager.h"
#include "services/TranslationsManager.h"
#include "state/AudioPrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

namespace mainwindows_test {

// Game services whose sign-in and cloud status the test sets. Each cloud call
// puts the status in its own running state at once, as the real one does.
class FakeConnectivity : public IPlatformGameConnectivity {
public:
    bool authenticated = true;
    // Saves and deletes leave SAVING here and loads leave LOADING, and the fake never moves on by
    // itself: a test ends the running call by setting the status, for example to SUCCESS.
    CloudStatus status = CloudStatus::SUCCESS;
    int saves = 0, loads = 0, deletes = 0, signIns = 0, signOuts = 0, leaderboards = 0, achievements = 0;

    // The callback is dropped uncalled, so nothing that waits on it will run under this fake.
    void Initialize(const IPlatformGameParameters&, std::function<void(bool)>) override {}
    void ShowAchievements() override { ++achievements; }
    void ReportAchievement(int, double) override {}
    CloudStatus GetCloudStatus() const override { return status; }
    void SaveGame() override {
        ++saves;
        status = CloudStatus::SAVING;
    }
    void LoadGame() override {
        ++loads;
        status = CloudStatus::LOADING;
    }
    void DeleteGame() override {
        ++deletes;
        status = CloudStatus::SAVING;
    }
    bool IsAuthenticated() const override { return authenticated; }
    void UnAuthenticateUser() override {
        ++signOuts;
        authenticated = false;
    }
    // Passes on to the overload below, so signIns goes up by one whichever of the two is called;
    // the flag is ignored.
    void AuthenticateUser(bool) override { AuthenticateUser(); }
    // Succeeds at once. For a sign-in that did not work, a test sets authenticated back to false
    // afterwards.
    void AuthenticateUser() override {
        ++signIns;
        authenticated = true;
    }
    void ShowLeaderboard(int) override { ++leaderboards; }
};

// Gives a fixed answer to each request for a rewarded interstitial and counts it, requests
// answered with false included. The string argument is not recorded.
class FakeAds : public AdsManager {
public:
    bool answer = true;
    int shows = 0;
    bool ShowRewardedInterstitial(const std::string&) override {
        ++shows;
        return answer;
    }
};

// Counts the requests for an offer pack in place of showing one.
class CountingOffers : public OfferHooks {
public:
    int offerPacks = 0;
    void TryShowOfferPack() override { ++offerPacks; }
};

// Counts the requests to clear the selection; no card state is changed.
class CountingCards : public CardsHooks {
public:
    int clearedCards = 0;
    void ClearSelectedCards() override { ++clearedCards; }
};

// Runs before the game is created and again after it is destroyed. A static that a window or
// manager newly relies on has to be reset here as well, or its value carries over into the next
// test of the same process.
inline void ResetStatics() {
    TarvelInjector::ResetForTests();
    GameTimeFreeze::ResetForTests();
    WorldScreenSource::ResetForTests();
    ConfigPrefsController::ResetToDefaults();
    PlayerSaveController::ResetStaticState();
    MainController::ResetStaticState();
    TarvelEventHandler::ResetForTests();
    BattleHooks::ResetForTests();
    LoginManager::ResetForTests();
    AdsManager::ResetForTests();
    AnalyticsManager::ResetForTests();
    TranslationsManager::ResetForTests();
    AudioPrefsController::ResetToDefaults();
    platform::Analytics::Reset();
    platform::DeviceInfo::Reset();
    platform::Settings::Reset();
    engine::MainThreadQueue::Clear();
    engine::Localization::Reset();
    engine::Resources::ClearTemplates();
    UISelectLanguage::ChangedLanguage = false;
    // A static as well: a value left here would outlive the game it was set for.
    TarvelEngine::CloudSaveGame = nullptr;
}

class MainWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is silent unless the ECHO environment variable exists. Its value does not
        // matter, so ECHO=0 turns the output on too.
        engine::Log::SetEcho(getenv("ECHO") != nullptr);
        ResetStatics();
        game = std::make_unique<test::HeadlessGame>();
        ui = std::make_unique<test::UiDriver>(*game);
        engine::Mixer::Reset();
        if (!sceneName.empty()) {
            // The builder captures the fixture, which is why TearDown clears the registry.
            engine::SceneManager::Register(sceneName, [this] { ++sceneBuilds; });
            game->LoadScene(sceneName);
        }
        // Both registrations come before the Instantiate calls below, which look the templates up
        // by name and whose results are used without a null check.
        content::RegisterFrameworkTemplates();
        content::RegisterMainWindows();
        layers = engine::Resources::Instantiate(content::kLayersControllerTemplate)->GetComponent<UILayersController>();
        base = engine::GameObject::Create("BaseDisplay");
        layers->SetBaseLayer(base);
        engine::Resources::Instantiate(content::kSfxUIControllerTemplate);
        engine::Resources::Instantiate(content::kMusicControllerTemplate);
        // Switched on explicitly, so that the play counts read from the mixer do not depend on the
        // save model's defaults.
        PlayerSaveController::isSfx = true;
        PlayerSaveController::isMusic = true;
        time = engine::GameObject::Create("TimeController")->AddComponent<TimeController>();
        engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>()->StartLoading(true);
        content::InstallAnalyticsHooks();
        login = engine::GameObject::Create("LoginManager")->AddComponent<LoginManager>();
        content::InstallLoginHooks();
        login->IsAvailable = true;
        // The fake goes straight into the login manager, and cloud keeps a second owner, so the
        // test reads the very object that the manager calls.
        cloud = std::make_shared<FakeConnectivity>();
        login->_platformGameConnectivity = cloud;
        offers = std::make_shared<CountingOffers>();
        OfferHooks::Install(offers);
        cards = std::make_shared<CountingCards>();
        CardsHooks::Install(cards);
    }

    // The driver goes before the game it was built on. The statics are reset last, when destroying
    // the game can no longer change them.
    void TearDown() override {
        ui.reset();
        game.reset();
        engine::SceneManager::ClearRegistry();
        ResetStatics();
    }

    // The save model with the first-run tutorial done (or not), in memory and in the store.
    static void SetTutorialDone(bool done) {
        // Each step is written twice, to the live array and under its own key, from tutorialStep_0
        // up to kTutorialSteps - 1. Writing one alone would leave memory and store at odds.
        for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i) {
            PlayerSaveController::tutorialSteps[static_cast<size_t>(i)] = done;
            engine::PlayerPrefs::SetInt("tutorialStep_" + std::to_string(i), done ? 1 : 0);
        }
    }

    // A main-scene driver on its own object (no battlefield), registered.
    MainController* MakeMainController() {
        auto* main = engine::GameObject::Create("MainController")->AddComponent<MainController>();
        // One frame lets the new component start before the test uses it; the other objects of the
        // game advance by that frame too.
        game->Step(1);
        return main;
    }

    // Keeps the order of the recorded events and any repeats, so a test can compare a whole
    // sequence.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : platform::Analytics::Events()) names.push_back(e.name);
        return names;
    }
    // Works for any clip name, not just for clicks.
    static int ClickCount(const char* clip) { return engine::Mixer::PlayCount(clip); }

    // Set before SetUp: a scene of this name is loaded first and counted each time it is built.
    std::string sceneName;
    // Stays 0 when sceneName is empty, since no scene is registered then.
    int sceneBuilds = 0;

    // Declared before ui, so that even without TearDown the driver would be destroyed ahead of the
    // game it refers to.
    std::unique_ptr<test::HeadlessGame> game;
    std::unique_ptr<test::UiDriver> ui;
    // This and the next three are plain pointers to objects living in the game; they are valid
    // only until TearDown resets it.
    UILayersController* layers = nullptr;
    engine::GameObject* base = nullptr;
    TimeController* time = nullptr;
    LoginManager* login = nullptr;
    std::shared_ptr<FakeConnectivity> cloud;
    std::shared_ptr<CountingOffers> offers;
    std::shared_ptr<CountingCards> cards;
};

} // namespace mainwindows_test
