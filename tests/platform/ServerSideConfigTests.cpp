/*
 * Checks the local replacement for a config server: a file of values plus rotations that give each
 * key its turn by week or month. WindowFor computes the start and end of a key's turn from the
 * current time, ServeText writes such windows into the values, and a fetch with no source set
 * serves the shipped file the same way. Times are UTC seconds passed in or fixed through the
 * settings, so no result depends on the day the tests run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Http.h"
#include "engine/MainThreadQueue.h"
#include "platform/LocalTimeSource.h"
#include "platform/RemoteConfig.h"
#include "platform/ServerSideConfig.h"
#include "platform/Settings.h"

namespace {

using platform::ServerSideConfig;
using nlohmann::json;

constexpr double kDay = 86400;
constexpr double kMonday = 1798416000;        // 2026-12-28 00:00 UTC, a Monday
// Equals 1798545600, the number the settings further down use as the local clock.
constexpr double kTuesdayNoon = kMonday + 1.5 * kDay;
constexpr double kDecember = 1796083200;      // 2026-12-01
constexpr double kJanuary = 1798761600;       // 2027-01-01, a Friday
constexpr double kFebruary = 1801440000;

TEST(ServerSideConfigWindows, EachKeyGetsItsNextTurnOfTheWeekOrMonth) {
    struct Case {
        const char* what;
        const char* period;
        // index is the key's place among count keys. fromDay counts from 0 at the start of the
        // period, and 0 days stands for all the days left in it.
        int index, count, fromDay, days;
        double now, start, end;
    };
    // The week of 2026-12-28 is turn 1 of 3 (weeks counted from 1970-01-05, a Monday).
    const Case cases[] = {
        {"the key whose turn it is", "week", 1, 3, 0, 0, kTuesdayNoon, kMonday, kMonday + 7 * kDay - 1},
        {"the next key waits a week", "week", 2, 3, 0, 0, kTuesdayNoon, kMonday + 7 * kDay, kMonday + 14 * kDay - 1},
        {"the key before waits two", "week", 0, 3, 0, 0, kTuesdayNoon, kMonday + 14 * kDay, kMonday + 21 * kDay - 1},
        {"a weekend ahead this week", "week", 0, 1, 4, 3, kTuesdayNoon, kJanuary, kJanuary + 3 * kDay - 1},
        {"the weekend's last second", "week", 0, 1, 4, 3, kJanuary + 3 * kDay - 1, kJanuary, kJanuary + 3 * kDay - 1},
        {"after the weekend, the next", "week", 0, 1, 4, 3, kJanuary + 3 * kDay, kJanuary + 7 * kDay,
         kJanuary + 10 * kDay - 1},
        {"days beyond the week are cut", "week", 0, 1, 5, 9, kTuesdayNoon, kMonday + 5 * kDay, kMonday + 7 * kDay - 1},
        {"the whole month", "month", 0, 1, 0, 0, kTuesdayNoon, kDecember, kJanuary - 1},
        {"the next month's turn", "month", 0, 2, 0, 0, kTuesdayNoon, kJanuary, kFebruary - 1},
        {"a part of the month", "month", 1, 2, 14, 2, kDecember, kDecember + 14 * kDay, kDecember + 16 * kDay - 1},
    };
    // The weekend rows use fromDay 4, a Friday: Monday the 28th plus 4 days is January 1. One
    // second past the window's end, the answer moves on a full week. In the month rows December
    // falls to index 1 of 2, so index 0 waits for January.
    for (const Case& c : cases) {
        auto w = ServerSideConfig::WindowFor(c.period, c.index, c.count, c.fromDay, c.days, c.now);
        ASSERT_TRUE(w) << c.what;
        EXPECT_EQ(w->start, c.start) << c.what;
        EXPECT_EQ(w->end, c.end) << c.what;
    }
    // No window is given for an unknown period, for day 7 of a week whose days run from 0 to 6, or
    // for index 3 among 3 keys.
    EXPECT_FALSE(ServerSideConfig::WindowFor("day", 0, 1, 0, 0, kTuesdayNoon));
    EXPECT_FALSE(ServerSideConfig::WindowFor("week", 0, 1, 7, 0, kTuesdayNoon));
    EXPECT_FALSE(ServerSideConfig::WindowFor("week", 3, 3, 0, 0, kTuesdayNoon));
}

TEST(ServerSideConfigServe, RotationsDateAndSwitchTheirKeysAndABadOneIsLeftOut) {
    // The first three rotations are valid, each setting a different kind of field. The fourth
    // names a value that is not an object and so has no field to set. The last two have an unknown
    // period and a day of the wrong type; both name EventA, so applying either could disturb the
    // window the first one gave it.
    const std::string file = R"({
      "values": {"EventA": {"name": "a", "start": 0, "end": 0}, "EventB": {"name": "b", "start": 0, "end": 0},
                 "PackA": {"enable": false}, "PackB": {"enable": true}, "promo": {"id": "none"}, "plain": 7},
      "rotations": [
        {"period": "week", "keys": ["EventA", "EventB"], "startField": "start", "endField": "end"},
        {"period": "week", "keys": ["PackA", "PackB"], "enableField": "enable"},
        {"period": "week", "keys": ["promo"], "fromDay": 4, "days": 3, "idField": "id", "idPrefix": "weekend_"},
        {"period": "week", "keys": ["plain"], "enableField": "enable"},
        {"period": "fortnight", "keys": ["EventA"], "startField": "start"},
        {"period": "week", "keys": ["EventA"], "fromDay": "soon", "startField": "start"}
      ]})";
    std::string error;
    auto served = ServerSideConfig::ServeText(file, kTuesdayNoon, error);
    ASSERT_TRUE(served) << error;
    const json values = json::parse(*served);
    // Week turn 2974 is even: EventA and PackA have it.
    EXPECT_EQ(values["EventA"]["start"], kMonday);
    EXPECT_EQ(values["EventA"]["end"], kMonday + 7 * kDay - 1);
    EXPECT_EQ(values["EventB"]["start"], kMonday + 7 * kDay);
    EXPECT_EQ(values["EventA"]["name"], "a");
    EXPECT_EQ(values["PackA"]["enable"], true);
    EXPECT_EQ(values["PackB"]["enable"], false);
    // The id carries the day number of the window's start, here weekend_20819, so each weekend
    // gets an id of its own and a game can tell a new promotion from one it has seen.
    EXPECT_EQ(values["promo"]["id"], "weekend_" + std::to_string(static_cast<long long>(kJanuary / kDay)));
    EXPECT_EQ(values["plain"], 7);

    // A file is refused as a whole when its root or its values are not an object, when it is cut
    // off, or when a key appears twice, where choosing one of the two values would hide the
    // mistake.
    for (const char* refused : {"[1]", R"({"values": 3})", R"({"values": {"a": 1, "a": 2}})", "{\"values\": {"})
        EXPECT_FALSE(ServerSideConfig::ServeText(refused, kTuesdayNoon, error)) << refused;
}

// With no source set, a fetch is answered by the shipped file at the local clock.
TEST(ServerSideConfigServe, TheShippedFileIsTheDefaultSourceAndItsEventsAreCurrent) {
    // There is no fixture here, so the test clears the static state itself, on entry and again at
    // its end.
    platform::RemoteConfig::Reset();
    platform::Settings::LoadFromText(R"({"serverTime": {"localEpoch": 1798545600}})");
    EXPECT_EQ(platform::LocalTimeSource::Now(), kTuesdayNoon);
    auto fetch = platform::RemoteConfig::FetchAsync(0);
    fetch->Wait();
    ASSERT_TRUE(fetch->IsCompletedSuccessfully()) << fetch->Error();
    platform::RemoteConfig::ActivateAsync()->Wait();
    auto values = platform::RemoteConfig::AllValues();
    int live = 0;
    for (int i = 1; i <= 3; ++i) {
        const json event = json::parse(values.at("ColliseumEvent_" + std::to_string(i)).StringValue());
        // Both ends count as inside, as in the windows above. Exactly one of the three events may
        // be live, or the rotation has a gap or an overlap.
        if (event["eventStartDate"] <= kTuesdayNoon && kTuesdayNoon <= event["eventEndDate"]) ++live;
    }
    EXPECT_EQ(live, 1);
    const json promotion = json::parse(values.at("gemsPromotion").StringValue());
    // The date lies ahead of the Tuesday clock: between two promotions the file already announces
    // the next one.
    EXPECT_EQ(promotion["initialDate"], kJanuary);
    EXPECT_TRUE(json::parse(values.at("offer_pack_1").StringValue())["enable"]);
    EXPECT_TRUE(values.count("dailyMissions") && values.count("calendar"));
    platform::RemoteConfig::Reset();
    platform::Settings::Reset();
}

TEST(LocalTimeSourceTest, AnswersTheTimeRequestAsTheServerDoesOrFailsWhenOffline) {
    // A fixed clock makes the answer a constant, so the whole body can be compared as text.
    platform::Settings::LoadFromText(R"({"serverTime": {"localEpoch": 1700000000}})");
    auto request = platform::LocalTimeSource::Request("https://localhost/GetDravikTimestamp");
    EXPECT_FALSE(request->IsDone());   // the answer comes through the main-thread queue
    engine::MainThreadQueue::Drain();
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Result().ok);
    EXPECT_EQ(request->Result().body, R"({"status":"ok","timestamp":1700000000})");

    // Offline the request still finishes, with ok false, so a caller waiting on IsDone is not left
    // hanging.
    platform::Settings::LoadFromText(R"({"serverTime": {"offline": true}})");
    request = platform::LocalTimeSource::Request("https://localhost/GetDravikTimestamp");
    engine::MainThreadQueue::Drain();
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Result().ok);
    platform::Settings::Reset();
}

} // namespace
