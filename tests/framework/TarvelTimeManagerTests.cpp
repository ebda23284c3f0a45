/*
 * These tests check how the time manager moves timers on, first by the server time that passed
 * since the stored login and then by real time in each frame. The order of setup matters: stored
 * values come first, then MakeClock and LoadClock, then MakeManager, the timers and Activate. The
 * manager sits on an inactive object until then, so its timers and callbacks are in place when
 * activation starts it. The store plays the part of the previous session and also shows what the
 * manager writes back.
 */
#include "framework/TarvelTimeManager.h"

#include <gtest/gtest.h>

#include "tests/support/StartupTestSupport.h"

namespace {

using startup_test::TimeServer;
using startup_test::TimestampBody;

class TarvelTimeManagerTest : public startup_test::StartupTest {
protected:
    // A server clock that loaded from `server` (or none), then an inactive manager.
    void MakeClock(TimeServer* server) {
        if (server) UseSettings(R"({"serverTime": {"url": ")" + server->Url() + R"("}})");
        // The scope holds both objects back until they are fully set up, so the connectivity flags
        // are in place before the clock starts to work with them.
        engine::Engine::BuildScope scope;
        auto* connectivity = engine::GameObject::Create("ConectivityManager")->AddComponent<ConectivityManager>();
        // Connectivity counts as loaded even without a server. Only IsAvailable differs, which
        // gives a clock that finishes loading but has no time to offer.
        connectivity->IsLoaded = true;
        connectivity->IsAvailable = server != nullptr;
        clock = engine::GameObject::Create("ServerTimeManager")->AddComponent<ServerTimeManager>();
    }
    void LoadClock() {
        game().Step();
        clock->StartLoading(true);
        // The wait is for IsLoaded and not IsAvailable, so the test without a server can use this
        // helper too.
        ASSERT_TRUE(startup_test::StepUntilWithIo(game(), [&] { return clock->IsLoaded; }, 400));
    }
    TarvelTimeManager* MakeManager() {
        holder = engine::GameObject::Create("TarvelTimeManager", nullptr, /*active=*/false);
        manager = holder->AddComponent<TarvelTimeManager>();
        return manager;
    }
    void Activate() {
        // The callback is added before activation because the start signal can be raised inside
        // SetActive; the tests read the counter right after it, without a step.
        manager->onTimeManagerStart.AddCallback([this] { ++starts; });
        holder->SetActive(true);
    }

