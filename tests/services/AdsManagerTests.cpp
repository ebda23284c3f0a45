/*
 * Exercises the ad manager over a simulated ad network, then the alternate mediation service on
 * its own. Settings are put in place before a manager starts; the manager picks a service, the
 * service loads ads, and rewards and closes come back through static events that the fixture
 * counts. Nothing happens in real time: tests step the game clock past the delays given in the
 * settings. Most waits follow from those delays, from the 30 second suspension or from the
 * periodic preload check.
 */
#include <gtest/gtest.h>

#include "platform/RemoteConfig.h"
#include "services/AlternateMediationService.h"
#include "services/DefaultMediationService.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using platform::AdFormat;
using platform::AdNetwork;

// Loads take 1 second, a shown ad 3 and initialisation half a second, hence the waits of 1.5 and 4
// seconds below. The unit ids share the ending "-unit", which lets a test search the crash log for
// any of them.
constexpr const char* kSettings = R"({"ads":{
    "configuration":{"AndroidRewardedVideoAdUnitId":"rv-unit","AndroidInterstitialAdUnitId":"is-unit",
                     "AndroidRewardedInterstitialAdUnitId":"ri-unit"},
    "network":{"loadDelaySeconds":1,"showSeconds":3,"initDelaySeconds":0.5},
    "alternate":{"appKey":"0a1b2c3d4"}}})";

// Counts the manager's four reward and close events, with videos and rewarded interstitials kept
// apart so that one cannot be taken for the other.
class AdsManagerTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        UseSettings(kSettings);
        // The events are static and the handlers capture `this`, so they may fire only during this
        // test.
        AdsManager::OnUserEarnedReward.Add([this] { ++rewards; });
        AdsManager::OnRewardedClosed.Add([this] { ++closes; });
        AdsManager::OnUserEarnedRewardedInterstitial.Add([this] { ++interstitialRewards; });
        AdsManager::OnRewardedInterstitialClosed.Add([this] { ++interstitialCloses; });
    }

    // A started manager whose service has its first ads loaded.
    AdsManager* StartAds() {
        // Leaves the manager in `ads`, which service() and the tests read. The waiting is bounded
        // at 60 steps, so a start that hangs fails the test instead of blocking it.
        ads = MakeManager<AdsManager>("AdsManager");
        game->Step();
        ads->StartLoading(true);
        EXPECT_TRUE(game->StepUntil([&] { return ads->IsLoaded; }, 60));
        game->StepSeconds(1.5f);   // the first loads
        return ads;
    }
    // Null when the manager runs another service. The tests that use it therefore rely on the
    // default one having been chosen.
    DefaultMediationService* service() { return dynamic_cast<DefaultMediationService*>(ads->adsService()); }
    void Seconds(float s) { game->StepSeconds(s); }

    AdsManager* ads = nullptr;
    int rewards = 0, closes = 0, interstitialRewards = 0, interstitialCloses = 0;
};

// Follows a single video through its whole life: loaded, shown, paid, closed, used up and
// replaced.
TEST_F(AdsManagerTest, TheDefaultServicePreloadsShowsPaysAndCloses) {
    StartAds();
    EXPECT_TRUE(ads->IsAvailable);
    EXPECT_EQ(platform::AdSdk::ConsentStatus(), "NotRequired");
    EXPECT_TRUE(ads->IsAdAvailable(AdTypes::REWARDED_VIDEO));
    EXPECT_TRUE(ads->IsAdAvailable(AdTypes::INTERSTITIAL));
    EXPECT_TRUE(ads->IsAdAvailable(AdTypes::REWARDED_INTERSTITIAL));
    EXPECT_TRUE(ads->SupportsRewardedInterstitials());

    ASSERT_TRUE(ads->ShowRewardedVideo());
    EXPECT_TRUE(ads->_isShowingRewarded);
    game->Step(3);
    EXPECT_TRUE(AdNetwork::IsShowing());
    EXPECT_EQ(rewards, 0);   // the overlay runs for a few seconds first
    // Together with the three frames before it, this passes the 3 seconds the ad is on screen.
    Seconds(3.2f);
    EXPECT_FALSE(AdNetwork::IsShowing());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ads->_isShowingRewarded);
    EXPECT_FALSE(ads->IsAdAvailable(AdTypes::REWARDED_VIDEO));   // used up; the next preload check brings another

    // Compared with a count taken beforehand, because the first loads are already in it. In 31
    // seconds exactly one new request is expected.
    const int loads = AdNetwork::LoadRequests(AdFormat::RewardedVideo);
    Seconds(31);
    EXPECT_EQ(AdNetwork::LoadRequests(AdFormat::RewardedVideo), loads + 1);
    EXPECT_TRUE(ads->IsAdAvailable(AdTypes::REWARDED_VIDEO));

    // Any value but 0 would do: it makes the reset by a successful show visible.
    ConfigPrefsController::adsInterstitialCounter = 4;
    ASSERT_TRUE(ads->ShowInterstitial());
    EXPECT_EQ(ConfigPrefsController::adsInterstitialCounter, 0);
    Seconds(4);
    EXPECT_EQ(closes, 1);   // an interstitial's close raises no manager event
}

