#include "framework/TarvelEngine.h"

#include <gtest/gtest.h>

#include "tests/support/StartupTestSupport.h"

namespace {

class TarvelEngineTest : public startup_test::StartupTest {
protected:
    TarvelEngine* MakeEngine() {
        auto* e = engine::GameObject::Create("TarvelEngine")->AddComponent<TarvelEngine>();
        TarvelEngine::CloudSaveGame = [this] {
            ++cloudSaves;
            // The hook itself puts the counter back to 0. When services are off it stays above the
            // limit, so the next AutoSave is due again at once.
            if (servicesAvailable) PlayerSaveController::timeSaveCounter = 0.0f;
        };
        return e;
    }
    void TearDown() override {
        // The hook is static and captures this fixture, so it must be cleared before the fixture
        // is destroyed.
        TarvelEngine::CloudSaveGame = nullptr;
        StartupTest::TearDown();
    }
    int Checkpoints() { return game().store().SaveCount(); }

    int cloudSaves = 0;
    bool servicesAvailable = true;
};

TEST_F(TarvelEngineTest, TheAutosaveWaitsNinetySecondsOfRealTimeAndTheTutorial) {
    auto* e = MakeEngine();
    // AutoSave is held back until this step is done; the next test leaves it unset.
    PlayerSaveController::tutorialSteps[26] = true;
    game().Step();
    engine::Time::SetTimeScale(0.0f);   // a paused battle does not stop the counter
    StepSeconds(89.0f);
    e->AutoSave();
    EXPECT_EQ(cloudSaves, 0);
    // 89 + 1 seconds reaches the limit of 90, still at time scale 0.
    StepSeconds(1.0f);
    engine::Time::SetTimeScale(1.0f);
    const int before = Checkpoints();
    e->AutoSave();
    EXPECT_EQ(cloudSaves, 1);
    EXPECT_GT(Checkpoints(), before);
    EXPECT_EQ(PlayerSaveController::timeSaveCounter, 0.0f);
    // The 90 seconds plus the single frame stepped before them.
    EXPECT_NEAR(PlayerSaveController::playTime, 90.0f + test::HeadlessGame::kFrame, 0.1f);
    e->AutoSave();
    EXPECT_EQ(cloudSaves, 1) << "the counter starts again from 0";
}

TEST_F(TarvelEngineTest, NoAutosaveBeforeTheTutorialStep) {
    auto* e = MakeEngine();
    game().Step();
    // Well past the 90-second limit, so only the unfinished tutorial step can be holding the save
    // back.
    StepSeconds(300.0f);
    const int before = Checkpoints();
    e->AutoSave();
    EXPECT_EQ(cloudSaves, 0);
    EXPECT_EQ(Checkpoints(), before);
}

TEST_F(TarvelEngineTest, WithoutGameServicesEveryLaterCallMakesACheckpoint) {
    servicesAvailable = false;
    auto* e = MakeEngine();
    PlayerSaveController::tutorialSteps[26] = true;
    game().Step();
    StepSeconds(91.0f);
    for (int i = 0; i < 3; ++i) {
        const int before = Checkpoints();
        Step();
        e->AutoSave();
        EXPECT_GT(Checkpoints(), before) << i;
    }
    EXPECT_EQ(cloudSaves, 3);
}

TEST_F(TarvelEngineTest, ASecondEngineDestroysItselfAndTheFirstKeepsItsPlayTime) {
    // Stored before the engine is made, because the engine reads it on creation.
    game().store().SetFloat("playTime", 500.0f);
    auto* first = MakeEngine();
    EXPECT_EQ(PlayerSaveController::playTime, 500.0f);
    game().Step();
    StepSeconds(10.0f);
    auto* second = MakeEngine();
    EXPECT_TRUE(second->IsDuplicate());
    // The duplicate goes away in this step, and its end must not remove the first engine's entry
    // from the injector.
    game().Step();
    EXPECT_EQ(TarvelInjector::the().InjectInstance<TarvelEngine>(), first);
    // 500 stored + 10 played + the first frame. Had the duplicate loaded the stored value again,
    // this would be back near 500.
    EXPECT_NEAR(PlayerSaveController::playTime, 510.0f + test::HeadlessGame::kFrame, 0.1f);
    engine::Destroy(first->gameObject());
    game().Step();
    // When the registered engine itself is destroyed, its entry goes too.
    EXPECT_FALSE(TarvelInjector::the().HasInstance<TarvelEngine>());
}

TEST_F(TarvelEngineTest, StatusIsRaisedEvenWhenUnchanged) {
    auto* c = engine::GameObject::Create("C")->AddComponent<AbstractTarvelEngineComponent>();
    int raised = 0;
    c->onStatusChange.AddCallback([&](ComponentStatus) { ++raised; });
    c->status(ComponentStatus::INITIALIZED);
    c->status(ComponentStatus::INITIALIZED);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(c->GetComponentDoneLoading());
    // Reaching INITIALIZED does not protect the component: 5 against 4 still moves it to TIME_OUT.
    c->CheckStatusTimedout(5, 4);
    EXPECT_EQ(c->status(), ComponentStatus::TIME_OUT);
}

} // namespace
