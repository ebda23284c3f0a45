// An arena wave through the running game's own pieces: the arena manager and
// its event in play, the link the game installs, the scene parameters, the
// archery scene, and a main scene to come back to.
#include "challenge/ChallengeArenaLink.h"
#include "content/GameHooks.h"
#include "framework/SceneParameters.h"
#include "framework/TarvelEngine.h"
#include "liveops/ColliseumEventsManager.h"
#include "progression/HeroesSkinsManager.h"
#include "state/ConfigPrefsController.h"
#include "tests/challenge/ChallengeAim.h"
#include "tests/challenge/ChallengeFixture.h"

using namespace challenge_test;

namespace {

// Fixture that runs a wave from the arena to the archery scene and back. The arena manager, scene
// parameters and hooks hold static state, so they are reset before the game is built and again
// after it is gone.
class ChallengeArenaRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        battle_test::ResetBattleStatics();
        ColliseumEventsManager::ResetForTests();
        SceneParameters::ResetForTests();
        HeroesSkinsManager::ResetForTests();
        ColliseumEventsManager::OnEventWaveFinished.RemoveAllCallbacks();
        ChallengeArenaHooks::Reset();
        game = std::make_unique<test::HeadlessGame>();
        engine::Random::SeedAll(11);
        content::RegisterFrameworkTemplates();
        content::RegisterBattleDisplay();
        content::RegisterChallengeScene();
        content::InstallChallengeHooks();   // the game's link
        // Makes sure the game's own link is installed before a test relies on it, and not some
        // other implementation of the hooks.
        ASSERT_NE(dynamic_cast<ChallengeArenaLink*>(&ChallengeArenaHooks::Get()), nullptr);
        // The main scene is an empty builder; these tests only need its name as a place to return
        // to.
        engine::SceneManager::Register(ChallengeGameManager::kMainSceneName, [] {});
        for (const char* path : {content::kLayersControllerTemplate})
            engine::DontDestroyOnLoad(engine::Resources::Instantiate(path));
        engine::GameObject* shell = engine::GameObject::Create("TarvelEngine");
        shell->AddComponent<TarvelEngine>();
        // The shell and the layers controller have to outlive the change to the archery scene and
        // the return from it.
        engine::DontDestroyOnLoad(shell);
        ConfigPrefsController::ColliseumEventsMaxTickets = 3;
        game->LoadScene(ChallengeGameManager::kMainSceneName);
        // One ticket in hand: PlayForTicket brings it to 0, so a refund shows as 1 and a spent
        // ticket as 0.
        PlayerSaveController::ColliseumTicketsDirect(1);
        ChallengeTutorialController::challengeTutorialDone(true);
        event = MakeEvent(1, 3);
    }
    void TearDown() override {
        // The game goes first, so nothing in it can still run once the hooks and managers have
        // been reset.
        game.reset();
        ChallengeArenaHooks::Reset();
        ColliseumEventsManager::ResetForTests();
        SceneParameters::ResetForTests();
    }
    // What the arena window does for a ticket: spend it, mark the event in play, load the scene.
    void PlayForTicket() {
        ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
        PlayerSaveController::ColliseumTickets(PlayerSaveController::ColliseumTickets() - 1);
        arena->StartEventWave(event, ColliseumEventsManager::WavePayment::Ticket);
        ASSERT_TRUE(arena->LoadChallengeScene());
        game->Step(2);
    }
    std::string Scene() { return engine::SceneManager::GetActiveScene().name; }
    // Reads the saved value instead of asking the manager, so a win counts only once it has been
    // written to the store.
    int Wins() { return game->store().GetInt("Evt_winsAmount", 0); }

    EventDefinition event;
    std::unique_ptr<test::HeadlessGame> game;
};

