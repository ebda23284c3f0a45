/*
 * Checks how the game decides whether it is online, whether platform services are usable, and how
 * a button reacts to the network state. The connectivity cases script a probe outcome, call
 * StartLoading and step frames until the answer or the timeout is noticed. IsLoaded tells that the
 * check has ended, and IsAvailable tells what it found. The platform services manager and the
 * button answer at once, without any frame passing.
 */
#include "services/ConectivityManager.h"

#include <gtest/gtest.h>

#include "services/ConnectionRequiredButton.h"
#include "tests/support/StartupTestSupport.h"

namespace {

class ConectivityManagerTest : public startup_test::StartupTest {
protected:
    ConectivityManager* Make() {
        auto* m = engine::GameObject::Create("ConectivityManager")->AddComponent<ConectivityManager>();
        Step();
        return m;
    }
};

TEST_F(ConectivityManagerTest, AReplyFinishesAvailableInTheFrameItArrives) {
    // The reply is scripted for 200 ms, which is the 0.2 s measured below. It can only be noticed
    // on a frame, hence the tolerance of a thirtieth of a second.
    platform::Reachability::ScriptReply(200);
    auto* m = Make();
    m->StartLoading(false);
    const double started = engine::Time::realtimeSinceStartupAsDouble();
    Step(5);
    EXPECT_FALSE(m->IsLoaded);
    StepUntil([&] { return m->IsLoaded; }, 5);
    EXPECT_TRUE(m->IsLoaded);
    EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - started, 0.2, 1.0 / 30.0 + 1e-6);
    EXPECT_TRUE(m->IsAvailable);
}

TEST_F(ConectivityManagerTest, NoAnswerIsNoInternetAfterTenSecondsAndEachRetryGetsItsOwn) {
    platform::Reachability::ScriptNoAnswer();
    auto* m = Make();
    m->StartLoading(false);
    // The two steps bracket the limit: 9.9 s is still pending, and 10.1 s is past it.
    StepSeconds(9.9f);
    EXPECT_FALSE(m->IsLoaded);
    StepSeconds(0.2f);
    EXPECT_TRUE(m->IsLoaded);
    EXPECT_FALSE(m->IsAvailable);
    StepSeconds(5.0f);
    m->StartLoading(true);
    // Clearing the flag makes the checks below see the end of this retry and not the first result.
    // The retry starts about 15 s in, so a deadline kept from the first attempt would already have
    // passed.
    m->IsLoaded = false;
    StepSeconds(9.9f);
    EXPECT_FALSE(m->IsLoaded);
    StepSeconds(0.2f);
    EXPECT_TRUE(m->IsLoaded);
}

TEST_F(ConectivityManagerTest, AFailedPingOrNoProbeAddressIsNoInternet) {
    platform::Reachability::ScriptFailure();
    auto* m = Make();
    m->StartLoading(false);
    Step(2);
    EXPECT_TRUE(m->IsLoaded);
    EXPECT_FALSE(m->IsAvailable);
    platform::Reachability::Reset();   // no "network.probeHost" set: the local stand-ins answer
    m->StartLoading(true);
    Step(2);
    EXPECT_TRUE(m->IsAvailable);
    platform::Settings::LoadFromText(R"({"network": {"offline": true}})");
    m->StartLoading(true);
    Step(2);
    EXPECT_FALSE(m->IsAvailable);
    EXPECT_EQ(platform::DeviceInfo::InternetReachability(), platform::NetworkReachability::NotReachable);
    // A probe address that takes no connection is no internet either.
    platform::Settings::LoadFromText(R"({"network": {"probeHost": "127.0.0.1", "probePort": 1}})");
    m->StartLoading(true);
    Step(2);
    // The connection attempt ends outside the frame loop. Waiting for it first and stepping
    // afterwards lets the manager pick up the result.
    platform::Reachability::WaitIdle();
    Step(2);
    EXPECT_FALSE(m->IsAvailable);
}

TEST_F(ConectivityManagerTest, PlatformServicesFollowTheAnswerCode) {
    auto* s = engine::GameObject::Create("PlatformServicesManager")->AddComponent<PlatformServicesManager>();
    platform::DeviceInfo::SetPlatformServicesCode(2);
    s->StartLoading(true);
    EXPECT_TRUE(s->IsLoaded);
    EXPECT_FALSE(s->IsAvailable);
    platform::DeviceInfo::SetPlatformServicesCode(0);
    s->StartLoading(true);
    EXPECT_TRUE(s->IsAvailable);
}

TEST_F(ConectivityManagerTest, AConnectionRequiredButtonChecksOnlyWhenShown) {
    platform::DeviceInfo::SetReachability(platform::NetworkReachability::NotReachable);
    auto* go = engine::GameObject::Create("ButtonShare");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<ConnectionRequiredButton>();
    EXPECT_FALSE(button->interactable);
    platform::DeviceInfo::SetReachability(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    Step(3);
    EXPECT_FALSE(button->interactable);
    // Switching the object off and on runs the check again; the three frames before it show that
    // nothing polls the network.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(button->interactable);
}

} // namespace
