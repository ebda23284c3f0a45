/*
 * These tests lead the tutorial through its stages: a touch hint, a hold hint after the first tap,
 * a simple dummy, a shielded one and then the real wave. A tap, a kill or a delay sets off each
 * next stage, so the clock is moved just short of a limit, checked, and moved past it. The done
 * flag is set only when the shielded dummy dies.
 */
#include "challenge/ChallengeTutorialTouch.h"
#include "tests/challenge/ChallengeFixture.h"

using namespace challenge_test;

namespace {

class ChallengeTutorial : public ChallengeScene {
protected:
    void SetUp() override {
        ChallengeScene::SetUp();
        Load(1, false);
        touch = engine::GameObject::Find("ChallengeTutorialTouch")->GetComponent<ChallengeTutorialTouch>();
    }
    // Dummies are told from the wave's enemies by their object name alone.
    std::vector<ChallengeEnemyBehaviour*> Dummies() {
        std::vector<ChallengeEnemyBehaviour*> out;
        for (auto* e : Enemies())
            if (e->gameObject()->name.find("TargetDummy") != std::string::npos) out.push_back(e);
        return out;
    }
    ChallengeTutorialTouch* touch = nullptr;
};

TEST_F(ChallengeTutorial, WithoutATouchTheHintLoopsAndNoDummyComes) {
    // The total stands at three while only two dummies ever come, so killing both cannot end the
    // scene as a win.
    EXPECT_EQ(manager()->waveTotalUnits, 3);
    EXPECT_FALSE(spawner()->started);
    game->StepSeconds(20);
    EXPECT_EQ(touch->state, ChallengeTutorialTouch::TutorialState::TOUCH);
    EXPECT_TRUE(Dummies().empty());
    EXPECT_TRUE(archer()->tutorialPowerOff);
}

TEST_F(ChallengeTutorial, OneTouchThenTwoDummiesThenTheWave) {
    game->StepSeconds(1.1f);   // past the first reload
    engine::Input::FeedTap(0, {200, 360});
    game->Step(2);
    EXPECT_EQ(touch->state, ChallengeTutorialTouch::TutorialState::HOLD);
    EXPECT_FALSE(archer()->tutorialPowerOff);
    game->StepSeconds(4.8f);
    EXPECT_TRUE(Dummies().empty());
    game->StepSeconds(0.3f);   // the hold hint ends 5 s after the draw began
    EXPECT_EQ(touch->state, ChallengeTutorialTouch::TutorialState::TOUCH);
    game->StepSeconds(0.5f);
    ASSERT_EQ(Dummies().size(), 1u);
    ChallengeEnemyBehaviour* simple = Dummies()[0];
    // Fading in, it cannot be hit.
    EXPECT_FALSE(simple->bodyColliders[0]->gameObject()->activeSelf());
    game->StepSeconds(1.1f);
    EXPECT_TRUE(simple->bodyColliders[0]->gameObject()->activeSelf());
    simple->Hit(1, ChallengeEnemyPart::Body);
    game->StepSeconds(0.45f);
    EXPECT_EQ(Dummies().size(), 1u);   // the dead simple dummy only
    game->StepSeconds(0.1f);
    auto dummies = Dummies();
    ASSERT_EQ(dummies.size(), 2u);
    // The dead simple dummy is still listed first, so the new one is the second entry.
    ChallengeEnemyBehaviour* shielded = dummies[1];
    EXPECT_TRUE(shielded->hasShield());
    game->StepSeconds(1.1f);
    EXPECT_FALSE(ChallengeTutorialController::challengeTutorialDone());
    // Hit is called for the body directly, so the blow goes past the standing shield and kills at
    // once.
    shielded->Hit(1, ChallengeEnemyPart::Body);
    EXPECT_TRUE(ChallengeTutorialController::challengeTutorialDone());
    EXPECT_FALSE(manager()->waveFinished);   // two dummies of three never win
    game->StepSeconds(1.1f);
    EXPECT_TRUE(spawner()->started);
    // The wave brings its own total, and the expired count is back at zero, so the two dummies do
    // not count towards it.
    EXPECT_EQ(manager()->waveTotalUnits, spawner()->waveConfiguration->unitCount());
    EXPECT_EQ(manager()->unitsExpired(), 0);
}

TEST_F(ChallengeTutorial, LeavingBeforeTheSecondDummyLeavesTheFlagUnset) {
    game->StepSeconds(1.1f);
    engine::Input::FeedTap(0, {200, 360});
    // Long enough for the 5 s hold hint, the wait for the dummy and its fade-in.
    game->StepSeconds(6.5f);
    ASSERT_EQ(Dummies().size(), 1u);
    Dummies()[0]->Hit(1, ChallengeEnemyPart::Body);
    // The reload comes at once after the kill, before the shielded dummy has had time to appear.
    game->LoadScene(ChallengeGameManager::kSceneName);
    game->Step(1);
    EXPECT_FALSE(ChallengeTutorialController::challengeTutorialDone());
    // With the flag unset the tutorial starts over, holding the total at three again.
    EXPECT_EQ(manager()->waveTotalUnits, 3);
}

} // namespace
