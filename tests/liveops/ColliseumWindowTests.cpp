// The arena window on a headless home screen: the order of its cards, what a
// card offers, and what a play spends, stores and hands to the archery scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/hooks/ArenaHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "content/GameHooks.h"
#include "content/HeroArenaTemplates.h"
#include "engine/Engine.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/ColliseumHeroRequired.h"
#include "liveops/ColliseumUiController.h"
#include "liveops/EventStoryPopup.h"
#include "progression/HeroesSkinsManager.h"
#include "services/AdsManager.h"
#include "state/RemoteConfigRemoteData.h"
#include "tests/liveops/ArenaFixture.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace {

using Status = ColliseumUIEventLayout::PlayStatus;

// An ad service that always shows: the test raises the video's events itself.
class ScriptedAds : public AdsManager {
public:
    bool ShowRewardedVideo(const std::string&) override {
        ++shown;
        return true;
    }
    // Number of videos asked for, so a test can tell a press that reached the ad service from one
    // that was turned away earlier.
    int shown = 0;
};

// The end wave itself is not played: waves 1 to 3 mean two waves, 1 and 2. An endDate of 0 makes a
// permanent event, any other value a timed one.
EventDefinition Event(const std::string& id, uint64_t endDate, int start = 1, int end = 3) {
    EventDefinition e;
    e.eventID = id;
    e.eventEndDate = endDate;
    e.eventStartWave = start;
    e.eventEndWave = end;
    e.eventAvailable = true;
    return e;
}

TEST(ColliseumWindowOrder, OpenTimedEventsFirstThenPermanentThenCompleted) {
    test::HeadlessGame game;
    // Two wins cover waves 1 and 2, the whole of B, so the timed B counts as completed when the
    // order is made.
    PlayerSaveController::IncreasePlayerProgressForEvent(Event("B", 100), false);
    PlayerSaveController::IncreasePlayerProgressForEvent(Event("B", 100), false);
    const auto order = ColliseumUiController::OrderEvents({Event("A", 0), Event("B", 100), Event("C", 200), Event("D", 0)});
    ASSERT_EQ(order.size(), 4u);
    // C is the one timed event still open, A and D are permanent and keep the order they came in,
    // and the completed B goes last although it is timed.
    EXPECT_EQ(order[0].eventID + order[1].eventID + order[2].eventID + order[3].eventID, "CADB");
}

TEST(ColliseumWindowStatus, TicketsFirstThenUpToThreeVideosAPeriod) {
    // A ticket wins even when the videos are used up or none is loaded. Without tickets, the third
    // video (2 seen) is still offered, but a fourth (3 seen) is not, and neither is one that is
    // not ready.
    struct Case {
        int tickets, ads;
        bool ready;
        Status status;
    } cases[] = {
        {1, 0, false, Status::PlayForTicket}, {2, 3, true, Status::PlayForTicket}, {0, 0, true, Status::PlayForAd},
        {0, 2, true, Status::PlayForAd},      {0, 3, true, Status::Disabled},      {0, 0, false, Status::Disabled},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColliseumUIEventLayout::StatusFor(c.tickets, c.ads, c.ready), c.status)
            << c.tickets << " tickets, " << c.ads << " ads, ready " << c.ready;
}

