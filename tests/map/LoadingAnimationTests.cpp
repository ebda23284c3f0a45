/*
 * Counts the frames from the moment the loading screen is instantiated until the main scene is
 * built. Start registers a main scene whose builder only raises a counter, and FramesToActivate
 * steps the game one frame at a time until that counter moves, so the returned count is the
 * measured wait.
 */
#include "map/LoadingAnimation.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

// The loading screen over a stand-in main scene that takes `loadFrames` frames to load.
class LoadingAnimationTest : public ::testing::Test {
protected:
    void Start(int loadFrames, MapMode mode) {
        ResetMapStatics();
        engine::EngineSettings settings;
        settings.asyncLoadFrames = loadFrames;
        game = std::make_unique<test::HeadlessGame>(settings);
        content::RegisterMapScene();
        engine::SceneManager::Register("MainScene", [this] { ++built; });
        MapController::mapMode = mode;
        loading = engine::Resources::Instantiate(UIWindowAttack::kLoadingTemplate)->GetComponent<LoadingAnimation>();
    }
    void TearDown() override {
        game.reset();
        engine::SceneManager::ClearRegistry();
        ResetMapStatics();
    }
    // Frames until the main scene is built.
    int FramesToActivate() {
        int frames = 0;
        // The cap ends the loop when the scene is not built; the 1000 it then returns fails the
        // upper bounds below.
        while (built == 0 && frames < 1000) {
            game->Step(1);
            ++frames;
        }
        return frames;
    }
    std::unique_ptr<test::HeadlessGame> game;
    LoadingAnimation* loading = nullptr;
    int built = 0;
};

TEST_F(LoadingAnimationTest, AFastLoadStillWaitsFourSecondsOfGameTime) {
    Start(3, MapMode::Invasion);
    EXPECT_EQ(loading->imageBackground->sprite, LoadingAnimation::kAttackBackground);
    const int frames = FramesToActivate();
    // Four seconds at 30 frames a second make 120 frames; three more are allowed for the
    // hand-over.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 123);
}

TEST_F(LoadingAnimationTest, ASlowLoadActivatesWhenItHasLoaded) {
    Start(200, MapMode::DefendColony);
    EXPECT_EQ(loading->imageBackground->sprite, LoadingAnimation::kDefenceBackground);
    const int frames = FramesToActivate();
    EXPECT_GE(frames, 200);
    EXPECT_LE(frames, 203);
}

TEST_F(LoadingAnimationTest, FrozenGameTimeHoldsTheActivation) {
    Start(3, MapMode::Invasion);
    engine::Time::SetTimeScale(0.0f);
    // At normal speed 300 frames would be ten seconds, well past both the load and the wait.
    game->Step(300);
    EXPECT_EQ(built, 0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_LE(FramesToActivate(), 123);
}

} // namespace
} // namespace map_test
