/*
 * These tests cover the server clock from parsing a reply to keeping time after it. The static
 * helpers are checked with plain values; the rest starts a manager against a loopback server or a
 * refused address. MakeClock must come first, then Begin, and only then are frames stepped.
 * Time-outs and retry pauses are counted in engine time, so minutes of schedule pass quickly,
 * while tests that need a real reply step through StepUntilWithIo to let the network thread
 * finish.
 */
#include "services/ServerTimeManager.h"

#include <gtest/gtest.h>

#include "tests/support/StartupTestSupport.h"

namespace {

using startup_test::TimeServer;
using startup_test::TimestampBody;

class ServerTimeManagerTest : public startup_test::StartupTest {
protected:
    // A clock manager beside a connectivity check that already answered.
    ServerTimeManager* MakeClock(const std::string& url, bool online = true) {
        // Replaces the empty settings loaded by SetUp, before the clock manager is created.
        UseSettings(R"({"serverTime": {"url": ")" + url + R"("}})");
        engine::Engine::BuildScope scope;
        connectivity = engine::GameObject::Create("ConectivityManager")->AddComponent<ConectivityManager>();
        // The check counts as finished even when offline; only IsAvailable differs. The offline
        // case is thus an answer of "no connection", not an answer still awaited.
        connectivity->IsLoaded = true;
        connectivity->IsAvailable = online;
        clock = engine::GameObject::Create("ServerTimeManager")->AddComponent<ServerTimeManager>();
        // The callbacks count into the fixture's own fields, so a test can tell how often the time
        // arrived and which corrections were made.
        clock->onTimeRetrieved.AddCallback([this] { ++retrieved; });
        clock->onTimeFix.AddCallback([this](float s) { fixes.push_back(s); });
        return clock;
    }
    void Begin() {
        game().Step();
        clock->StartLoading(true);
    }
    // The default of 400 frames is about 13 s of engine time, longer than the 10 s request
    // time-out, so a failed first attempt also ends within it.
    bool StepUntilLoaded(int frames = 400) {
        return startup_test::StepUntilWithIo(game(), [&] { return clock->IsLoaded; }, frames);
    }

