/*
 * Checks how arena events are loaded from remote configuration, played wave by wave and rewarded,
 * and how the ticket timer refills between sessions. A test builds its configuration first and
 * hands it to the manager, which keeps the valid events in order and connects the timer. Starting
 * a wave puts an event in play, and each recorded victory raises its saved win count until the
 * last one grants the skin. Tickets, wins and the timer's remaining time live in the shared store,
 * so destroying the manager and making another stands for a restart.
 */
#include "liveops/ColliseumEventsManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/DataFiles.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "framework/TarvelTimeManager.h"
#include "platform/RemoteConfig.h"
#include "progression/HeroesSkinsManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigRemoteData.h"
#include "tests/liveops/ArenaFixture.h"

namespace {

using test::ArenaTest;

TEST_F(ArenaTest, ABadEntryIsSkippedAndTheOthersAndTheTimerStillLoad) {
    // 2 is empty, 3 is no JSON, 4 awards a skin that does not exist.
    auto config = Config(R"({"ColliseumEvents_Amount": 5,
        "ColliseumEvent_1": )" + EventJson("E1", "Vesta_Awaken", 10, 15) + R"(,
        "ColliseumEvent_2": "",
        "ColliseumEvent_3": "{not json",
        "ColliseumEvent_4": )" + EventJson("E4", "Nobody_Gold", 1, 2) + R"(,
        "ColliseumEvent_5": )" + EventJson("E5", "Arcani_Origin", 1, 4) + "}");
    ColliseumEventsManager* arena = MakeManager(config.get());
    // Five entries are announced and three of them fail, each in its own way. The loader goes on
    // after each failure, so the fifth still arrives and moves up to second place.
    ASSERT_EQ(arena->GetColliseumEvents().size(), 2u);
    EXPECT_EQ(arena->GetColliseumEvents()[0].eventID, "E1");
    EXPECT_EQ(arena->GetColliseumEvents()[1].eventID, "E5");
    // This stays at the announced number, not the number loaded, so the list's own size is the one
    // to use for walking the events.
    EXPECT_EQ(arena->eventsAmount, 5);
    // The timer is connected: a finished run refills the tickets.
    EXPECT_EQ(arena->TicketsTimer->onFinish.CallbackCount(), 1);
    game->Step(2);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 3);
}

TEST_F(ArenaTest, NoEventsStillConnectsTheTimer) {
    // A negative amount has to behave like zero. In both cases the manager still connects its
    // timer, since tickets are refilled whether or not an event is on.
    for (const char* amount : {"0", "-2"}) {
        auto config = Config(std::string(R"({"ColliseumEvents_Amount": )") + amount + "}");
        ColliseumEventsManager* arena = MakeManager(config.get());
        EXPECT_TRUE(arena->GetColliseumEvents().empty());
        EXPECT_EQ(arena->TicketsTimer->onFinish.CallbackCount(), 1) << amount;
        // Each round needs a manager of its own, so the old one goes before the next configuration
        // is tried.
        DestroyManager();
    }
}

TEST_F(ArenaTest, AvailabilityBoundsAreInclusive) {
    EventDefinition e;
    e.eventAvailable = true;
    e.eventStartDate = 100;
    e.eventEndDate = 200;
    struct Case {
        uint64_t now;
        bool available;
    } cases[] = {{0, false}, {99, false}, {100, true}, {200, true}, {201, false}};
    for (const auto& c : cases) EXPECT_EQ(ColliseumEventsManager::IsEventAvailableAt(e, c.now), c.available) << c.now;
    // An end date of 0 means no end, so a time far beyond the start passes. The availability flag
    // is stronger than the dates: once it is off, even 150, inside the earlier range, is refused.
    e.eventEndDate = 0;  // permanent
    EXPECT_TRUE(ColliseumEventsManager::IsEventAvailableAt(e, 1'000'000'000));
    e.eventAvailable = false;
    EXPECT_FALSE(ColliseumEventsManager::IsEventAvailableAt(e, 150));
    // Before the server clock answers, only events that start at 0 pass.
    EventDefinition always;
    always.eventAvailable = true;
    EXPECT_TRUE(ColliseumEventsManager::IsEventAvailable(always));
    EXPECT_FALSE(ColliseumEventsManager::IsEventAvailable(e));
}

TEST_F(ArenaTest, LookupsReturnTheFirstMatchInLoadOrder) {
    // Both events award the same skin, so a search by skin has two matches and must give the one
    // loaded first. The comparison is exact, and a name in lower case finds nothing.
    auto config = Config(R"({"ColliseumEvents_Amount": 2,
        "ColliseumEvent_1": )" + EventJson("First", "Vesta_Awaken", 1, 2) + R"(,
        "ColliseumEvent_2": )" + EventJson("Second", "Vesta_Awaken", 1, 2) + "}");
    ColliseumEventsManager* arena = MakeManager(config.get());
    ASSERT_NE(arena->GetColliseumEventBySkinAwarded("Vesta_Awaken"), nullptr);
    EXPECT_EQ(arena->GetColliseumEventBySkinAwarded("Vesta_Awaken")->eventID, "First");
    EXPECT_EQ(arena->GetColliseumEventByName("Second name")->eventID, "Second");
    EXPECT_EQ(arena->GetColliseumEventBySkinAwarded("vesta_awaken"), nullptr);
    EXPECT_EQ(arena->GetColliseumEventByName("Third name"), nullptr);
}

TEST_F(ArenaTest, RenewalFillsToTheMaximumAndReopensTheAdAllowance) {
    ConfigPrefsController::ColliseumEventsMaxTickets = 3;
    ColliseumEventsManager* arena = MakeManager(nullptr);
    game->Step(2);  // the first run of a new install ends at once
    // Set after the first two steps, because the run that ends at once on a new install would fill
    // the tickets up again.
    PlayerSaveController::ColliseumTickets(1);
    store().SetInt(ColliseumEventsManager::VIEWED_ADS_AMOUNT_KEY, 2);
    int ended = 0;
    // The delegate is kept in a variable so that the same one can be taken off again at the end.
    auto onEnded = engine::Delegate<void()>([&ended] { ++ended; });
    ColliseumEventsManager::ColliseumTimerEnded.AddCallback(onEnded);
    // Stops ten seconds short of the renewal, where nothing may have changed. The next eleven
    // seconds pass the end by one, so one renewal takes place and not two.
    game->StepSeconds(kRenewalSeconds - 10);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 1);
    game->StepSeconds(11);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 3);
    EXPECT_EQ(store().GetInt(ColliseumEventsManager::VIEWED_ADS_AMOUNT_KEY), 0);
    EXPECT_EQ(ended, 1);
    // Restarted for the next period.
    EXPECT_TRUE(arena->TicketsTimer->running);
    EXPECT_GT(arena->TicketsTimer->currentValue, kRenewalSeconds - 1);
    // The event is static and outlives the test, while the callback writes to a local counter, so
    // it must not stay connected.
    ColliseumEventsManager::ColliseumTimerEnded.RemoveCallback(onEnded, true);
}

