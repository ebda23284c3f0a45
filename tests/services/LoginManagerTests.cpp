/*
 * Checks sign-in, cloud saving and loading, progress reset, achievements and the leaderboard
 * against a scripted game services layer. Start creates the manager and runs its sign-in and first
 * cloud load, and Settle then lets queued results arrive before a case looks at the cloud status.
 * Local progress lives both in PlayerSaveController's static fields and in the game's store, so
 * cases that simulate another device must clear both. Saves go to the current slot, while loads
 * may fall back to the legacy one.
 */
#include <gtest/gtest.h>

#include "content/GameHooks.h"
#include "engine/Engine.h"
#include "engine/Numbers.h"
#include "services/AchievementsController.h"
#include "state/CloudSave.h"
#include "state/LegacyCloudSave.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using platform::GameServices;

// Shared setup and helpers. A case may call Start repeatedly, but it destroys the previous manager
// and steps a frame first, because login keeps only the newest one.
class LoginManagerTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        std::string ids;
        // The comma goes before each id except the first, giving a list from ach_0 to ach_18.
        // Index 19 and above therefore have no id.
        for (int i = 0; i < 19; ++i) ids += (i ? ",\"ach_" : "\"ach_") + std::to_string(i) + "\"";
        UseSettings(R"({"app":{"identifier":"com.test.game"},"gameServices":{"leaderboardIds":["board_0"],"achievementIds":[)" +
                    ids + "]}}");
        // The scenes are empty because only the current scene's name matters: a cloud load is
        // accepted in SplashScene and refused in MainScene.
        engine::SceneManager::Register("SplashScene", [] {});
        engine::SceneManager::Register("MainScene", [] {});
        game->LoadScene("SplashScene");
    }

    LoginManager* Start() {
        login = MakeManager<LoginManager>("LoginManager");
        // The hooks are installed before loading starts, so they are in place when the first cloud
        // result comes in.
        content::InstallLoginHooks();
        login->StartLoading(true);
        EXPECT_TRUE(game->StepUntil([&] { return login->IsLoaded; }, 30));
        return login;
    }
    // Runs the plugin's queued results.
    void Settle() { game->Step(8); }

    // A cloud text of a player at `wave`, made from a save model in that state;
    // the local state is wiped again afterwards.
    std::string CloudTextAtWave(int wave, int gems = 3) {
        // The writer takes its values from the static save state, so that state is set first.
        // Callers must build the text before they prepare local progress, because the wipe would
        // remove it.
        PlayerSaveController::playerWave(wave);
        PlayerSaveController::playerGemsDirect(gems);
        std::string text = CloudSave::CloudSaveWrite();
        WipeLocal();
        return text;
    }
    // Clears the stored keys and the loaded values. The store is emptied a second time so that
    // nothing written by the two setters stays behind, as a leftover wave of 0 would no longer
    // look like a fresh install.
    void WipeLocal() {
        game->store().DeleteAll();
        PlayerSaveController::playerWave(0);
        PlayerSaveController::playerGemsDirect(0);
        game->store().DeleteAll();
        PlayerSaveController::playTime = 0;
    }
    // Both slot names derive from the app identifier given in SetUp; the current one adds a suffix
    // to it.
    static std::string Current() { return "com.test.game_nv"; }
    static std::string Legacy() { return "com.test.game"; }
    // The fallback of -1 tells a missing wave from a stored 0.
    int StoredWave() { return game->store().GetInt("playerWave", -1); }

    LoginManager* login = nullptr;
};