    ConectivityManager* connectivity = nullptr;
    ServerTimeManager* clock = nullptr;
    int retrieved = 0;
    std::vector<float> fixes;
};

// Zero stands for every failure, so a genuine timestamp of 0 looks the same as an unreadable
// reply. In the case with a second member, the text up to the brace is 1,"other":2, which is not a
// number as a whole and gives 0.
TEST(ServerTimeManagerParse, TakesTheNumberAfterTheMarkerUpToTheBrace) {
    struct Case {
        const char* body;
        double value;
    } cases[] = {
        {R"({"timestamp":1700000000})", 1700000000},
        {R"({"ok":true,"timestamp": 1700000000.25 })", 1700000000.25},
        {R"({"timestamp":0})", 0},
        {R"({"timestamp":-5})", -5},
        {R"({"time":1700000000})", 0},        // no marker
        {R"({"timestamp":1700000000)", 0},    // no closing brace
        {R"({"timestamp":"soon"})", 0},       // not a number
        {R"({"timestamp":1,"other":2})", 0},  // the timestamp is not the last member
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ServerTimeManager::ParseTimestamp(c.body), c.value) << c.body;
}

// The scheme is compared without regard to case, and the host must match as a whole:
// 127.0.0.1.example.test starts like the loopback address but is a different host. An https
// address without a host is refused too.
TEST(ServerTimeManagerEndpoint, OnlyHttpsOrThisMachine) {
    EXPECT_TRUE(ServerTimeManager::IsAllowedEndpoint("https://time.example.test/GetDravikTimestamp"));
    EXPECT_TRUE(ServerTimeManager::IsAllowedEndpoint("HTTPS://time.example.test/x"));
    EXPECT_TRUE(ServerTimeManager::IsAllowedEndpoint("http://127.0.0.1:8080/GetDravikTimestamp"));
    EXPECT_TRUE(ServerTimeManager::IsAllowedEndpoint("http://localhost/GetDravikTimestamp"));
    EXPECT_FALSE(ServerTimeManager::IsAllowedEndpoint("http://time.example.test/GetDravikTimestamp"));
    EXPECT_FALSE(ServerTimeManager::IsAllowedEndpoint("http://127.0.0.1.example.test/x"));
    EXPECT_FALSE(ServerTimeManager::IsAllowedEndpoint("file:///etc/passwd"));
    EXPECT_FALSE(ServerTimeManager::IsAllowedEndpoint("https://"));
}

TEST_F(ServerTimeManagerTest, DatesFromUnixSecondsWithTheEpochForOutOfRange) {
    EXPECT_EQ(ServerTimeManager::UnixTimeStampToDateTime(0).time_since_epoch().count(), 0);
    // The count is in milliseconds, so the half second survives: 86400.5 s becomes 86400500.
    EXPECT_EQ(ServerTimeManager::UnixTimeStampToDateTime(86400.5).time_since_epoch().count(), 86400500);
    engine::LogCapture log;
    EXPECT_EQ(ServerTimeManager::UnixTimeStampToDateTime(1e15).time_since_epoch().count(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside the calendar's range"));
}

TEST_F(ServerTimeManagerTest, ALoopbackServerSetsTheClockWhichThenRunsOnRealTime) {
    TimeServer server(TimestampBody(1700000000));
    MakeClock(server.Url());
    Begin();
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_TRUE(clock->IsAvailable);
    EXPECT_EQ(retrieved, 1);
    const double start = clock->lastTimeStamp();
    // At least, not equal, because the clock may already have advanced since the reply.
    EXPECT_GE(start, 1700000000.0);
    engine::Time::SetTimeScale(0.0f);   // a frozen game does not stop the clock
    // Thirty frames are one second of unscaled time, which the clock must gain although the time
    // scale is zero.
    Step(30);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(clock->lastTimeStamp() - start, 1.0, 1e-3);
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(ServerTimeManagerTest, ASilentServerTimesOutAndOnlyOneRequestIsEverInFlight) {
    // The server accepts the connection and holds it open, so the request neither fails nor
    // completes and only the time-out can end it.
    TimeServer server("", /*answer=*/false);
    MakeClock(server.Url());
    engine::LogCapture log;
    Begin();
    // Stepping here does not wait for the network in real time, which would slow every frame while
    // the request hangs.
    StepSeconds(clock->_requestTimeout - 0.5f);
    EXPECT_FALSE(clock->IsLoaded) << "the first attempt has its full time-out";
    StepSeconds(1.0f);
    EXPECT_TRUE(clock->IsLoaded);
    EXPECT_FALSE(clock->IsAvailable);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "timed out"));
    // Each retry waits for the one before it to end: 10 s time-out, 10 s pause, 10 s, 20 s pause ...
    int maxInFlight = 0;
    // With the 10.5 s already stepped this reaches 60.5 s. The third request ends at 60 s and
    // another pause follows, so a fourth is not yet due.
    for (int i = 0; i < 50 * 30; ++i) {
        Step();
        maxInFlight = std::max(maxInFlight, clock->RequestInFlight() ? 1 : 0);
    }
    EXPECT_EQ(clock->RequestsSent(), 3) << "sent at 0, 20 and 50 s";
    EXPECT_EQ(maxInFlight, 1);
}

TEST_F(ServerTimeManagerTest, AFailedStartRetriesOnTheScheduleAndAcceptsTheFirstGoodReply) {
    // The reply is well formed but carries 0, which counts as a failed attempt.
    TimeServer server(TimestampBody(0));
    MakeClock(server.Url());
    Begin();
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_FALSE(clock->IsAvailable);
    std::vector<int> sentAt;
    int seen = clock->RequestsSent();
    for (int frame = 1; frame <= 241 * 30; ++frame) {
        // A condition that is never true makes this exactly one frame, with time for the worker to
        // deliver its reply first. Otherwise frames would outrun the network and shift the
        // schedule.
        startup_test::StepUntilWithIo(game(), [] { return false; }, 1);
        if (clock->RequestsSent() != seen) {
            seen = clock->RequestsSent();
            // Rounds to the nearest second, absorbing the few frames each reply takes: frame 301
            // gives 316 / 30 = 10. The pauses between sends are 10, 20, 30, 60 and 120 s.
            sentAt.push_back((frame + 15) / 30);
        }
    }
    EXPECT_EQ(sentAt, (std::vector<int>{10, 30, 60, 120, 240}));
    EXPECT_EQ(retrieved, 0);
    server.SetBody(TimestampBody(1700000500));
    // The limit of 130 s leaves room for one more pause as long as the last, 120 s.
    ASSERT_TRUE(startup_test::StepUntilWithIo(game(), [&] { return clock->IsAvailable; }, 130 * 30));
    EXPECT_EQ(retrieved, 1);
    EXPECT_GE(clock->lastTimeStamp(), 1700000500.0);
}

TEST_F(ServerTimeManagerTest, NoInternetFinishesAtOnceAndSendsNothing) {
    TimeServer server(TimestampBody(1700000000));
    MakeClock(server.Url(), /*online=*/false);
    Begin();
    // No frame is stepped after StartLoading, so the offline start must finish inside that call.
    EXPECT_TRUE(clock->IsLoaded);
    EXPECT_FALSE(clock->IsAvailable);
    // A minute spans the points at 10, 30 and 60 s where a failed start would have retried.
    StepSeconds(60.0f);
    EXPECT_EQ(clock->RequestsSent(), 0);
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(ServerTimeManagerTest, APlainHttpAddressElsewhereIsNeverAsked) {
    MakeClock("http://time.example.test/GetDravikTimestamp");
    // Capturing starts before Begin because the refusal is logged during the start.
    engine::LogCapture log;
    Begin();
    EXPECT_TRUE(clock->IsLoaded);
    EXPECT_FALSE(clock->IsAvailable);
    EXPECT_EQ(clock->RequestsSent(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not an https address"));
    EXPECT_FALSE(log.Contains("time.example.test")) << "the address stays out of the log";
}

TEST_F(ServerTimeManagerTest, APauseLongerThanASecondIsAddedBack) {
    double deviceClock = 5000;
    platform::DeviceInfo::SetClock([&] { return deviceClock; });
    TimeServer server(TimestampBody(1700000000));
    MakeClock(server.Url());
    Begin();
    ASSERT_TRUE(StepUntilLoaded());
    Step();
    // Moves the device clock while the game is suspended, then returns how far the server clock
    // advances over the next frame. That is the frame itself plus any correction.
    auto pause = [&](double seconds) {
        game().engine().SetSuspended(true);
        deviceClock += seconds;
        game().engine().SetSuspended(false);
        const double before = clock->lastTimeStamp();
        Step();
        return clock->lastTimeStamp() - before;
    };
    const float frame = test::HeadlessGame::kFrame;
    EXPECT_NEAR(pause(0.8), frame, 1e-4) << "a short pause adds nothing";
    EXPECT_TRUE(fixes.empty());
    EXPECT_NEAR(pause(30.0), 30.0, 1e-3);
    ASSERT_EQ(fixes.size(), 1u);
    // The frame after the pause already counts its own 1/30 s, so the correction is about 29.967 s
    // and the total gain is exactly the 30 s away.
    EXPECT_FLOAT_EQ(fixes[0], 30.0f - frame);
}

} // namespace