TEST_F(ArenaTest, TheRenewalTimerCarriesOnAcrossARestart) {
    MakeManager(nullptr);
    game->Step(2);
    // With no tickets left, a refill made by mistake at the next start would be seen at once.
    PlayerSaveController::ColliseumTickets(0);
    game->StepSeconds(40);
    PlayerSaveController::CheckpointSave();  // saves the keyed timers
    const float left = store().GetFloat(ColliseumEventsManager::kTimerKey);
    EXPECT_NEAR(left, kRenewalSeconds - 40, 0.5);
    DestroyManager();

    // The next start picks up the stored time; it does not refill at once.
    ColliseumEventsManager* arena = MakeManager(nullptr);
    game->Step(2);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 0);
    // The new manager's timer goes on from the stored value, about forty seconds into the period,
    // instead of beginning a full one.
    EXPECT_NEAR(arena->TicketsTimer->currentValue, left, 0.5);
    game->StepSeconds(left + 1);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 3);
}

TEST_F(ArenaTest, WinsAreCappedAndTheLastWinGrantsTheSkinOnce) {
    // The last two numbers are the first wave and the one after the last: 10 and 12 give waves 10
    // and 11, so two wins. The second event runs from 5 to 5, has no waves, and so counts as
    // completed from the start.
    auto config = Config(R"({"ColliseumEvents_Amount": 2,
        "ColliseumEvent_1": )" + EventJson("Two", "Vesta_Awaken", 10, 12) + R"(,
        "ColliseumEvent_2": )" + EventJson("None", "Arcani_Origin", 5, 5) + "}");
    ColliseumEventsManager* arena = MakeManager(config.get());
    const EventDefinition two = arena->GetColliseumEvents()[0];
    const EventDefinition none = arena->GetColliseumEvents()[1];
    EXPECT_TRUE(PlayerSaveController::IsEventCompleted(none));
    EXPECT_FALSE(ColliseumEventsManager::CheckPlayableWave(none));

    // No event in play: nothing is recorded.
    EXPECT_FALSE(arena->RecordVictory().recorded);
    EXPECT_FALSE(arena->WaveToPlay().has_value());

    arena->StartEventWave(two);
    EXPECT_EQ(arena->WaveToPlay(), 10);
    EXPECT_EQ(ColliseumEventsManager::WaveConfigPath(*arena->WaveToPlay()), "Challenge/WaveConfig/ChallengeWaveConfig_10");
    auto first = arena->RecordVictory();
    EXPECT_TRUE(first.recorded);
    EXPECT_FALSE(first.completed);
    EXPECT_FALSE(skins()->IsSkinUnlocked("Vesta_Awaken"));

    arena->StartEventWave(two);
    // The wave to play is the first wave plus the wins so far, 10 + 1. The second win is the last
    // one, and it alone brings the skin.
    EXPECT_EQ(arena->WaveToPlay(), 11);
    auto last = arena->RecordVictory();
    EXPECT_TRUE(last.completed);
    EXPECT_EQ(last.skinGranted, "Vesta_Awaken");
    EXPECT_TRUE(skins()->IsSkinUnlocked("Vesta_Awaken"));

    // A retry of the completed event changes nothing and grants nothing again.
    auto again = arena->RecordVictory();
    EXPECT_TRUE(again.completed);
    EXPECT_TRUE(again.skinGranted.empty());
    // The count stays at the event's two waves however many victories are reported, so there is no
    // wave 12 to offer.
    EXPECT_EQ(PlayerSaveController::GetPlayerProgressForEvent("Two"), 2);
    arena->StartEventWave(two);
    EXPECT_FALSE(arena->WaveToPlay().has_value());

    arena->DeleteColliseumEventsProgress();
    EXPECT_FALSE(store().HasKey("Two_winsAmount"));
}

