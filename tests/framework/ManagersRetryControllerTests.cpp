/*
 * Exercises the periodic retry of managers that failed at start-up, and the single warning shown
 * for what is missing. The fixture builds managers that have finished loading with a chosen
 * availability, then lets game time run and counts ads starts and pings. Retries need the game
 * services; connectivity is retried before ads, and the ads follow once it is back.
 */
#include "framework/ManagersRetryController.h"

#include <gtest/gtest.h>

#include "framework/ConnectivityRetryManager.h"
#include "framework/ManagerMessagesCheck.h"
#include "framework/UIGenericDialog.h"
#include "tests/support/StartupTestSupport.h"

namespace {

// The ads manager as the retry controller sees it.
class FakeAds : public ILoadable {
public:
    bool succeedNext = false;
    int starts = 0;
    // Reports its result within the same call, so a retry is over at once and the start count
    // equals the number of attempts.
    void StartLoading(bool) override {
        ++starts;
        FinishedLoading(succeedNext);
    }
};

class ManagersRetryControllerTest : public startup_test::StartupTest {
protected:
    // The managers are marked as loaded whatever their availability, which is the state after a
    // start that ended with some of them failed.
    void Make(bool services, bool connectivity, bool ads) {
        engine::Engine::BuildScope scope;
        auto* s = engine::GameObject::Create("PlatformServicesManager")->AddComponent<PlatformServicesManager>();
        s->IsLoaded = true;
        s->IsAvailable = services;
        conn = engine::GameObject::Create("ConectivityManager")->AddComponent<ConectivityManager>();
        conn->IsLoaded = true;
        conn->IsAvailable = connectivity;
        fakeAds = engine::GameObject::Create("AdsManager")->AddComponent<FakeAds>();
        fakeAds->IsLoaded = true;
        fakeAds->IsAvailable = ads;
        // The controller finds the ads manager through this static hook. The lambda captures the
        // fixture, so TearDown has to clear it before the fixture goes away.
        ManagersRetryController::FindAdsManager = [this]() -> ILoadable* { return fakeAds; };
    }
    void TearDown() override {
        ManagersRetryController::FindAdsManager = nullptr;
        StartupTest::TearDown();
    }
    // The controller is not added here: the retry manager brings it into being, and one frame is
    // given for that. The result is null if none appeared.
    ManagersRetryController* Controller() {
        engine::GameObject::Create("Retry")->AddComponent<ConnectivityRetryManager>();
        Step();
        return engine::FindObjectOfType<ManagersRetryController>();
    }

    ConectivityManager* conn = nullptr;
    FakeAds* fakeAds = nullptr;
};

TEST_F(ManagersRetryControllerTest, AdsAreRetriedEveryTwentySecondsOfGameTimeUntilTheyCome) {
    Make(true, true, false);
    auto* controller = Controller();
    ASSERT_NE(controller, nullptr);
    // The checks at 19.5 s and 20.5 s enclose the 20 s mark, so the first attempt must fall
    // between them.
    StepSeconds(19.5f);
    EXPECT_EQ(fakeAds->starts, 0);
    StepSeconds(1.0f);
    EXPECT_EQ(fakeAds->starts, 1);
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(30.0f);
    EXPECT_EQ(fakeAds->starts, 1) << "game time: a frozen game does not retry";
    engine::Time::SetTimeScale(1.0f);
    fakeAds->succeedNext = true;
    // The frozen 30 s added nothing to game time, so this wait runs from 20.5 s to 40.5 s and
    // takes in the second attempt at about 40 s.
    StepSeconds(20.0f);
    EXPECT_EQ(fakeAds->starts, 2);
    // Long enough for three more attempts if the controller did not stop after the success.
    StepSeconds(60.0f);
    EXPECT_EQ(fakeAds->starts, 2) << "idle once the ads are back";
    EXPECT_EQ(controller->ConnectivityRetries(), 0);
}

TEST_F(ManagersRetryControllerTest, ConnectivityComesFirstAndAdsFollowAtOnce) {
    Make(true, false, false);
    // The scripted reply takes 1000 ms, which separates the moment the ping is sent from the
    // moment connectivity is back.
    platform::Reachability::ScriptReply(1000);
    Controller();
    StepSeconds(19.9f);
    EXPECT_EQ(platform::Reachability::PingCount(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(platform::Reachability::PingCount(), 1);
    EXPECT_EQ(fakeAds->starts, 0) << "the ping takes 1 s";
    // The clock now stands at about 21.3 s. The ads start already counted shows that they did not
    // wait for another 20 s interval after the ping came back.
    StepSeconds(1.2f);
    EXPECT_TRUE(conn->IsAvailable);
    EXPECT_EQ(fakeAds->starts, 1);
}

TEST_F(ManagersRetryControllerTest, WithoutGameServicesNothingIsRetriedAndThereIsOneController) {
    Make(false, false, false);
    Controller();
    engine::GameObject::Create("Retry2")->AddComponent<ConnectivityRetryManager>();
    // Five intervals pass without a ping or an ads start, though both managers are unavailable:
    // missing game services stop all retries.
    StepSeconds(100.0f);
    EXPECT_EQ(fakeAds->starts, 0);
    EXPECT_EQ(platform::Reachability::PingCount(), 0);
    EXPECT_EQ(engine::FindObjectsOfType<ManagersRetryController>().size(), 1u);
}

TEST_F(ManagersRetryControllerTest, OneWarningPerRunAndTheInternetOneFirst) {
    Make(false, false, false);
    engine::GameObject::Create("Check1")->AddComponent<ManagerMessagesCheck>();
    // Two checks compete while both services and connectivity are missing, so one dialog in total
    // shows that the warning is given once and that the internet text wins.
    engine::GameObject::Create("Check2")->AddComponent<ManagerMessagesCheck>();
    Step(2);
    auto dialogs = engine::FindObjectsOfType<UIGenericDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->middleText->text, engine::Localization::Get(ManagerMessagesCheck::kInternetKey));
    EXPECT_EQ(dialogs[0]->windowTransform->sizeDelta, (engine::Vec2{350, 200}));
}

TEST_F(ManagersRetryControllerTest, TheGameServicesWarningWhenOnlyTheyAreMissing) {
    // With connectivity present, the internet text no longer takes precedence and the services
    // text can appear.
    Make(false, true, false);
    engine::GameObject::Create("Check")->AddComponent<ManagerMessagesCheck>();
    Step(2);
    auto dialogs = engine::FindObjectsOfType<UIGenericDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->middleText->text, engine::Localization::Get(ManagerMessagesCheck::kServicesKey));
}

} // namespace