class ColliseumWindowTest : public test::UpgradeWindowsTest {
protected:
    void SetUp() override {
        UpgradeWindowsTest::SetUp();
        test::ArenaTest::ResetStatics();
        content::RegisterHeroAndArenaTemplates();
        content::InstallHeroAndArenaHooks();
        ConfigPrefsController::ColliseumEventsMaxTickets = 3;
        engine::SceneManager::Register(ColliseumEventsManager::kChallengeScene, [this] {
            ++challengeLoads;
            if (auto* arena = ColliseumEventsManager::Instance()) handedWave = arena->WaveToPlay();
        });
        // First covers waves 10 to 14, Single is wave 3 alone and Ripper covers waves 1 to 3. The
        // tests below take their expected waves from these starts.
        auto config = test::ArenaTest::Config(R"({"ColliseumEvents_Amount": 3,
            "ColliseumEvent_1": )" + test::ArenaTest::EventJson("First", "Vesta_Awaken", 10, 15) + R"(,
            "ColliseumEvent_2": )" + test::ArenaTest::EventJson("Single", "Arcani_Origin", 3, 4) + R"(,
            "ColliseumEvent_3": )" + test::ArenaTest::EventJson("Ripper", "Ripper_Awaken", 1, 4) + "}");
        engine::GameObject* holder = engine::GameObject::Create("ColliseumEventsManager");
        // The manager has to outlive the change of scene, because the challenge scene asks it for
        // the wave.
        engine::DontDestroyOnLoad(holder);
        arena = holder->AddComponent<ColliseumEventsManager>();
        arena->LoadEvents(config.get());
        // A level makes these two heroes owned. The Ripper gets none, which is what the missing
        // hero test needs.
        PlayerSaveController::heroeLvl[5] = 10;   // Vesta
        PlayerSaveController::heroeLvl[2] = 10;   // Arcani
        game->Step();
    }
    void TearDown() override {
        HeroHooks::Reset();
        ArenaHooks::Reset();
        test::ArenaTest::ResetStatics();
        AdsManager::ResetForTests();
        // The registered scene loader captured this fixture by pointer, so it must not stay behind
        // when the fixture is gone.
        engine::SceneManager::ClearRegistry();
        UpgradeWindowsTest::TearDown();
    }

    void Open() {
        windows->OpenWindow(Window::Colliseum);
        game->Step(2);
    }
    // Null while no story is up, which the tests read as proof that a wave starts without one.
    EventStoryPopup* Story() { return engine::FindObjectOfType<EventStoryPopup>(); }
    ColliseumUIEventLayout* Card(const std::string& id) {
        engine::GameObject* go = Find("EventCard_" + id);
        return go ? go->GetComponent<ColliseumUIEventLayout>() : nullptr;
    }

    ColliseumEventsManager* arena = nullptr;
    int challengeLoads = 0;
    // Empty until the challenge scene has loaded with a manager alive, so a wave that was not
    // handed over cannot pass for wave 0.
    std::optional<int32_t> handedWave;
};

TEST_F(ColliseumWindowTest, AFirstWaveSpendsATicketTellsStoryOneAndHandsItsWaveOver) {
    PlayerSaveController::ColliseumTickets(2);
    Open();
    EXPECT_EQ(TextOf("TicketsCounter"), "2");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the text free. The 3 equals the ticket maximum from SetUp.
    EXPECT_EQ(TextOf("TicketsRenovation").rfind("+3 ", 0), 0u) << TextOf("TicketsRenovation");
    ASSERT_TRUE(ui->Tap("ButtonPlayTicket_First"));
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 1);
    EXPECT_FALSE(Active("Colliseum")) << "the arena window closes for the story";
    EventStoryPopup* story = Story();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->pagesLength, 2);   // story 1
    EXPECT_FALSE(Active("ButtonStoryPrev"));
    EXPECT_FALSE(Active("ButtonStoryPlay"));
    ASSERT_TRUE(ui->Tap("ButtonStoryNext"));
    EXPECT_TRUE(Active("ButtonStoryPrev"));
    EXPECT_FALSE(Active("ButtonStoryNext"));
    // Turning pages loads nothing; the scene waits for the play button on the last page.
    EXPECT_EQ(challengeLoads, 0);
    ASSERT_TRUE(ui->Tap("ButtonStoryPlay"));
    game->Step(2);
    EXPECT_EQ(challengeLoads, 1);
    // The wave is the event's start plus its wins: 10 + 0.
    EXPECT_EQ(handedWave, 10);
    ASSERT_NE(arena->CurrentEventInPlay(), nullptr);
    EXPECT_EQ(arena->CurrentEventInPlay()->eventID, "First");
    EXPECT_FALSE(EventsNamed("Coliseum_First_Started").empty());
    // The wave travels in memory: the store holds no resource path for it.
    EXPECT_FALSE(store().HasKey("WAVE_TO_PLAY"));
}

