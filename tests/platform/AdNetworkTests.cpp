/*
 * Drives a scripted ad network inside a headless game and follows an ad from load through show to
 * destroy. Load results arrive while the game is stepped, so a test starts a load, steps past the
 * delay, attaches its handlers to the SimAd it got and then calls Show. The network's scripts, the
 * settings and the reported reachability are static state shared by the tests, which is why the
 * fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/AdNetwork.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"
#include "tests/support/HeadlessGame.h"

namespace {

using platform::AdFormat;
using platform::AdNetwork;
using platform::SimAd;

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        AdNetwork::Reset();
        platform::DeviceInfo::Reset();
        // These settings must be loaded before Initialize runs. They give the tests round times to
        // step across: a load takes 1 second and a show takes 2.
        platform::Settings::LoadFromText(R"({"ads":{"network":{"loadDelaySeconds":1,"showSeconds":2,"initDelaySeconds":0}}})");
        platform::AdSdk::Initialize({});
        game.Step(2);
    }
    void TearDown() override {
        AdNetwork::Reset();
        platform::Settings::Reset();
        platform::DeviceInfo::Reset();
    }
    // Loads one ad; the result as it arrived.
    std::pair<std::shared_ptr<SimAd>, std::optional<platform::AdError>> Load(const std::string& unit = "unit") {
        std::pair<std::shared_ptr<SimAd>, std::optional<platform::AdError>> out;
        bool done = false;
        SimAd::Load(AdFormat::RewardedVideo, unit, [&](std::shared_ptr<SimAd> ad, std::optional<platform::AdError> e) {
            out = {ad, e};
            done = true;
        });
        // The bound of 60 keeps a load that never answers from hanging the run. EXPECT is used
        // because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(game.StepUntil([&] { return done; }, 60));
        return out;
    }
    test::HeadlessGame game;
};

TEST_F(AdNetworkTest, ALoadArrivesAfterItsDelayThroughTheMainThreadQueue) {
    bool done = false;
    SimAd::Load(AdFormat::Interstitial, "unit", [&](std::shared_ptr<SimAd> ad, std::optional<platform::AdError>) {
        done = ad != nullptr;
    });
    // At 0.9 s the 1-second delay is still running; the next step brings the total to 1.1 s, just
    // past it.
    game.StepSeconds(0.9f);
    EXPECT_FALSE(done);
    game.StepSeconds(0.2f);
    EXPECT_TRUE(done);
}

TEST_F(AdNetworkTest, FailuresCarryTheirCodes) {
    struct Case {
        std::function<void()> script;
        std::string unit;
        int code;
    };
    // Order matters here. The scripted failures last for one load, but the fill rate of 0 stays,
    // so the last script clears it before cutting the network; its error then comes from
    // reachability alone.
    const std::vector<Case> cases = {
        {[] { AdNetwork::NoFillNext(); }, "unit", platform::kAdNoFill},
        {[] { AdNetwork::FailNextLoad(platform::kAdInternalError); }, "unit", platform::kAdInternalError},
        {[] {}, "", platform::kAdInvalidRequest},
        {[] { AdNetwork::SetFillRate(0.0); }, "unit", platform::kAdNoFill},
        {[] {
             AdNetwork::SetFillRate(std::nullopt);
             platform::DeviceInfo::SetReachability(platform::NetworkReachability::NotReachable);
         },
         "unit", platform::kAdNetworkError},
    };
    for (const auto& c : cases) {
        c.script();
        auto [ad, error] = Load(c.unit);
        EXPECT_EQ(ad, nullptr);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.code) << error->ToString();
    }
}

TEST_F(AdNetworkTest, AShowOpensAnOverlayThenRewardsAndClosesAndAnAdShowsOnce) {
    auto [ad, error] = Load();
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    ad->OnAdFullScreenContentOpened.Add([&] { seen.push_back("opened"); });
    ad->OnAdFullScreenContentClosed.Add([&] { seen.push_back("closed"); });
    ad->OnAdFullScreenContentFailed.Add([&](platform::AdError e) { seen.push_back("failed " + std::to_string(e.code)); });
    ad->Show([&](const platform::AdReward&) { seen.push_back("reward"); });
    EXPECT_TRUE(AdNetwork::IsShowing());
    // 2.2 s is just over the 2-second show. The reward has to come before the close, so that a
    // game resuming on close already has it.
    game.StepSeconds(2.2f);
    EXPECT_FALSE(AdNetwork::IsShowing());
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "reward", "closed"}));
    ad->Show();
    game.Step(3);
    EXPECT_EQ(seen.back(), "failed " + std::to_string(platform::kAdAlreadyShown));
}

TEST_F(AdNetworkTest, ADestroyedAdRaisesNothingMore) {
    auto [ad, error] = Load();
    ASSERT_TRUE(ad);
    int events = 0;
    ad->OnAdFullScreenContentClosed.Add([&] { ++events; });
    bool rewarded = false;
    ad->Show([&](const platform::AdReward&) { rewarded = true; });
    // Destroyed while its overlay is still up; the 3 seconds that follow would have covered the
    // whole show, with its reward and its close.
    ad->Destroy();
    game.StepSeconds(3);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(AdNetwork::IsShowing());
}

} // namespace
