/*
 * These tests cover how a challenge scene ends: won, lost, surrendered, or turned back because its
 * wave cannot be played. The outcome tests halt the spawner, declare a wave of three units and set
 * the manager's lives and expired count by hand, then read the arena's records, the stored wins
 * and the return parameter. The unplayable tests register an empty main scene, so that the return
 * shows up as a change of scene. The last test loads the scene once per case and compares the
 * archer's sprites with the expected look.
 */
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "progression/HeroesSkinsManager.h"
#include "framework/TarvelEngine.h"
#include "state/PlayerSaveController.h"
#include "tests/challenge/ChallengeFixture.h"

using namespace challenge_test;

namespace {

// The setting is true only for a stored 1, not for any non-zero value, and a missing key reads as
// false.
TEST(ChallengeGameManager, InvertInputReadsOnlyOneAsTrue) {
    // There is no fixture here, so the test opens its own in-memory store and closes it at the
    // end.
    engine::PlayerPrefs::OpenInMemory();
    for (auto [stored, expected] : {std::pair{1, true}, {2, false}, {0, false}}) {
        engine::PlayerPrefs::SetInt(ChallengeGameManager::kInvertInputKey, stored);
        EXPECT_EQ(ChallengeGameManager::invertInput(), expected) << stored;
    }
    engine::PlayerPrefs::DeleteKey(ChallengeGameManager::kInvertInputKey);
    EXPECT_FALSE(ChallengeGameManager::invertInput());
    engine::PlayerPrefs::Close();
}

class ChallengeOutcome : public ChallengeScene {
protected:
    void SetUp() override {
        ChallengeScene::SetUp();
        arena->event = MakeEvent(1, 4);   // waves 1, 2, 3
        Load(1);
        m = manager();
        // A fatal failure in SetUp also keeps the test body from running, so the tests can use the
        // manager unchecked.
        ASSERT_NE(m, nullptr);
        // With the spawner halted, no enemy of wave 1 can alter the counts. The total of three is
        // what the expired count is then measured against.
        spawner()->started = false;
        m->StartWave(3);
    }
    int Wins() { return engine::PlayerPrefs::GetInt("Evt_winsAmount", 0); }
    ChallengeGameManager* m = nullptr;
};

struct OutcomeCase {
    int expired, lives;
    const char* outcome;   // "", "won", "lost"
};

// With three units, two expired and one life left decide nothing. Three expired with a life left
// win, and so do four, so the total is a threshold and not an exact match. No lives left is a
// defeat whether one or three have expired, so defeat takes precedence over victory.
TEST_F(ChallengeOutcome, TheOutcomeTable) {
    // Lives are set before the expiries, as the barrier does.
    const OutcomeCase cases[] = {{2, 1, ""}, {3, 1, "won"}, {3, 0, "lost"}, {1, 0, "lost"}, {0, 3, ""}, {4, 2, "won"}};
    for (const auto& c : cases) {
        // An outcome is final for its manager, so each case needs a new scene and a new pointer.
        // The stored wins carry over: the two winning cases bring the event to two of three, and a
        // case placed after a third win would find it completed.
        Load(1);
        m = manager();
        spawner()->started = false;
        m->StartWave(3);
        // The arena outlives the scene, so the previous case's outcome has to be cleared.
        arena->finished.clear();
        m->playerLives(c.lives);
        m->unitsExpired(c.expired);
        const std::string got = arena->finished.empty() ? "" : (arena->finished[0] ? "won" : "lost");
        EXPECT_EQ(got, c.outcome) << c.expired << " expired, " << c.lives << " lives";
        EXPECT_EQ(m->waveFinished, !got.empty());
    }
}

TEST_F(ChallengeOutcome, TheLastEnemyAtTheBarrierWithOneLifeLeftIsADefeat) {
    m->playerLives(1);
    m->unitsExpired(2);
    // The barrier: the life first, then the expiry.
    m->playerLives(0);
    // The order matters: with the expiry first, three of three with one life left would already
    // have been a win.
    m->unitsExpired(3);
    // Exactly one entry: the two changes together report a single defeat.
    ASSERT_EQ(arena->finished, std::vector<bool>{false});
    EXPECT_EQ(m->returnParameter, ChallengeGameManager::kOpenEventsMenu);
    EXPECT_EQ(Wins(), 0);
    EXPECT_TRUE(engine::GameObject::Find("CanvasChallengeLose"));
    // Later changes decide nothing again, nor does a developer's win while the defeat shows.
    m->playerLives(5);
    m->unitsExpired(9);
    m->SetVictory();
    EXPECT_EQ(arena->finished.size(), 1u);
    EXPECT_EQ(Wins(), 0);
    EXPECT_FALSE(engine::GameObject::Find("CanvasWin"));
    EXPECT_EQ(m->returnParameter, ChallengeGameManager::kOpenEventsMenu);
}

TEST_F(ChallengeOutcome, AWinAddsOneWinAndReturnsTwoSecondsLater) {
    m->unitsExpired(3);
    ASSERT_EQ(arena->finished, std::vector<bool>{true});
    EXPECT_EQ(Wins(), 1);
    EXPECT_EQ(m->returnParameter, ChallengeGameManager::kOpenEventsMenu);
    EXPECT_TRUE(engine::GameObject::Find("CanvasWin"));
    // Opened on its own (no engine service) the return plays the scene again.
    game->StepSeconds(1.9f);
    EXPECT_TRUE(manager()->waveFinished);
    game->StepSeconds(0.2f);
    // The reload destroyed the old manager, so from here on it is looked up again and `m` is no
    // longer used.
    ASSERT_NE(manager(), nullptr);
    EXPECT_FALSE(manager()->waveFinished);   // a fresh scene
    EXPECT_EQ(SceneName(), ChallengeGameManager::kSceneName);
}

TEST_F(ChallengeOutcome, TheFinalWaveCompletesTheEventAndOpensTheReward) {
    // The event spans three waves, so two stored wins leave this one as the last.
    engine::PlayerPrefs::SetInt("Evt_winsAmount", 2);
    m->unitsExpired(3);
    EXPECT_EQ(Wins(), 3);
    EXPECT_EQ(m->returnParameter, ChallengeGameManager::kOpenEventsReward);
    EXPECT_EQ(arena->parameters.back(), ChallengeGameManager::kOpenEventsReward);
}

TEST_F(ChallengeOutcome, AVictoryWithNoEventInPlayChangesNothingAndStillReturns) {
    arena->event.reset();
    m->SetVictory();
    EXPECT_TRUE(m->waveFinished);
    EXPECT_EQ(Wins(), 0);
    EXPECT_EQ(m->returnParameter, ChallengeGameManager::kOpenEventsMenu);
    // The natural outcome cannot apply it a second time.
    m->unitsExpired(3);
    // An entry here would mean that the direct victory or the expiry after it had reported an
    // outcome to the arena.
    EXPECT_TRUE(arena->finished.empty());
}

TEST_F(ChallengeOutcome, SurrenderStoresNothingAndGoesBackAtOnce) {
    // With this service present the return leads to the main scene instead of replaying the
    // challenge. The main scene's builder is empty because only its name is checked.
    engine::GameObject::Create("TarvelEngine")->AddComponent<TarvelEngine>();
    engine::SceneManager::Register(ChallengeGameManager::kMainSceneName, [] {});
    m->SetSurrender();
    game->Step(1);
    EXPECT_EQ(SceneName(), ChallengeGameManager::kMainSceneName);
    EXPECT_EQ(arena->parameters.back(), ChallengeGameManager::kOpenEventsMenu);
    EXPECT_TRUE(arena->finished.empty());
    EXPECT_EQ(Wins(), 0);
}

// The service and the main scene have to exist before Load, since an unplayable wave is turned
// back as soon as the scene starts.
class ChallengeUnplayable : public ChallengeScene {
protected:
    void SetUp() override {
        ChallengeScene::SetUp();
        engine::GameObject::Create("TarvelEngine")->AddComponent<TarvelEngine>();
        engine::SceneManager::Register(ChallengeGameManager::kMainSceneName, [] {});
    }
};

TEST_F(ChallengeUnplayable, AMissingWaveRecordRefundsAndReturnsToTheArena) {
    // Wave 42 lies inside the event, so the missing record is the only reason for turning it back.
    arena->event = MakeEvent(40, 45);
    Load(42);   // no such record
    game->Step(1);
    EXPECT_EQ(arena->refunds, 1);
    EXPECT_EQ(arena->parameters.back(), ChallengeGameManager::kOpenEventsMenu);
    EXPECT_EQ(SceneName(), ChallengeGameManager::kMainSceneName);
}

TEST_F(ChallengeUnplayable, APathInThePlaceOfTheWaveIsNotLoaded) {
    // The key is written directly because SetWaveToPlay takes a number. The path names a record
    // that does exist, so a failed load cannot be what turns it away.
    engine::PlayerPrefs::SetString(ChallengeConfigurableSpawner::kWaveToPlayKey, "Challenge/SoldierData/Italian/Basic/Soldier");
    ChallengeTutorialController::challengeTutorialDone(true);
    game->LoadScene(ChallengeGameManager::kSceneName);
    game->Step(2);
    EXPECT_EQ(arena->refunds, 1);
    EXPECT_EQ(SceneName(), ChallengeGameManager::kMainSceneName);
}

TEST_F(ChallengeUnplayable, ACompletedEventIsNotPlayedAgain) {
    arena->event = MakeEvent(1, 3);
    // Waves 1 and 2 make up this event, so two wins complete it. Wave 2 is in range and has a
    // record, which leaves completion as the only obstacle.
    engine::PlayerPrefs::SetInt("Evt_winsAmount", 2);
    Load(2);
    game->Step(1);
    EXPECT_EQ(arena->refunds, 1);
    EXPECT_EQ(SceneName(), ChallengeGameManager::kMainSceneName);
}

TEST_F(ChallengeUnplayable, AWaveOutsideTheEventIsNotPlayed) {
    arena->event = MakeEvent(1, 3);
    // Wave 5 has a record of its own but lies past the exclusive end of 3.
    Load(5);
    game->Step(1);
    EXPECT_EQ(arena->refunds, 1);
}

// The archer is the event's hero in the skin the player picked for him; with no event in play, or a
// hero or skin with no drawing, a look that exists.
TEST_F(ChallengeScene, TheArcherIsTheEventsHeroInThePickedSkin) {
    struct Case {
        const char* hero;      // null: no event in play
        const char* selected;  // the stored pick, null for none
        const char* look;
    } cases[] = {
        {nullptr, nullptr, "ChallengeArcher/DravikanCommander_Base"},
        {"Vesta", nullptr, "ChallengeArcher/Vesta_Base"},
        {"Vesta", "Vesta_Awaken", "ChallengeArcher/Vesta_Awaken"},
        {"Gladiator", "Gladiator_Origin", "ChallengeArcher/Gladiator_Origin"},
        {"Nobody", nullptr, "ChallengeArcher/DravikanCommander_Base"},
    };
    // Stored picks are not cleared between cases, so the Vesta case without a pick has to come
    // before the one that stores Vesta_Awaken.
    for (const Case& c : cases) {
        if (c.hero) {
            arena->event = MakeEvent(1, 4);
            arena->event->heroName = c.hero;
        } else {
            arena->event.reset();
        }
        HeroesSkinsManager::ResetForTests();
        if (c.selected) {
            engine::PlayerPrefs::SetInt(std::string(c.selected) + "_unlocked", 1);
            // The key is built from the hero's name, so a case with a pick must also name a hero.
            engine::PlayerPrefs::SetString(std::string(c.hero) + HeroesSkinsManager::kSelectedSkinSuffix, c.selected);
        }
        Load(1);
        ASSERT_NE(archer(), nullptr);
        // A missing body part gives an empty string, so the comparison fails with a readable
        // message instead of a null access.
        auto sprite = [&](const char* part) {
            engine::Transform* t = archer()->transform()->Find(part);
            return t ? t->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite : std::string();
        };
        EXPECT_EQ(sprite("torsoObject"), std::string(c.look) + "_Torso") << (c.hero ? c.hero : "no event");
        EXPECT_EQ(sprite("ChallengeArcherLegs"), std::string(c.look) + "_Legs");
    }
}

} // namespace
