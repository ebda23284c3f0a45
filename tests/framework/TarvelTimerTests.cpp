/*
 * These tests exercise a timer on its own, with no manager to tick it. Init takes the value from
 * the store or falls back to the finished state, Restart sets a full run going, and Tick moves the
 * value and decides between finishing and looping. SaveTimerValue writes the value back under the
 * timer's key. The last test covers the helpers that turn durations into text.
 */
#include "framework/TarvelTimer.h"

#include <gtest/gtest.h>

#include "tests/support/StartupTestSupport.h"

namespace {

// The defaults describe a plain timer: it runs once, stops when it finishes and stays within its
// range.
TarvelTimerConfiguration Config(float time, bool countdown, bool loop = false, bool stopOnFinish = true,
                                bool clamped = true) {
    TarvelTimerConfiguration c;
    c.time = time;
    c.countdown = countdown;
    c.loop = loop;
    c.stopOnFinish = stopOnFinish;
    c.clamped = clamped;
    return c;
}

class TarvelTimerTest : public startup_test::StartupTest {};

TEST_F(TarvelTimerTest, ANeverSavedTimerStartsFinishedAndRestartRunsIt) {
    TarvelTimer countdown(Config(60, true), "calendarTimer");
    countdown.Init();
    // With nothing stored, Init puts the timer at its end value, which is 0 for a countdown and
    // the full length, 10 below, for a count-up.
    EXPECT_EQ(countdown.currentValue, 0.0f);
    EXPECT_TRUE(countdown.finished());
    EXPECT_FALSE(countdown.running);
    countdown.Restart();
    EXPECT_EQ(countdown.currentValue, 60.0f);
    EXPECT_TRUE(countdown.running);

    TarvelTimer countUp(Config(10, false));
    countUp.Init();
    EXPECT_EQ(countUp.currentValue, 10.0f);
    EXPECT_FALSE(countUp.running);
}

TEST_F(TarvelTimerTest, TicksClampFinishAndLoop) {
    // In the first row 60 - 30 - 40 gives -10, which is clamped to 0; the timer stops there and
    // ignores the last tick. The second row keeps running, so that last tick finishes it again. In
    // the third, 8 + 25 = 33 passes the length of 10 several times but raises one loop and
    // restarts at 0. The last row gives 50 + 20 = 70, clamped to 60.
    struct Case {
        const char* name;
        TarvelTimerConfiguration config;
        float start;
        std::vector<float> ticks;
        float value;
        int finishes;
        int loops;
        bool running;
    } cases[] = {
        {"countdown stops at 0", Config(60, true), 60, {30, 40, 10}, 0, 1, 0, false},
        {"without stopOnFinish it finishes at every tick", Config(60, true, false, false), 60, {30, 40, 10}, 0, 2, 0, true},
        {"one loop per tick however large", Config(10, false, true), 8, {25}, 0, 0, 1, true},
        {"countdown loop restarts at its length", Config(10, true, true), 3, {5}, 10, 0, 1, true},
        {"unclamped count-up keeps the excess", Config(10, false, false, true, false), 8, {5}, 13, 1, 0, false},
        {"a negative tick moves back within the clamp", Config(60, true), 50, {-20}, 60, 0, 0, true},
    };
    for (auto& c : cases) {
        TarvelTimer timer(c.config);
        // Value and running state are set directly, without Init or Restart, so each row starts
        // exactly where the table says.
        timer.currentValue = c.start;
        timer.running = true;
        int finishes = 0, loops = 0;
        timer.onFinish.AddCallback([&] { ++finishes; });
        timer.onLoop.AddCallback([&] { ++loops; });
        for (float t : c.ticks) timer.Tick(t);
        EXPECT_EQ(timer.currentValue, c.value) << c.name;
        EXPECT_EQ(finishes, c.finishes) << c.name;
        EXPECT_EQ(loops, c.loops) << c.name;
        EXPECT_EQ(timer.running, c.running) << c.name;
    }
}

TEST_F(TarvelTimerTest, StoredValuesLoadSaveAndBadOnesAreIgnored) {
    game().store().SetFloat("missionsReset", 42.5f);
    TarvelTimer timer(Config(100, true), "missionsReset");
    timer.Init();
    EXPECT_EQ(timer.currentValue, 42.5f);
    // A stored value makes Init resume the run, unlike the timer that was never saved.
    EXPECT_TRUE(timer.running);
    timer.Tick(2.5f);
    timer.SaveTimerValue();
    EXPECT_EQ(game().store().GetFloat("missionsReset"), 40.0f);

    game().store().SetString("broken", "soon");
    TarvelTimer broken(Config(100, true), "broken");
    broken.Init();
    EXPECT_EQ(broken.currentValue, 0.0f) << "a value that is not a number counts as none";

    // Changing the key loads the value stored under the new one. Nothing is stored there, so the
    // timer drops from 40 to the finished 0.
    timer.prefsKey("other");
    EXPECT_EQ(timer.currentValue, 0.0f);
    TarvelTimer unkeyed(Config(5, false));
    unkeyed.SaveTimerValue();
    EXPECT_FALSE(game().store().HasKey(""));
}

TEST(TarvelTimeUtils, ClockTexts) {
    EXPECT_EQ(TarvelTimeUtils::GetFormattedSecondsAsClock(3725), "01:02:05");
    // Hours run on past 24 and do not wrap into days: 27 * 3600 + 46 * 60 + 40 = 100000.
    EXPECT_EQ(TarvelTimeUtils::GetFormattedSecondsAsClock(100000), "27:46:40");
    EXPECT_EQ(TarvelTimeUtils::GetFormattedSecondsAsClock(0), "00:00:00");
    EXPECT_EQ(TarvelTimeUtils::GetFormattedSecondsAsClock(360000), "100:00:00");
    // The milliseconds are rounded to 62 s; cutting them off would give 00:01:01.
    EXPECT_EQ(TarvelTimeUtils::GetFormattedMilisecondsAsClock(61999.6f), "00:01:02");
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit.
    EXPECT_EQ(TarvelTimeUtils::GetFormattedSecondsAsDays(90061), "01D:01:01:01");
    // The input is in milliseconds; placeholder 2 gives the seconds and 1 the remaining
    // milliseconds.
    EXPECT_EQ(TarvelTimeUtils::GetFormattedTimespanCustom(5000, "{2}s {1:D3}"), "5s 000");
}

} // namespace