TEST_F(LoginManagerTest, ASaveIsCommittedUnlessTheCloudHoldsMorePlay) {
    struct Case {
        double cloud;
        CloudStatus status;
    };
    // With 100 s played locally, a cloud copy at 104.9 s is still overwritten, but one at 106.0 s
    // is kept. The comparison thus allows a few seconds of slack in favour of the local save.
    for (const Case& c : {Case{104.9, CloudStatus::SUCCESS}, Case{106.0, CloudStatus::ERROR}}) {
        GameServices::PutSlot(Current(), "old", c.cloud);
        PlayerSaveController::playTime = 0;
        Start();
        // Play time is set after Start, so the first cloud load cannot change the value under
        // test.
        PlayerSaveController::playTime = 100;
        PlayerSaveController::timeSaveCounter = 50;
        login->CloudSaveGame();
        // The autosave timer restarts within the call itself, before the outcome is known, so a
        // refused save resets it too.
        EXPECT_EQ(PlayerSaveController::timeSaveCounter, 0.0f);
        Settle();
        EXPECT_EQ(login->GetCloudStatus(), c.status) << c.cloud;
        auto meta = GameServices::SlotMetadata(Current());
        ASSERT_TRUE(meta);
        if (c.status == CloudStatus::SUCCESS) {
            EXPECT_EQ(meta->totalTimePlayedSeconds, 100.0);
            EXPECT_EQ(meta->description.rfind("Saved game at ", 0), 0u);
            EXPECT_EQ(GameServices::SlotBytes(Current()), CloudSave::CloudSaveWrite());
        } else {
            EXPECT_EQ(GameServices::SlotBytes(Current()), "old");   // never overwritten
        }
        engine::Destroy(login->gameObject());
        game->Step();
    }
}

// The month comes first, and neither month nor day is padded with zeros.
TEST_F(LoginManagerTest, TheSaveDescriptionIsTheEnUsShortDate) {
    // Noon, so the local date is the same day in every time zone the tests run in.
    EXPECT_EQ(PlatformConnectivityGameServices::SaveDescription(1709208000.0 /* 2024-02-29 12:00 UTC */),
              "Saved game at 2/29/2024");
}

// One decision of the loader. The cloud's play time comes from the slot's metadata and its wave
// from the saved text, so the two can be set independently.
struct LoadCase {
    const char* label;
    float localPlayTime;
    int storedWave;     // -1: nothing stored
    double cloudPlayed;
    int cloudWave;
    bool applied;
};

TEST_F(LoginManagerTest, TheLoaderAppliesTheCloudOnlyWhenItIsAhead) {
    // Play time decides when both sides have some: 800.7 floors to 800 and beats 500, while 500.5
    // floors to 500 and does not. If either side has none, the waves are compared, so 7 loses to a
    // stored 40 and 9 beats a stored 5.
    const LoadCase cases[] = {
        {"cloud played more (floored)", 500, 20, 800.7, 30, true},
        {"cloud played barely more: floor keeps local", 500, 20, 500.5, 30, false},
        {"fresh install, cloud wave 7", 0, -1, 800, 7, true},
        {"no local play time: compared with the stored wave, not the unloaded one", 0, 40, 800, 7, false},
        {"cloud without play time, further wave", 300, 5, 0, 9, true},
        {"cloud without play time, behind the stored wave", 300, 50, 0, 9, false},
    };
    for (const LoadCase& c : cases) {
        // The text comes first because building it wipes the local state that the next lines set
        // up.
        const std::string text = CloudTextAtWave(c.cloudWave, 77);
        GameServices::PutSlot(Current(), text, c.cloudPlayed);
        if (c.storedWave >= 0) game->store().SetInt("playerWave", c.storedWave);
        PlayerSaveController::playTime = c.localPlayTime;
        Start();
        // Keeping the local progress counts as success too; only the stored wave shows which side
        // won.
        EXPECT_EQ(login->GetCloudStatus(), CloudStatus::SUCCESS) << c.label;
        EXPECT_TRUE(login->IsAvailable) << c.label;
        if (c.applied) EXPECT_EQ(StoredWave(), c.cloudWave) << c.label;
        else EXPECT_EQ(StoredWave(), c.storedWave) << c.label;
        engine::Destroy(login->gameObject());
        game->Step();
        WipeLocal();
        // The static state outlives the manager, so without this reset one case could steer which
        // slot the next one reads.
        PlatformConnectivityGameServices::ResetStaticState();
    }
}

