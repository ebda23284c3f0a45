/*
 * Exercises saved games, score and achievement reports, and the overlay screens that list them.
 * Requests answer through a callback on the main-thread queue, so each one is followed by a game
 * step before its result is read. Slots and reports are files in the game's data folder, while
 * sign-in and scripted failures are static state. Calling Reset in the middle of a test therefore
 * stands for a new session that has only the files to go on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "platform/GameServices.h"
#include "platform/GameServicesOverlay.h"
#include "platform/Settings.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

namespace {

using platform::GameServices;
using platform::SavedGameRequestStatus;

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        GameServices::Reset();
        platform::Settings::Reset();
        // Signed in is the starting point for each test; the ones about refusals sign out
        // themselves.
        GameServices::SetAuthenticated(true);
    }
    void TearDown() override {
        GameServices::Reset();
        platform::Settings::Reset();
    }
    test::HeadlessGame game;
};

TEST_F(GameServicesTest, ACommittedSlotLivesInTheCloudFolderAndSurvivesARestart) {
    platform::SavedGameMetadata opened;
    GameServices::OpenWithAutomaticConflictResolution("game_nv", platform::DataSource::ReadNetworkOnly,
                                                      platform::ConflictResolutionStrategy::UseMostRecentlySaved,
                                                      [&](SavedGameRequestStatus s, const platform::SavedGameMetadata& m) {
                                                          EXPECT_EQ(s, SavedGameRequestStatus::Success);
                                                          // The metadata is copied out because the later
                                                          // commit has to be given the slot as it was opened.
                                                          opened = m;
                                                      });
    EXPECT_FALSE(opened.isOpen);   // results come through the main-thread queue
    game.Step();
    ASSERT_TRUE(opened.isOpen);
    EXPECT_EQ(opened.totalTimePlayedSeconds, 0);   // a new slot

    const std::string text = "{\"playerWave\":\"3\"}";
    platform::SavedGameMetadataUpdate update{std::string("Saved game at 1/2/2024"), 42.5};
    // The commit carries the content as raw bytes and the description and play time apart from it;
    // both parts are checked after the restart below.
    GameServices::CommitUpdate(opened, update, std::vector<uint8_t>(text.begin(), text.end()), {});
    game.Step();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(game.dataDir()) / "cloud" / "game_nv.bin"));

    GameServices::Reset();   // a new run: only the files remain
    EXPECT_EQ(GameServices::SlotBytes("game_nv"), text);
    auto meta = GameServices::SlotMetadata("game_nv");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->totalTimePlayedSeconds, 42.5);
    EXPECT_EQ(meta->description, "Saved game at 1/2/2024");
}

TEST_F(GameServicesTest, SlotNamesCannotLeaveTheCloudFolder) {
    // These names are a path upwards, a path into a subfolder, the parent folder itself and both
    // kinds of slash. If one were joined to the cloud folder unchecked, a slot could overwrite
    // another file of the game, such as its preferences database.
    for (const char* name : {"../prefs.sqlite3", "a/b", "..", "", "x\\y"}) {
        // Starts as Success so that a callback that never runs fails the check below.
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        GameServices::OpenWithAutomaticConflictResolution(name, platform::DataSource::ReadNetworkOnly,
                                                          platform::ConflictResolutionStrategy::UseLongestPlaytime,
                                                          [&](SavedGameRequestStatus s, const platform::SavedGameMetadata&) {
                                                              status = s;
                                                          });
        game.Step();
        EXPECT_EQ(status, SavedGameRequestStatus::BadInputError) << name;
        // PutSlot stores without opening first, so the name has to be refused on this path too.
        GameServices::PutSlot(name, "x", 1);
        EXPECT_FALSE(GameServices::HasSlot(name)) << name;
    }
}

TEST_F(GameServicesTest, SignedOutOrScriptedFailuresReportTheirStatus) {
    GameServices::SetAuthenticated(false);
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    // The three calls expect three different statuses, and each differs from the value left before
    // it, so an unanswered open cannot pass on an old result.
    auto open = [&] {
        GameServices::OpenWithAutomaticConflictResolution("s", platform::DataSource::ReadNetworkOnly,
                                                          platform::ConflictResolutionStrategy::UseLongestPlaytime,
                                                          [&](SavedGameRequestStatus s, const platform::SavedGameMetadata&) {
                                                              status = s;
                                                          });
        game.Step();
    };
    open();
    EXPECT_EQ(status, SavedGameRequestStatus::AuthenticationError);
    GameServices::SetAuthenticated(true);
    // The scripted status is used up by one open; the next one succeeds with nothing reset in
    // between.
    GameServices::FailNextOpen(SavedGameRequestStatus::TimeoutError);
    open();
    EXPECT_EQ(status, SavedGameRequestStatus::TimeoutError);
    open();
    EXPECT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_STREQ(platform::SavedGameRequestStatusName(SavedGameRequestStatus::TimeoutError), "TimeoutError");
}

TEST_F(GameServicesTest, AcceptedScoresAndAchievementsAreRecordedInTheDataFolder) {
    GameServices::ReportScore(12, "board", {});
    GameServices::ReportProgress("ach_1", 100.0, {});
    GameServices::SetAuthenticated(false);
    GameServices::ReportScore(99, "board", {});   // refused: not written
    game.Step();
    // The lines appear in the order of the calls, and whole numbers are written as floating point,
    // so 12 becomes 12.0. The refused 99 leaves no line at all.
    std::ifstream in(std::filesystem::path(game.dataDir()) / GameServices::kReportsFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"type":"score","id":"board","value":12.0})",
                                               R"({"type":"achievement","id":"ach_1","value":100.0})"}));
}

} // namespace

namespace {

// A game hook that acts on a back key nobody took before it.
struct BackKeyWatcher : engine::Component {
    int seen = 0;
    // Only reads the used mark and never sets it. For the count to stay at 0, the overlay must
    // have claimed the key by the time this runs in the same frame.
    void Update() override {
        if (engine::Input::GetBackKeyDown() && !engine::Input::BackKeyUsed()) ++seen;
    }
};

// The service's own screens: what it recorded (in any session), over the game,
// closed by its button or by the back key, which the game then does not see.
TEST_F(GameServicesTest, TheOverlayListsTheRecordedScoresAndClosesByItsButtonOrTheBackKey) {
    using platform::GameServicesOverlay;
    test::UiDriver ui(game);
    auto* watcher = engine::GameObject::Create("Window")->AddComponent<BackKeyWatcher>();
    GameServices::ShowLeaderboardUI("Highest wave");
    // The overlay is checked after one step, and the same step is given to it after a tap or a
    // back key before it is expected to be gone.
    game.Step();
    ASSERT_TRUE(GameServicesOverlay::IsShowing());
    EXPECT_EQ(ui.Text("Empty"), "No score recorded yet.");
    ASSERT_TRUE(ui.Tap(GameServicesOverlay::kCloseButtonName));
    game.Step();
    EXPECT_FALSE(GameServicesOverlay::IsShowing());
    EXPECT_EQ(game.Find(GameServicesOverlay::kRootName), nullptr);

    // Reported out of order on purpose: the rows come out as 1200, 13, 7. The 99999 would lead the
    // list if the boards were mixed, and a fourth row would show.
    for (int score : {7, 1200, 13}) GameServices::ReportScore(score, "Highest wave", {});
    GameServices::ReportScore(99999, "another board", {});
    // Two reports for one achievement must end up as one row, at 100% and not 40%.
    GameServices::ReportProgress("first_colony", 40, {});
    GameServices::ReportProgress("first_colony", 100, {});
    GameServices::Reset();   // a later session: the record in the data folder stays
    GameServices::ShowLeaderboardUI("Highest wave");
    game.Step();
    EXPECT_EQ(ui.Text("RowName_0"), "#1  You");
    EXPECT_EQ(ui.Text("RowValue_0"), "1,200");
    EXPECT_EQ(ui.Text("RowValue_2"), "7");
    EXPECT_EQ(game.Find("RowValue_3"), nullptr);
    ui.PressBack();
    game.Step();
    EXPECT_FALSE(GameServicesOverlay::IsShowing());
    // The key that closed the overlay must not reach the game as well, or one press would both
    // close the screen and act on what lies behind it.
    EXPECT_EQ(watcher->seen, 0);
    ui.PressBack();   // with the overlay gone the game has it again
    game.Step();
    EXPECT_EQ(watcher->seen, 1);

    GameServices::ShowAchievementsUI();
    game.Step();
    EXPECT_EQ(ui.Text("RowName_0"), "first_colony");
    EXPECT_EQ(ui.Text("RowValue_0"), "100%");
    EXPECT_EQ(game.Find("RowName_1"), nullptr);
}

} // namespace