// The two events are independent: a close alone must reach the game, or it would go on waiting for
// a video that has ended, and it must not pay.
TEST_F(AdsManagerTest, AVideoClosedBeforeItsRewardClosesWithoutPaying) {
    StartAds();
    AdNetwork::CloseBeforeRewardNext();
    ASSERT_TRUE(ads->ShowRewardedVideo());
    Seconds(4);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(AdsManagerTest, NoFillAndLoadFailuresCountErrorsAndTheNextCheckRequestsAgain) {
    // Queued before the start, because the first loads are already requested inside StartAds.
    AdNetwork::NoFillNext(3);   // the three first loads
    StartAds();
    EXPECT_FALSE(ads->IsAdAvailable(AdTypes::REWARDED_VIDEO));
    // One error for each of the three formats. The requesting flag has to drop as well, or no
    // later load could begin.
    EXPECT_EQ(service()->_currentErrorCount, 3);
    EXPECT_FALSE(service()->_isRequestingRewarded);
    EXPECT_FALSE(ads->ShowRewardedVideo());   // refused, and a load is asked for at once
    EXPECT_FALSE(ads->_isShowingRewarded);
    // Covers the 1 second load that the refused show asked for. The interstitial had no such
    // request and comes back only with the periodic check, hence the 30 seconds below.
    Seconds(1.5f);
    EXPECT_TRUE(ads->IsAdAvailable(AdTypes::REWARDED_VIDEO));
    Seconds(30);
    EXPECT_TRUE(ads->IsAdAvailable(AdTypes::INTERSTITIAL));
    const auto lines = platform::CrashReports::Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RewardedAdOnAdFailedToLoad - (Code 3: No fill.)"), lines.end());
    for (const auto& line : lines) EXPECT_EQ(line.find("-unit"), std::string::npos) << line;   // no ad unit id leaks
}

// Five errors suspend the service and put the error count back to 0. While suspended it refuses
// shows and reports no ad, even though ads were loaded before.
TEST_F(AdsManagerTest, FiveErrorsSuspendForThirtySecondsOfGameTimeAndTheThirdSuspensionStops) {
    StartAds();
    for (int i = 0; i < 5; ++i) ads->DEBUG_FORCE_ERROR();
    EXPECT_TRUE(ads->IsServiceSuspended());
    EXPECT_FALSE(ads->ShowRewardedVideo());
    EXPECT_FALSE(ads->IsAdAvailable(AdTypes::INTERSTITIAL));
    ads->DEBUG_FORCE_ERROR();   // not counted while suspended
    EXPECT_EQ(service()->_currentErrorCount, 0);

    // Forty seconds are more than the 30 of the suspension, but at time scale 0 none of them
    // count. The full 30 still have to pass after the scale returns to 1.
    engine::Time::SetTimeScale(0);   // frozen: the suspension waits
    Seconds(40);
    EXPECT_TRUE(ads->IsServiceSuspended());
    engine::Time::SetTimeScale(1);
    Seconds(30.5f);
    EXPECT_FALSE(ads->IsServiceSuspended());

    // One suspension is already over, so these two rounds bring the total to three. The 31 seconds
    // let a suspension run out, since errors raised during one are not counted.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5; ++i) ads->DEBUG_FORCE_ERROR();
        Seconds(31);
    }
    EXPECT_TRUE(ads->IsServiceStopped());
    EXPECT_FALSE(ads->ShowInterstitial());
    EXPECT_EQ(service()->_currentRestartsCount, 3);
}

