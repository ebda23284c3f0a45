/*
 * Checks how remote settings are fetched, cached and activated. FetchAsync returns a task that
 * ends as completed, faulted or cancelled, and what it brought becomes visible in AllValues only
 * after ActivateAsync. The source is either text set by the test or a file named in the settings.
 * Source, clock, scripts and cache are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "platform/RemoteConfig.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace {

using platform::RemoteConfig;
using Status = platform::RemoteConfigTaskStatus;

class RemoteConfigStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        RemoteConfig::Reset();
        platform::Settings::Reset();
    }
    void TearDown() override {
        RemoteConfig::Reset();
        platform::Settings::Reset();
    }
    // Fetches, activates and returns the activated values.
    static Status FetchAndActivate(double expiry) {
        auto fetch = RemoteConfig::FetchAsync(expiry);
        fetch->Wait();
        if (fetch->IsCompletedSuccessfully()) RemoteConfig::ActivateAsync()->Wait();
        return fetch->Status();
    }
};

TEST_F(RemoteConfigStandIn, FetchesTheFileNamedInTheSettings) {
    test::TempDir dir;
    dir.Write("remote.json", R"({"unlock_hero":"12","offerspacks_enabled":false,"obj":{"a":[1]},"n":null})");
    // The file name is relative and is looked up in the folder passed along with the text.
    platform::Settings::LoadFromText(R"({"remoteConfig":{"file":"remote.json"}})", dir.Path());
    ASSERT_EQ(FetchAndActivate(0), Status::Completed);
    auto values = RemoteConfig::AllValues();
    EXPECT_EQ(values["unlock_hero"].StringValue(), "12");
    EXPECT_EQ(values["offerspacks_enabled"].BooleanValue(), false);
    // A nested value is handed out as its compact JSON text, for the caller to parse, and a null
    // reads as empty text instead of failing.
    EXPECT_EQ(values["obj"].StringValue(), R"({"a":[1]})");
    EXPECT_EQ(values["n"].StringValue(), "");
}

TEST_F(RemoteConfigStandIn, FetchedValuesWaitForActivation) {
    RemoteConfig::SetSourceText(R"({"k":"1"})");
    auto fetch = RemoteConfig::FetchAsync(0);
    fetch->Wait();
    // The fetch is complete here, yet nothing shows; a game can so pick the moment at which its
    // settings change.
    EXPECT_TRUE(RemoteConfig::AllValues().empty());
    RemoteConfig::ActivateAsync()->Wait();
    EXPECT_EQ(RemoteConfig::AllValues().at("k").StringValue(), "1");
}

TEST_F(RemoteConfigStandIn, FailuresEndTheTaskAsFaultedOrCancelled) {
    test::TempDir dir;
    for (const char* offline : {R"({"network":{"offline":true}})", R"({"remoteConfig":{"offline":true}})"}) {
        platform::Settings::LoadFromText(offline, dir.Path());
        EXPECT_EQ(FetchAndActivate(0), Status::Faulted) << offline;   // no source and no server side
    }
    platform::Settings::LoadFromText(R"({"remoteConfig":{"file":"missing.json"}})", dir.Path());
    EXPECT_EQ(FetchAndActivate(0), Status::Faulted);
    // Text set here goes before the file in the settings: the name missing.json stays configured,
    // and the last fetch still completes. This text is cut off, so reading it is what fails.
    RemoteConfig::SetSourceText("{\"k\":");
    EXPECT_EQ(FetchAndActivate(0), Status::Faulted);
    RemoteConfig::SetSourceText(R"({"k":"1"})");
    RemoteConfig::FailNextFetch(Status::Cancelled);
    EXPECT_EQ(FetchAndActivate(0), Status::Cancelled);
    EXPECT_EQ(FetchAndActivate(0), Status::Completed);   // the script was for one fetch
}

TEST_F(RemoteConfigStandIn, AHeldFetchCanBeCancelledAndItsContinuationRunsOnce) {
    RemoteConfig::SetSourceText(R"({"k":"1"})");
    // Holding keeps the task open long enough to be cancelled; otherwise it could finish before
    // Cancel is called.
    RemoteConfig::HoldFetches(true);
    auto fetch = RemoteConfig::FetchAsync(0);
    int runs = 0;
    Status seen = Status::Running;
    fetch->ContinueWith([&](const platform::RemoteConfigTask& t) {
        ++runs;
        seen = t.Status();
    });
    EXPECT_FALSE(fetch->IsDone());
    EXPECT_TRUE(fetch->Cancel());
    // Only the call that ends the task gives true; a task that has ended cannot be cancelled
    // again.
    EXPECT_FALSE(fetch->Cancel());
    // Releasing a cancelled fetch must neither complete it after all nor run the continuation
    // twice. WaitIdle lets the remaining work end before the captured locals are read.
    RemoteConfig::ReleaseFetches();
    RemoteConfig::WaitIdle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, Status::Cancelled);
    RemoteConfig::ActivateAsync()->Wait();
    EXPECT_TRUE(RemoteConfig::AllValues().empty());
}

TEST_F(RemoteConfigStandIn, CachedValuesAreReusedWithinTheExpiry) {
    double now = 1000;
    // The clock reads now by reference, so the test moves time by changing the variable.
    RemoteConfig::SetClock([&] { return now; });
    RemoteConfig::SetSourceText(R"({"k":"old"})");
    ASSERT_EQ(FetchAndActivate(3600), Status::Completed);
    RemoteConfig::SetSourceText(R"({"k":"new"})");
    // At 1100 the cache is 100 seconds old, within the 3600 allowed, and "old" stays. The expiry
    // of 0 then forces a real fetch at 1100. At 4701 that one is 3601 seconds old, one too many,
    // so the source is read again.
    now += 100;
    FetchAndActivate(3600);
    EXPECT_EQ(RemoteConfig::AllValues().at("k").StringValue(), "old");
    FetchAndActivate(0);   // no cached values accepted
    EXPECT_EQ(RemoteConfig::AllValues().at("k").StringValue(), "new");
    RemoteConfig::SetSourceText(R"({"k":"newer"})");
    now += 3601;
    FetchAndActivate(3600);
    EXPECT_EQ(RemoteConfig::AllValues().at("k").StringValue(), "newer");
    // The count includes the fetch that was answered from the cache: four calls, three reads of
    // the source.
    EXPECT_EQ(RemoteConfig::FetchCount(), 4);
}

TEST(RemoteConfigValue, BooleanReading) {
    // Letter case does not matter, but the whole text has to match: "truth" is not taken for "t"
    // or "true", and a leading space is not trimmed. Text outside the lists gives no value, which
    // differs from false.
    const std::vector<std::pair<const char*, std::optional<bool>>> cases = {
        {"1", true},     {"true", true}, {"TRUE", true},  {"t", true},   {"yes", true},
        {"Y", true},     {"on", true},   {"0", false},    {"false", false}, {"F", false},
        {"no", false},   {"n", false},   {"off", false},  {"", false},   {"2", std::nullopt},
        {"truth", std::nullopt},         {" true", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(platform::RemoteConfigValue(text).BooleanValue(), expected) << text;
}

} // namespace