TEST_F(ColliseumWindowTest, TheStoryBeforeAWaveFollowsItsPlace) {
    struct Case {
        const char* id;
        int wins;
        int pages;   // 0: no story, the scene loads at the end of the frame
        // Start plus wins: First with 4 wins is 10 + 4 = 14, the last before its end of 15, and
        // with 2 wins it is 12. Single with none is 3.
        int wave;
    } cases[] = {// the last wave: story 2; a one-wave event: story 1; a middle wave: none
                 {"First", 4, 1, 14}, {"Single", 0, 2, 3}, {"First", 2, 0, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.wins) + " wins");
        store().SetInt(std::string(c.id) + "_winsAmount", c.wins);
        PlayerSaveController::ColliseumTickets(1);
        Open();
        ColliseumUIEventLayout* card = Card(c.id);
        ASSERT_NE(card, nullptr);
        // The card has to be filled again to take in the wins just written to the store, since it
        // may have been built from older ones.
        card->Populate(card->eventDefinition);
        card->PlayEventForTicket();
        EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 0);
        EXPECT_EQ(arena->WaveToPlay(), c.wave);
        EventStoryPopup* story = Story();
        // The case without a story has to stay last: the load counter is not reset between cases,
        // and the story cases expect it to be 0 still.
        if (c.pages == 0) {
            EXPECT_EQ(story, nullptr);
            game->Step(2);
            EXPECT_EQ(challengeLoads, 1);
            EXPECT_EQ(handedWave, c.wave);
            continue;
        }
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->pagesLength, c.pages);
        // Wrapping one side in a string compares the text; two plain C strings would compare their
        // addresses.
        EXPECT_EQ(story->pageTexts[0], engine::Localization::Get(c.id == std::string("First") ? "S2" : "S1a"));
        EXPECT_EQ(Active("ButtonStoryPlay"), c.pages == 1) << "play shows on the last page";
        // Removing the popup without pressing play must not start the wave, and it leaves the next
        // case with no old story to find.
        engine::Destroy(story->gameObject());
        game->Step();
        EXPECT_EQ(challengeLoads, 0);
    }
}

TEST_F(ColliseumWindowTest, AMissingHeroOrACompletedEventSpendsNothing) {
    PlayerSaveController::ColliseumTickets(2);
    Open();
    ASSERT_TRUE(ui->Tap("ButtonPlayTicket_Ripper"));   // the Ripper is not owned
    // The button takes the press, but the hero is checked before the ticket is spent.
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 2);
    auto* required = engine::FindObjectOfType<ColliseumHeroRequired>();
    ASSERT_NE(required, nullptr);
    EXPECT_EQ(TextOf("HeroRequiredTitle"), "RIPPER");
    required->ButtonPressClose();
    game->Step();

    // Single has one wave, so one win completes it.
    store().SetInt("Single_winsAmount", 1);
    Open();
    ASSERT_NE(Card("Single"), nullptr);
    Card("Single")->Populate(*arena->GetColliseumEventByName("Single name"));
    EXPECT_FALSE(Card("Single")->objectsToHideOnCompleted[0]->activeSelf()) << "a completed event hides its play buttons";
    // The call goes past the hidden button on purpose: the method itself has to refuse a completed
    // event, not just the layout.
    Card("Single")->PlayEventForTicket();
    game->Step(2);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 2);
    EXPECT_EQ(challengeLoads, 0);
}

TEST_F(ColliseumWindowTest, OnlyTheCardsOwnRewardedVideoPaysForAWave) {
    auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<ScriptedAds>();
    PlayerSaveController::ColliseumTickets(0);
    Open();
    ColliseumUIEventLayout* card = Card("Ripper");
    ASSERT_NE(card, nullptr);
    // The change is made on the card's own definition, so the hero check passes and the ads alone
    // decide the outcome.
    card->eventDefinition.heroName = "Vesta";   // an owned hero

    // Another feature's video pays before the card asks: nothing for the card.
    AdsManager::OnUserEarnedReward.Invoke();
    AdsManager::OnRewardedClosed.Invoke();
    EXPECT_EQ(ColliseumEventsManager::ViewedAds(), 0);

    // The card's own video closed without a reward: nothing is spent or played.
    card->PlayEventForAd();
    EXPECT_EQ(ads->shown, 1);
    AdsManager::OnRewardedClosed.Invoke();
    // Closing ends the wait even without a reward. If the card went on waiting, the next video's
    // reward would be taken for its own.
    EXPECT_FALSE(card->AwaitingVideo());
    // A reward of a later video that the card did not ask for pays nothing either.
    AdsManager::OnUserEarnedReward.Invoke();
    AdsManager::OnRewardedClosed.Invoke();
    game->Step(2);
    EXPECT_EQ(ColliseumEventsManager::ViewedAds(), 0);
    EXPECT_EQ(challengeLoads, 0);

    // Its own video, rewarded: one ad play is counted and the wave starts.
    card->PlayEventForAd();
    AdsManager::OnUserEarnedReward.Invoke();
    AdsManager::OnRewardedClosed.Invoke();
    EXPECT_EQ(ColliseumEventsManager::ViewedAds(), 1);
    EXPECT_EQ(PlayerSaveController::ColliseumTickets(), 0);
    // The first wave of the event has a story, so the scene loads after the popup closes and not
    // straight after the video.
    ASSERT_NE(Story(), nullptr);
    Story()->ClosePopup();
    game->Step(2);
    EXPECT_EQ(challengeLoads, 1);
    EXPECT_EQ(handedWave, 1);
}

} // namespace