// The close is reported at once, while the reward is kept in _pendingReward, so the two can arrive
// in the opposite of their usual order.
TEST_F(AdsManagerTest, ARewardWhileUnfocusedWaitsForTheFocusToReturn) {
    StartAds();
    ASSERT_TRUE(ads->ShowRewardedVideo());
    game->engine().SetFocus(false);
    Seconds(4);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ads->_pendingReward);
    EXPECT_EQ(closes, 1);
    game->engine().SetFocus(true);
    // One frame is needed for the returned focus to release the reward.
    game->Step();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads->_pendingReward);
}

TEST_F(AdsManagerTest, ARepeatedStartDropsTheOldServiceSoOneVideoPaysOnce) {
    StartAds();
    // Keeps hold of the first service, so it can still be asked after the manager has moved on to
    // a new one.
    auto old = ads->_adsService;
    ASSERT_TRUE(ads->ShowRewardedVideo());   // the old service's ad is on screen
    ads->StartLoading(true);                 // the loader's retry
    EXPECT_TRUE(old->Disposed());
    // Long enough for the old ad to run out and for the new service to initialise and load its own
    // video.
    Seconds(6);
    EXPECT_EQ(rewards, 0);   // the dropped service's ad pays nothing
    ASSERT_TRUE(ads->ShowRewardedVideo());
    Seconds(4);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AdsManager::OnAdErrorsTreesholdReached.Count(), 1u);   // subscribed once
}

TEST_F(AdsManagerTest, AHeldRewardedInterstitialThatCannotShowFailsWithoutAClose) {
    StartAds();
    // The ad has expired but is still held, so it counts as available and the show is accepted.
    // The failure only appears afterwards, as one more error and no close.
    service()->_rewardedInterstitialAd->Expire();
    EXPECT_TRUE(ads->IsAdAvailable(AdTypes::REWARDED_INTERSTITIAL));
    // Taken as a baseline, so the check below does not depend on earlier errors.
    const int errors = service()->_currentErrorCount;
    ASSERT_TRUE(ads->ShowRewardedInterstitial());
    Seconds(1);
    EXPECT_EQ(service()->_currentErrorCount, errors + 1);
    EXPECT_EQ(interstitialCloses, 0);

    Seconds(31);   // the preload check loads another; this one plays through
    ASSERT_TRUE(ads->ShowRewardedInterstitial());
    Seconds(4);
    EXPECT_EQ(interstitialRewards, 1);
    EXPECT_EQ(interstitialCloses, 1);
}

// The counter staying at 4 shows that a refused show does not use up the interstitial's turn.
TEST_F(AdsManagerTest, ShowingWithTheComponentDisabledAnswersFalse) {
    StartAds();
    ConfigPrefsController::adsInterstitialCounter = 4;
    ads->SetEnabled(false);
    EXPECT_FALSE(ads->ShowInterstitial());
    EXPECT_EQ(ConfigPrefsController::adsInterstitialCounter, 4);
}