    ServerTimeManager* clock = nullptr;
    engine::GameObject* holder = nullptr;
    TarvelTimeManager* manager = nullptr;
    int starts = 0;
};

TarvelTimerConfiguration Countdown(float time) {
    TarvelTimerConfiguration c;
    c.time = time;
    c.countdown = true;
    return c;
}

TEST_F(TarvelTimeManagerTest, TimersAdvanceByTheServerTimeOfAnOfflineGap) {
    // The previous session saved its login at 1 000 000 and the timer at 100 s left.
    game().store().SetString(TarvelTimeManager::LAST_LOGIN_TIMESTAMP, "1000000");
    game().store().SetFloat("bankTimer", 100.0f);
    game().store().SetFloat("ticketTimer", 1000.0f);
    TimeServer server(TimestampBody(1000150));   // 150 s later on the server
    MakeClock(&server);
    LoadClock();
    ASSERT_TRUE(clock->IsAvailable);
    MakeManager();
    auto bank = std::make_shared<TarvelTimer>(Countdown(3600), "bankTimer", /*onLogin=*/true);
    auto tickets = std::make_shared<TarvelTimer>(Countdown(3600), "ticketTimer", /*onLogin=*/false);
    int bankDone = 0;
    bank->onFinish.AddCallback([&] { ++bankDone; });
    manager->timers = {bank, tickets};
    Activate();

    EXPECT_EQ(starts, 1);
    EXPECT_EQ(bank->currentValue, 0.0f) << "100 s left, 150 s passed: finished, clamped";
    EXPECT_EQ(bankDone, 1);
    EXPECT_EQ(tickets->currentValue, 1000.0f) << "only login timers take the offline time";
    // The gap is in milliseconds: 1 000 150 - 1 000 000 = 150 s. The tolerance allows for the time
    // that passes between the server's answer and the start.
    EXPECT_NEAR(manager->lastLoginDifference.count(), 150000, 100);
    // The new login is written at once, and later timers get the same gap.
    EXPECT_NEAR(*engine::Numbers::ParseDouble(game().store().GetString(TarvelTimeManager::LAST_LOGIN_TIMESTAMP)),
                clock->lastTimeStamp(), 1e-6);
    auto calendar = std::make_shared<TarvelTimer>(Countdown(3600), "calendarTimer");
    // The value is stored after the timer is built but before it is added, because it is read on
    // adding. The timer then takes the gap: 500 - 150 = 350.
    game().store().SetFloat("calendarTimer", 500.0f);
    EXPECT_TRUE(manager->AddExistingTimer(calendar));
    // A second entry for the same timer would tick it twice per frame, so the 30 frames below
    // would take two seconds off it and not one.
    EXPECT_FALSE(manager->AddExistingTimer(calendar));
    EXPECT_NEAR(calendar->currentValue, 350.0f, 0.1f);
    // Thirty frames make up one second of game time.
    Step(30);
    EXPECT_NEAR(calendar->currentValue, 349.0f, 0.1f) << "ticked once per frame by real time";
    EXPECT_NEAR(tickets->currentValue, 999.0f, 0.1f);
}

TEST_F(TarvelTimeManagerTest, ACorruptStoredLoginTimeDoesNotStopTheStart) {
    game().store().SetString(TarvelTimeManager::LAST_LOGIN_TIMESTAMP, "yesterday");
    game().store().SetFloat("bankTimer", 100.0f);
    TimeServer server(TimestampBody(1000150));
    MakeClock(&server);
    LoadClock();
    MakeManager();
    auto bank = std::make_shared<TarvelTimer>(Countdown(3600), "bankTimer", true);
    manager->timers = {bank};
    // The capture has to begin before activation, since that is when the stored login time is read
    // and the warning logged.
    engine::LogCapture log;
    Activate();
    EXPECT_EQ(starts, 1) << "the start signal is raised";
    EXPECT_EQ(bank->currentValue, 100.0f) << "no offline time";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a number"));
    auto stored = engine::Numbers::ParseDouble(game().store().GetString(TarvelTimeManager::LAST_LOGIN_TIMESTAMP));
    ASSERT_TRUE(stored.has_value()) << "a valid login time replaces the corrupt one";
    // Ticking must go on as usual after the bad value, so one second brings the timer from 100 to
    // 99.
    Step(30);
    EXPECT_NEAR(bank->currentValue, 99.0f, 0.1f);
}

TEST_F(TarvelTimeManagerTest, AClockSetBackGivesNoTimeBack) {
    game().store().SetString(TarvelTimeManager::LAST_LOGIN_TIMESTAMP, "1000000");
    game().store().SetFloat("bankTimer", 100.0f);
    // The gap comes to 999 000 - 1 000 000 = -1000 s. Taken as it is, it would lift the countdown
    // from 100 to 1100, so the manager uses zero.
    TimeServer server(TimestampBody(999000));   // the server clock is behind the last login
    MakeClock(&server);
    LoadClock();
    MakeManager();
    auto bank = std::make_shared<TarvelTimer>(Countdown(3600), "bankTimer", true);
    manager->timers = {bank};
    engine::LogCapture log;
    Activate();
    EXPECT_EQ(bank->currentValue, 100.0f) << "a countdown never grows back";
    EXPECT_EQ(manager->lastLoginDifference.count(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "clock is behind"));
    // A timer added later gets the same zero gap and keeps its stored 500.
    auto later = std::make_shared<TarvelTimer>(Countdown(3600), "calendarTimer");
    game().store().SetFloat("calendarTimer", 500.0f);
    EXPECT_TRUE(manager->AddExistingTimer(later));
    EXPECT_EQ(later->currentValue, 500.0f);
}

TEST_F(TarvelTimeManagerTest, WithoutAServerClockItStaysIdleButStillTicksAndSaves) {
    MakeClock(nullptr);
    LoadClock();
    MakeManager();
    auto login = std::make_shared<TarvelTimer>(Countdown(100), "a", true);
    auto plain = std::make_shared<TarvelTimer>(Countdown(100), "b", false);
    Activate();
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(manager->timeRetrieved);
    for (auto& t : {login, plain}) {
        manager->AddExistingTimer(t);
        // Restart comes after adding, so both timers run from their full 100 s whatever value
        // adding gave them.
        t->Restart();
    }
    Step(30);
    EXPECT_EQ(login->currentValue, 100.0f) << "login timers wait for the offline time";
    EXPECT_NEAR(plain->currentValue, 99.0f, 0.1f);
    manager->TrySaveKeyedTimers();
    EXPECT_TRUE(game().store().HasKey("b"));
    // Without a server time there is no login time to write, though the keyed timer is saved all
    // the same.
    EXPECT_FALSE(game().store().HasKey(TarvelTimeManager::LAST_LOGIN_TIMESTAMP));
}

TEST_F(TarvelTimeManagerTest, StopSystemLeavesOnlyTheLoginTimeToSave) {
    TimeServer server(TimestampBody(2000000));
    MakeClock(&server);
    LoadClock();
    MakeManager();
    auto timer = std::make_shared<TarvelTimer>(Countdown(100), "c");
    manager->timers = {timer};
    Activate();
    // The timer is running when the system stops, so an unchanged value afterwards means that the
    // manager no longer ticks it.
    timer->Restart();
    int saves = 0;
    manager->onTimeSave.AddCallback([&] { ++saves; });
    manager->StopSystem();
    Step(30);
    EXPECT_EQ(timer->currentValue, 100.0f);
    manager->TrySaveKeyedTimers();
    // The save signal is still raised after the stop. Only the timer values are left out, while
    // the login time is written.
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(game().store().HasKey("c"));
    EXPECT_TRUE(game().store().HasKey(TarvelTimeManager::LAST_LOGIN_TIMESTAMP));
}

TEST_F(TarvelTimeManagerTest, APauseTicksEveryTimer) {
    double deviceClock = 100;
    // A device clock under the test's control makes the pause exactly 160 - 100 = 60 s long, with
    // no real waiting.
    platform::DeviceInfo::SetClock([&] { return deviceClock; });
    TimeServer server(TimestampBody(2000000));
    MakeClock(&server);
    LoadClock();
    MakeManager();
    // This is a login timer, which shows that the pause reaches such timers too once the start has
    // dealt with the offline time.
    auto timer = std::make_shared<TarvelTimer>(Countdown(1000), "", true);
    manager->timers = {timer};
    Activate();
    timer->Restart();
    Step();
    game().engine().SetSuspended(true);
    deviceClock += 60;
    game().engine().SetSuspended(false);
    Step();
    // The timer loses the pause plus one frame. The tolerance is smaller than a frame, so a frame
    // too many or too few would fail.
    EXPECT_NEAR(timer->currentValue, 1000.0f - 60.0f - test::HeadlessGame::kFrame, 0.01f);
}

} // namespace
