/*
 * Exercises four singleton bases through small classes made for the purpose, and pins down how
 * they differ. Singleton looks for a component in the scene and makes one if there is none;
 * BriselSDK::Singleton and LoadableSingleton answer null until a component has been added and
 * recorded itself; SingletonClass makes a plain object on first use. The records are static and
 * outlive a test, so the fixture resets them before loading its first scene. Log captures check
 * the messages that go with each path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/BriselSDKSingleton.h"
#include "framework/LoadableSingleton.h"
#include "framework/Singleton.h"
#include "framework/SingletonClass.h"
#include "tests/support/HeadlessGame.h"

// Outside any namespace, so their full names read plainly.
class SkinService : public Singleton<SkinService> {};
class CalendarService : public Singleton<CalendarService> {};
// Inherits Singleton<CalendarService> and not a Singleton of its own, so Instance() on either
// class is the same static function with the same record.
class RewardsTabMarker : public CalendarService {};
class TimeService : public BriselSDK::Singleton<TimeService> {};
// Passes another class as the type argument on purpose: an object of this class is not a
// TimeService, so it cannot be recorded as one.
class WrongArgument : public BriselSDK::Singleton<TimeService> {};
class StartupManager : public LoadableSingleton<StartupManager> {
public:
    // Stores the flag it is given, so a test can see both that the call arrived and with which
    // value.
    void StartLoading(bool allDependenciesReady) override { started = allDependenciesReady; }
    // Gives the tests a public way to end loading with a chosen result.
    void Report(bool success) { FinishedLoading(success); }
    bool started = false;
};
class AnalyticsEvent : public SingletonClass<AnalyticsEvent> {};

namespace {

class Singletons : public ::testing::Test {
protected:
    void SetUp() override {
        // Each record is reset by itself, since every template argument has its own static state.
        SkinService::ResetForTests();
        CalendarService::ResetForTests();
        TimeService::ResetForTests();
        StartupManager::ResetForTests();
        // The scenes are empty, so a component found in a test was put there by the test or by the
        // singleton code.
        engine::SceneManager::Register("One", [] {});
        engine::SceneManager::Register("Two", [] {});
        game.LoadScene("One");
    }
    test::HeadlessGame game;
};

TEST_F(Singletons, MadeOnFirstUseAndKeptAcrossScenes) {
    engine::LogCapture capture;
    SkinService* made = SkinService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "(singleton) SkinService");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "(singleton) SkinService"));

    // Drops the creation message, so that the later check for an empty log covers just the second
    // access.
    capture.Clear();
    game.LoadScene("Two");
    EXPECT_EQ(SkinService::Instance(), made);
    EXPECT_TRUE(capture.Entries().empty()) << "a later access writes nothing";
    EXPECT_EQ(engine::FindObjectsOfType<SkinService>().size(), 1u);
}

TEST_F(Singletons, TakesTheOneInTheSceneAndComplainsAboutDuplicates) {
    auto* first = engine::GameObject::Create("SkinsA")->AddComponent<SkinService>();
    engine::LogCapture capture;
    EXPECT_EQ(SkinService::Instance(), first);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "[Singleton] Using instance already created: SkinsA"));

    // Clears the record but leaves the component in the scene. The next Instance() has to search
    // again and now meets two candidates.
    SkinService::ResetForTests();
    engine::GameObject::Create("SkinsB")->AddComponent<SkinService>();
    // Two candidates are an error in the log, not a failure for the caller, who still gets the
    // first one.
    EXPECT_EQ(SkinService::Instance(), first);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "[Singleton] Something went really wrong  - there should never be more than 1 "
                                 "singleton! Reopenning the scene might fix it."));
}

TEST_F(Singletons, ADestroyedInstanceIsFoundOrMadeAgainUntilTheApplicationQuits) {
    SkinService* first = SkinService::Instance();
    // Added while the record still points to first, so it stays unused until first is gone.
    auto* other = engine::GameObject::Create("Skins")->AddComponent<SkinService>();
    engine::Destroy(first->gameObject());
    // The step lets the destruction take effect before the next look-up.
    game.Step();
    engine::LogCapture capture;
    // The surviving component is taken over instead of a new one being made, and without a
    // warning.
    EXPECT_EQ(SkinService::Instance(), other);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);

    game.engine().Quit();
    // After quitting the answer is null, so callers that run during shutdown must be ready for it.
    EXPECT_EQ(SkinService::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "[Singleton] Instance 'SkinService' already destroyed on application quit. Won't "
                                 "create again - returning null."));
}

TEST_F(Singletons, ADerivedClassSharesItsBasesRecord) {
    auto* marker = engine::GameObject::Create("Tab")->AddComponent<RewardsTabMarker>();
    EXPECT_EQ(CalendarService::Instance(), marker);
    EXPECT_EQ(RewardsTabMarker::Instance(), marker);
}

TEST_F(Singletons, SdkSingletonRecordsItselfAndIsNeverMade) {
    // Asking is not enough to create one, in contrast to SkinService above.
    EXPECT_EQ(TimeService::Instance(), nullptr);
    EXPECT_TRUE(engine::FindObjectsOfType<TimeService>().empty());
    engine::GameObject* go = engine::GameObject::Create("Time");
    auto* service = go->AddComponent<TimeService>();
    EXPECT_EQ(TimeService::Instance(), service);
    engine::Destroy(go);
    game.Step();
    // Destroying the recorded component empties the record; no other object is looked for or made.
    EXPECT_EQ(TimeService::Instance(), nullptr);

    // Its class is not the type argument: the creation fails and records nothing.
    engine::LogCapture capture;
    engine::GameObject::Create("Wrong")->AddComponent<WrongArgument>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(TimeService::Instance(), nullptr);
}

TEST_F(Singletons, LoadableManagerReportsItsEnd) {
    EXPECT_EQ(StartupManager::Instance(), nullptr);
    auto* manager = engine::GameObject::Create("ServerTimeManager")->AddComponent<StartupManager>();
    EXPECT_EQ(StartupManager::Instance(), manager);
    // The Id comes from the name of the game object, not from the class.
    EXPECT_EQ(manager->Id, "ServerTimeManager");

    std::vector<std::string> reports;
    manager->OnFinishedLoading.Add([&](std::string id) { reports.push_back(id); });
    manager->StartLoading(true);
    EXPECT_TRUE(manager->started);
    // A failed load still counts as finished: IsLoaded becomes true, IsAvailable stays false, and
    // listeners receive the Id without the result.
    manager->Report(false);
    EXPECT_FALSE(manager->IsAvailable);
    EXPECT_TRUE(manager->IsLoaded);
    EXPECT_FALSE(manager->IsLoading);
    EXPECT_EQ(reports, (std::vector<std::string>{"ServerTimeManager"}));
    // A later report may turn a failure into a success.
    manager->Report(true);
    EXPECT_TRUE(manager->IsAvailable);

    // A second manager of the class replaces the record.
    auto* second = engine::GameObject::Create("Again")->AddComponent<StartupManager>();
    EXPECT_EQ(StartupManager::Instance(), second);
}

// Needs no fixture or running game, because this base is not tied to a game object.
TEST(SingletonClass, MadeOnceOnFirstUse) {
    AnalyticsEvent* first = AnalyticsEvent::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AnalyticsEvent::Instance(), first);
}

} // namespace