TEST_F(ChallengeArenaRoundTrip, AWaveWonByAimedShotsAddsOneWinAndReturnsToTheArena) {
    PlayForTicket();
    ASSERT_EQ(Scene(), ChallengeGameManager::kSceneName);
    auto* manager = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    auto* archer = engine::GameObject::Find("ChallengeArcher")->GetComponent<ChallengeArcherBehaviour>();
    // Waits for the reload before each shot, because a release during it would only be queued. The
    // limit of 400 keeps a wave that never ends from hanging the test.
    for (int i = 0; i < 400 && !manager->waveFinished; ++i) {
        game->StepSeconds(1.05f);   // the reload
        // The wave can end while the reload runs, so the flag is checked again before shooting.
        if (!manager->waveFinished) ShootNearest(*game, *archer);
    }
    ASSERT_TRUE(manager->waveFinished);
    EXPECT_GT(manager->playerLives(), 0);
    EXPECT_EQ(Wins(), 1);
    // The request to open the events is already set while the archery scene is still showing; the
    // return to the main scene comes after the wait below.
    EXPECT_EQ(SceneParameters::Instance()->parameter(), SceneParameters::OPEN_EVENTS_KEY);
    game->StepSeconds(2.2f);
    EXPECT_EQ(Scene(), ChallengeGameManager::kMainSceneName);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 0);
}

TEST_F(ChallengeArenaRoundTrip, AWaveLostGainsNothingAndTheTicketStaysSpent) {
    PlayForTicket();
    ASSERT_EQ(Scene(), ChallengeGameManager::kSceneName);
    auto* manager = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    // Nobody shoots, so the enemies take the lives down to 0. The limit is 30 x 90 frames, or 90
    // seconds of play.
    ASSERT_TRUE(game->StepUntil([&] { return manager->waveFinished; }, 30 * 90));
    EXPECT_EQ(manager->playerLives(), 0);
    EXPECT_EQ(Wins(), 0);
    EXPECT_TRUE(engine::GameObject::Find("CanvasChallengeLose"));
    game->StepSeconds(1.7f);
    EXPECT_EQ(Scene(), ChallengeGameManager::kMainSceneName);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 0);
}

TEST_F(ChallengeArenaRoundTrip, AWaveWithNoRecordGivesTheTicketBack) {
    event = MakeEvent(70, 72);   // no records for these waves
    // The load itself succeeds. The scene then finds no record for the wave and goes back within a
    // few frames, and the ticket goes from 1 to 0 and back to 1.
    PlayForTicket();
    game->Step(2);
    EXPECT_EQ(Scene(), ChallengeGameManager::kMainSceneName);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 1);
    EXPECT_EQ(SceneParameters::Instance()->parameter(), SceneParameters::OPEN_EVENTS_KEY);
}

TEST_F(ChallengeArenaRoundTrip, AWaveWithNoRecordGivesBackOnlyWhatPaidForIt) {
    event = MakeEvent(70, 72);   // no records for these waves
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    // Both cases start with one ticket and one ad play. Paying by ad gives back the ad play, 1 to
    // 0, and leaves the ticket alone; paying nothing changes neither.
    struct Case {
        const char* name;
        ColliseumEventsManager::WavePayment paid;
        int ticketsAfter, adsAfter;
    };
    // One ticket left of three (set through the signal a loaded save raises), one ad play counted.
    for (const Case& c : {Case{"an ad play", ColliseumEventsManager::WavePayment::Ad, 1, 0},
                          Case{"nothing (a developer's load)", ColliseumEventsManager::WavePayment::None, 1, 1}}) {
        SCOPED_TRACE(c.name);
        // Both counters are set again on each pass, since the pass before may have changed them.
        PlayerSaveController::ColliseumTickets(1);
        engine::PlayerPrefs::SetInt(ColliseumEventsManager::VIEWED_ADS_AMOUNT_KEY, 1);
        arena->StartEventWave(event, c.paid);
        ASSERT_TRUE(arena->LoadChallengeScene());
        game->Step(3);
        EXPECT_EQ(Scene(), ChallengeGameManager::kMainSceneName);
        EXPECT_EQ(ColliseumEventsManager::ViewedAds(), c.adsAfter);
        EXPECT_EQ(PlayerSaveController::ColliseumTickets(), c.ticketsAfter);
    }
    // A retry of a played wave owes nothing either.
    event = MakeEvent(1, 3);
    // Uses the ticket the loop left behind. Once a wave with a record is running, the payment in
    // play is already None, so nothing remains to be given back for it.
    PlayForTicket();
    ASSERT_EQ(Scene(), ChallengeGameManager::kSceneName);
    EXPECT_EQ(arena->PaymentInPlay(), ColliseumEventsManager::WavePayment::None);
}

} // namespace