// Every write of the wins that completes an event finds the skin already on disk: a
// crash between two writes never leaves the event completed with its skin not given.
TEST_F(ArenaTest, TheWinThatCompletesAnEventIsWrittenOnlyAfterItsSkin) {
    // Waves 3 to 4 hold a single wave, so the first win already completes the event.
    auto config = Config(R"({"ColliseumEvents_Amount": 1, "ColliseumEvent_1": )" + EventJson("One", "Vesta_Awaken", 3, 4) + "}");
    ColliseumEventsManager* arena = MakeManager(config.get());
    // Saved first so that the file and its table exist before a second connection adds triggers to
    // them.
    ASSERT_TRUE(store().Save());
    // The file records, beside the game, what each write of the wins found on disk.
    const std::string file = game->dataDir() + "/prefs.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Runs inside the database at each write of the wins and notes the new count together with
    // whether the skin's row is there at that moment. Within one transaction it sees the rows
    // already written, so the skin has to come first there too.
    const std::string seen =
        "BEGIN INSERT INTO winsWritten VALUES (NEW.value, (SELECT count(*) FROM prefs "
        "WHERE key = 'Vesta_Awaken_unlocked' AND value = 1)); END;";
    // The first win may reach the table as a new row or as a change to an old one, so both kinds
    // of write are watched.
    const std::string sql = "CREATE TABLE winsWritten(wins, skin);"
                            "CREATE TRIGGER winsInserted AFTER INSERT ON prefs WHEN NEW.key = 'One_winsAmount' " + seen +
                            "CREATE TRIGGER winsUpdated AFTER UPDATE ON prefs WHEN NEW.key = 'One_winsAmount' " + seen;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the game writes, so this connection cannot hold a lock on the file; the
    // triggers stay in the database.
    sqlite3_close(db);

    arena->StartEventWave(arena->GetColliseumEvents()[0]);
    const auto win = arena->RecordVictory();
    EXPECT_TRUE(win.completed);
    EXPECT_EQ(win.skinGranted, "Vesta_Awaken");

    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT wins, skin FROM winsWritten", -1, &rows, nullptr), SQLITE_OK);
    int writes = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        ++writes;
        EXPECT_EQ(sqlite3_column_int(rows, 0), 1);
        EXPECT_EQ(sqlite3_column_int(rows, 1), 1) << "the event's completion written before its skin";
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    // Without a recorded row the loop above would check nothing and the test would pass empty.
    EXPECT_GE(writes, 1);
}

TEST_F(ArenaTest, TheWaveResultHandlerRemovesItself) {
    auto config = Config(R"({"ColliseumEvents_Amount": 1,
        "ColliseumEvent_1": )" + EventJson("E", "Vesta_Awaken", 1, 3) + "}");
    ColliseumEventsManager* arena = MakeManager(config.get());
    const int before = ColliseumEventsManager::OnEventWaveFinished.CallbackCount();
    arena->StartEventWave(arena->GetColliseumEvents()[0]);
    // Starting the same wave twice must leave one handler, or a single result would be handled
    // twice.
    arena->StartEventWave(arena->GetColliseumEvents()[0]);
    EXPECT_EQ(ColliseumEventsManager::OnEventWaveFinished.CallbackCount(), before + 1);
    ColliseumEventsManager::OnEventWaveFinished.Dispatch(true);
    EXPECT_EQ(ColliseumEventsManager::OnEventWaveFinished.CallbackCount(), before);
    // The handler goes after one result but the event stays in play, so it can still be asked for
    // once the wave is over.
    ASSERT_NE(arena->CurrentEventInPlay(), nullptr);
    EXPECT_EQ(arena->CurrentEventInPlay()->eventID, "E");
}

// The name becomes part of a resource path, so separators, parent folders, drive names and control
// characters are refused. A refused or empty name gives an empty path instead of one outside the
// folder.
TEST_F(ArenaTest, RemotePictureNamesMustBePlainNames) {
    EXPECT_EQ(ColliseumEventsManager::PortraitPath("Vesta_Card"), "Sprites/Colliseum/Vesta_Card");
    for (const char* bad : {"", "../Canvas/Secret", "a/b", "C:\\x", "x\n"})
        EXPECT_EQ(ColliseumEventsManager::PortraitPath(bad), "") << bad;
}

} // namespace