TEST_F(LoginManagerTest, ABrokenCloudCopyLeavesTheLocalProgressAlone) {
    // The first text has a readable wave but a bad gem count, the second does not parse, and the
    // third lacks the wave. In the first one the stored wave must stay 2 although 9 could be read,
    // so a text is applied whole or not at all.
    for (const char* broken : {"{\"playerWave\":\"9\",\"playerGems\":\"lots\"}", "{not json", "{\"playerGems\":\"4\"}"}) {
        GameServices::PutSlot(Current(), broken, 900);
        game->store().SetInt("playerWave", 2);   // behind the cloud's 9: the text is read
        game->store().SetInt("playerGems", 5);
        PlayerSaveController::playTime = 0;   // decided by wave: the wave must be readable
        Start();
        EXPECT_EQ(login->GetCloudStatus(), CloudStatus::ERROR) << broken;
        EXPECT_TRUE(login->IsLoaded);
        EXPECT_EQ(StoredWave(), 2) << broken;
        EXPECT_EQ(game->store().GetInt("playerGems"), 5) << broken;
        engine::Destroy(login->gameObject());
        game->Step();
    }
}

TEST_F(LoginManagerTest, AnEmptyCurrentSlotTakesItsPlayTimeAndFallsBackToTheLegacySlot) {
    // A single blank counts as no save, yet the slot's metadata still carries 300 s. That play
    // time is taken over both in memory and in the store.
    GameServices::PutSlot(Current(), " ", 300);
    Start();
    EXPECT_EQ(PlayerSaveController::playTime, 300.0f);
    EXPECT_EQ(game->store().GetFloat("playTime"), 300.0f);
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::NO_SAVE_GAME);
    EXPECT_TRUE(login->IsAvailable);
    // The old slot had nothing either, so the flag is cleared again and later loads begin with the
    // current slot.
    EXPECT_FALSE(PlatformConnectivityGameServices::_cloudLegacyTry);
}

TEST_F(LoginManagerTest, TheLegacySlotIsReadWhenTheCurrentOneIsEmpty) {
    LegacyCloudSaveData old;
    old.gold = 1000;
    old.wave = 15;
    // Only the old slot is filled, in the old format. Finding wave 15 under playerWave afterwards
    // shows that the loader converted it.
    GameServices::PutSlot(Legacy(), LegacyCloudSave::Write(old), 40);
    Start();   // fresh install: decided by the wave, 15 > 0
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::SUCCESS);
    EXPECT_EQ(StoredWave(), 15);
    EXPECT_TRUE(PlatformConnectivityGameServices::_cloudLegacyTry);   // later loads stay on the old slot
    EXPECT_FALSE(GameServices::HasSlot(Current()));

    PlayerSaveController::playTime = 100;   // saves always go to the current slot
    login->CloudSaveGame();
    Settle();
    EXPECT_TRUE(GameServices::HasSlot(Current()));
}

TEST_F(LoginManagerTest, ARoundTripThroughTheCloudRestoresTheProgress) {
    Start();
    PlayerSaveController::playerWave(23);
    PlayerSaveController::playerGemsDirect(41);
    PlayerSaveController::playTime = 1200;
    login->CloudSaveGame();
    Settle();
    ASSERT_EQ(login->GetCloudStatus(), CloudStatus::SUCCESS);
    engine::Destroy(login->gameObject());
    game->Step();

    WipeLocal();   // a new device
    // With no local play time left, the waves decide, and the saved 23 beats an empty store.
    Start();
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::SUCCESS);
    EXPECT_EQ(StoredWave(), 23);
    EXPECT_EQ(game->store().GetInt("playerGems"), 41);
}