// Three starts that end without ads, on one manager: dependencies missing, configuration missing,
// adapters not ready.
TEST_F(AdsManagerTest, StartFailures) {
    auto* manager = MakeManager<AdsManager>("AdsManager");
    EXPECT_FALSE(manager->SupportsRewardedInterstitials());   // no service chosen yet
    // Loading still finishes, so that whoever waits for IsLoaded can go on without ads.
    manager->StartLoading(false);
    EXPECT_TRUE(manager->IsLoaded);
    EXPECT_FALSE(manager->IsAvailable);
    EXPECT_EQ(manager->adsService(), nullptr);

    UseSettings("{}");   // no ad configuration at all
    manager->StartLoading(true);
    // IsLoaded is already true from the first start, so the wait also asks for a service, which
    // that start did not create.
    EXPECT_TRUE(game->StepUntil([&] { return manager->IsLoaded && manager->adsService(); }, 30));
    game->Step(5);
    EXPECT_FALSE(manager->IsAvailable);
    EXPECT_EQ(platform::AdSdk::Initializations(), 0);

    UseSettings(kSettings);
    // Has to be set before the start, which reads the adapters' state. The only adapter is not
    // ready, so no ad is even requested.
    platform::AdSdk::SetAdapters(std::vector<platform::AdapterStatus>{{"a", false, "timeout"}});
    manager->StartLoading(true);
    game->Step(40);
    EXPECT_FALSE(manager->IsAvailable);
    EXPECT_EQ(AdNetwork::LoadRequests(AdFormat::RewardedVideo), 0);
}

// While the consent answer is held back, 30 frames pass without the SDK being initialised. After
// its release the form has been shown once and the answer has been passed on to the adapter.
TEST_F(AdsManagerTest, TheConsentFormIsWaitedForBeforeInitialising) {
    platform::AdSdk::SetConsentFormRequired(true);
    platform::AdSdk::HoldConsent(true);
    ads = MakeManager<AdsManager>("AdsManager");
    game->Step();
    ads->StartLoading(true);
    game->Step(30);
    EXPECT_FALSE(ads->IsLoaded);
    EXPECT_EQ(platform::AdSdk::Initializations(), 0);
    platform::AdSdk::HoldConsent(false);
    EXPECT_TRUE(game->StepUntil([&] { return ads->IsLoaded; }, 60));
    EXPECT_EQ(platform::AdSdk::ConsentFormsShown(), 1);
    EXPECT_EQ(platform::AdSdk::AdapterConsent(DefaultMediationService::kConsentAdapter, "privacy.consent"), true);
}

// Only "alternate" selects the alternate service. An unknown name such as "other", or no value at
// all, falls back to the default one.
TEST_F(AdsManagerTest, TheProviderValueChoosesTheService) {
    struct Case {
        const char* values;
        bool alternate;
    };
    for (const Case& c : {Case{R"({"selected_provider":"alternate"})", true}, Case{R"({"selected_provider":""})", false},
                          Case{R"({"selected_provider":"default"})", false}, Case{R"({"selected_provider":"other"})", false},
                          Case{R"({})", false}}) {
        // Both the platform's values and the manager's own state are dropped, or a case would
        // still see the provider of the one before.
        platform::RemoteConfig::Reset();
        RemoteConfigManager::ResetForTests();
        platform::RemoteConfig::SetSourceText(std::string(c.values));
        struct SameVersion : RemoteConfigHooks {
            bool IsANewVersion() override { return false; }
        };
        RemoteConfigHooks::Install(std::make_shared<SameVersion>());
        auto* rc = MakeManager<RemoteConfigManager>("RemoteConfigManager");
        rc->StartLoading(true);
        // WaitIdle lets the background fetch finish and the step lets the game take up its result.
        // The limit of 6 turns a stuck fetch into a failed assertion.
        for (int i = 0; i < 6 && !rc->IsLoaded; ++i) {
            platform::RemoteConfig::WaitIdle();
            game->Step();
        }
        ASSERT_TRUE(rc->IsLoaded) << c.values;
        auto* manager = MakeManager<AdsManager>("AdsManager");
        manager->StartLoading(true);
        // Read without stepping the game, so the service has to be chosen within StartLoading
        // itself.
        EXPECT_EQ(dynamic_cast<AlternateMediationService*>(manager->adsService()) != nullptr, c.alternate) << c.values;
        // Destruction takes effect with the step below, so two managers do not overlap between
        // cases.
        engine::Destroy(manager->gameObject());
        engine::Destroy(rc->gameObject());
        game->Step();
    }
    platform::RemoteConfig::Reset();
}

// --- the alternate service, over its own SDK ----------------------------------------------

class AlternateMediationServiceTest : public AdsManagerTest {
protected:
    void SetUp() override {
        AdsManagerTest::SetUp();
        // Used without an AdsManager object. The counters of the base fixture still work, because
        // the service reports through the manager's static events.
        alt = std::make_shared<AlternateMediationService>();
        alt->Initialize([this](bool ok) { initialized = ok; }, {AdTypes::INTERSTITIAL, AdTypes::REWARDED_VIDEO});
        // Half a second to initialise and 1 second to load, with some slack.
        Seconds(2);
    }
    std::shared_ptr<AlternateMediationService> alt;
    bool initialized = false;
};

// This service offers no rewarded interstitials and refuses to show one. The placement name given
// to a show is handed on to the SDK.
TEST_F(AlternateMediationServiceTest, LoadsShowsPaysAndReloadsAfterAClose) {
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(alt->IsAdAvailable(AdTypes::INTERSTITIAL));
    EXPECT_TRUE(alt->IsAdAvailable(AdTypes::REWARDED_VIDEO));
    EXPECT_FALSE(alt->SupportsRewardedInterstitials());
    EXPECT_FALSE(alt->ShowRewardedInterstitial(""));
    ASSERT_TRUE(alt->ShowVideoReward("bank"));
    EXPECT_EQ(platform::AlternateAdSdk::LastPlacement(), "bank");
    Seconds(4);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    Seconds(1.5f);
    EXPECT_TRUE(alt->IsAdAvailable(AdTypes::REWARDED_VIDEO));   // reloaded after the close
}

TEST_F(AlternateMediationServiceTest, TenInterstitialFailuresStopTheAutomaticLoadsUntilOneCloses) {
    // Twelve failures are more than the ten tries allowed, so the loads stop because of the limit
    // and not because the failures ran out.
    for (int i = 0; i < 12; ++i) AdNetwork::FailNextLoad(platform::kAdNetworkError);
    ASSERT_TRUE(alt->ShowInterstitial(""));
    // Four seconds for the ad to run and close, then about 1 second for each of the ten failing
    // loads.
    Seconds(4 + 15);   // closed; the loads it leads to fail one after the other
    EXPECT_EQ(alt->_currentInterstitialTries, 10);
    const int loads = AdNetwork::LoadRequests(AdFormat::Interstitial);
    // At the limit this makes no request, so the count stays where it was. The show below is
    // refused too, but it goes round the limit and adds one request.
    alt->RequestInterstitial();   // the manager's preload check
    Seconds(3);
    EXPECT_EQ(AdNetwork::LoadRequests(AdFormat::Interstitial), loads);
    EXPECT_FALSE(alt->ShowInterstitial(""));   // a show still asks for one directly
    EXPECT_EQ(AdNetwork::LoadRequests(AdFormat::Interstitial), loads + 1);
}

TEST_F(AlternateMediationServiceTest, BannersAndADisposedServiceHearsNothing) {
    EXPECT_TRUE(alt->ShowBanner(AdTypes::BANNER_TOP));
    EXPECT_EQ(platform::AlternateAdSdk::Banner(), platform::BannerPosition::Top);
    // The value 3 is refused for showing, yet hiding with it still takes down the banner at the
    // top.
    EXPECT_FALSE(alt->ShowBanner(3));
    alt->HideBanner(3);
    EXPECT_FALSE(platform::AlternateAdSdk::Banner().has_value());

    ASSERT_TRUE(alt->ShowVideoReward(""));
    // Disposed while its video is on screen. The ad runs out during the 4 seconds, and neither its
    // reward nor its close reaches the game.
    alt->Dispose();
    Seconds(4);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 0);
}

TEST_F(AlternateMediationServiceTest, AnInvalidAppKeyInitialisesButNothingLoads) {
    UseSettings(R"({"ads":{"alternate":{"appKey":"NOT-A-KEY"}}})");
    auto other = std::make_shared<AlternateMediationService>();
    bool ok = false;
    // The fixture's service and the ads it loaded are cleared away first, so that they cannot
    // answer for the new one.
    alt->Dispose();
    platform::AdNetwork::Reset();
    other->Initialize([&](bool success) { ok = success; }, {});
    Seconds(3);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(other->IsAdAvailable(AdTypes::REWARDED_VIDEO));
}

} // namespace