TEST_F(LoginManagerTest, ReadAndOpenFailuresEndInErrorAndStillFinishLoading) {
    GameServices::PutSlot(Current(), CloudTextAtWave(9), 50);
    engine::LogCapture log;
    // The failure applies to the next read only. It must be armed before Start, since the first
    // cloud load happens in there.
    GameServices::FailNextRead(platform::SavedGameRequestStatus::TimeoutError);
    Start();
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::ERROR);
    EXPECT_TRUE(login->IsAvailable);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CLOUD LOAD: Error reading game data: TimeoutError"));

    GameServices::FailNextCommit(platform::SavedGameRequestStatus::InternalError);
    // 100 s is more than the 50 s in the slot, so the save passes the play time check and reaches
    // the commit that is set to fail.
    PlayerSaveController::playTime = 100;
    login->CloudSaveGame();
    Settle();
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::ERROR);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CLOUD SAVE: Error saving game: InternalError"));
}

TEST_F(LoginManagerTest, LoadingOutsideTheLoaderSceneIsAnError) {
    Start();
    engine::DontDestroyOnLoad(login->gameObject());   // start-up managers outlive the loader scene
    game->LoadScene("MainScene");
    // The refusal is immediate, so no frames are needed before the status is read.
    login->CloudLoadGame();
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::ERROR);
}

TEST_F(LoginManagerTest, AFailedSignInFinishesUnavailableUntilRetried) {
    GameServices::SetSignInSucceeds(false);
    Start();
    EXPECT_FALSE(login->IsAvailable);
    EXPECT_EQ(GameServices::LastSignInWasSilent(), false);   // the start's sign-in is interactive
    // Neither call may start another sign-in while the manager is unavailable, so the count stays
    // at the one attempt made by Start.
    login->CloudSaveGame();
    login->LogIn();
    EXPECT_EQ(GameServices::SignInAttempts(), 1);   // unavailable: nothing happens

    GameServices::SetSignInSucceeds(true);
    login->Retry();
    // This waits for IsAvailable because IsLoaded is already true from the failed start and would
    // end the wait at once.
    EXPECT_TRUE(game->StepUntil([&] { return login->IsAvailable; }, 30));
    EXPECT_TRUE(login->IsLogged());
}

TEST_F(LoginManagerTest, AResetWipesLocalProgressAndSucceedsAfterBothSlotsAreDeleted) {
    GameServices::PutSlot(Current(), "x", 10);
    GameServices::PutSlot(Legacy(), "y", 10);
    Start();
    // The wave is stored after Start, so the first cloud load has no part in what the reset finds.
    game->store().SetInt("playerWave", 30);
    login->DeleteSave();
    // The status changes within the call, while the deletions still need several frames. Local
    // progress goes last, once both slots are gone.
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::SAVING);
    EXPECT_TRUE(game->store().HasKey("playerWave")) << "nothing local goes before the cloud copies";
    game->Step(2);   // the first slot's open arrives
    Settle();
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::SUCCESS);
    EXPECT_FALSE(GameServices::HasSlot(Current()));
    EXPECT_FALSE(GameServices::HasSlot(Legacy()));
    EXPECT_FALSE(game->store().HasKey("playerWave"));
}

TEST_F(LoginManagerTest, AResetWhoseCloudDeletionFailsKeepsTheLocalProgress) {
    GameServices::PutSlot(Current(), "x", 10);
    GameServices::PutSlot(Legacy(), "y", 10);
    Start();
    game->store().SetInt("playerWave", 30);
    // Armed after Start, the failure hits the first open of the deletion and not the one of the
    // initial load.
    GameServices::FailNextOpen(platform::SavedGameRequestStatus::InternalError);
    login->DeleteSave();
    game->Step(2);
    Settle();
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::ERROR);
    EXPECT_EQ(game->store().GetInt("playerWave"), 30);
}

TEST_F(LoginManagerTest, AchievementsAndTheLeaderboard) {
    Start();
    auto* checker = engine::GameObject::Create("Achievements")->AddComponent<AchievementsController>();
    // Collects the ids in the order they were reported, which the comparisons below rely on.
    auto reported = [] {
        std::vector<std::string> ids;
        for (const auto& r : GameServices::ReportedAchievements()) ids.push_back(r.id);
        return ids;
    };
    PlayerSaveController::playerWave(31);
    checker->CheckAchievementsWave();
    Settle();
    EXPECT_EQ(reported(), (std::vector<std::string>{"ach_1", "ach_2"}));

    // Clears the reports and static state of the first half so that ach_2 can be seen again.
    // Signing in afterwards keeps the reports from turning into sign-in attempts.
    PlatformConnectivityGameServices::ResetStaticState();
    GameServices::Reset();
    GameServices::SetAuthenticated(true);
    // Wave 11 is not enough for ach_1, which wave 31 did unlock, so that id is absent from the
    // second list.
    PlayerSaveController::playerWave(11);
    PlayerSaveController::heroeLvl[2] = 4;
    PlayerSaveController::UnitsTechMercenary.fill(true);
    // Cities are numbered from 1, so the loop fills entries 1 to 33 and leaves entry 0 alone.
    for (int i = 1; i <= 33; ++i) PlayerSaveController::CitiesConquered[i] = true;
    checker->CheckAchievementsWave();
    checker->CheckAchievementsMap();
    login->UnlockAchievement(25);   // beyond the ids: nothing
    Settle();
    EXPECT_EQ(reported(), (std::vector<std::string>{"ach_2", "ach_5", "ach_3", "ach_4", "ach_7"}));

    login->SubmitToLeaderboard(31, 0);
    // Only one leaderboard id is configured, so index 1 has no board and its score is dropped.
    login->SubmitToLeaderboard(31, 1);
    login->ShowLeaderboard(0);
    Settle();
    ASSERT_EQ(GameServices::ReportedScores().size(), 1u);
    EXPECT_EQ(GameServices::ReportedScores()[0].id, "board_0");
    EXPECT_EQ(GameServices::ScreensShown(), (std::vector<std::string>{"leaderboard:board_0"}));

    login->LogInOut();   // signs out
    EXPECT_FALSE(login->IsLogged());
    // Earlier steps may have signed in already, so the check counts attempts from here.
    const int attempts = GameServices::SignInAttempts();
    login->ShowLeaderboard(0);   // signed out: an interactive sign-in instead
    EXPECT_EQ(GameServices::SignInAttempts(), attempts + 1);
    EXPECT_EQ(GameServices::LastSignInWasSilent(), false);
}

TEST_F(LoginManagerTest, ManyReportsWhileSignedOutStartOneSignIn) {
    Start();
    GameServices::SetAuthenticated(false);
    const int attempts = GameServices::SignInAttempts();
    // The first report triggers the sign-in and the other eighteen must not add their own. It is
    // silent, unlike the one for opening the leaderboard, which the player asked for.
    for (int i = 0; i < 19; ++i) login->UnlockAchievement(i);
    EXPECT_EQ(GameServices::SignInAttempts(), attempts + 1);
    EXPECT_EQ(GameServices::LastSignInWasSilent(), true);
}

TEST_F(LoginManagerTest, TheAutosaveWritesTheCloudThroughTheManager) {
    Start();
    // The hook has to be filled by the time Start returns; the assertion stops the case before an
    // empty one is called.
    ASSERT_TRUE(TarvelEngine::CloudSaveGame);
    // No current slot exists yet, so ten seconds of play are enough for the save to go through.
    PlayerSaveController::playTime = 10;
    TarvelEngine::CloudSaveGame();
    Settle();
    EXPECT_EQ(login->GetCloudStatus(), CloudStatus::SUCCESS);
    EXPECT_TRUE(GameServices::HasSlot(Current()));
}

} // namespace
