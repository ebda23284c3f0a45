/*
 * Exercises the music volume fades and track changes. The volume moves towards a target at a speed
 * per second of game time; target and speed depend on the world screen unless a modifier is given.
 * A track change first fades the old track out, then swaps the clip and fades the new one in.
 * Tests set the screen through a field and read volume and clip from the controller's audio
 * source.
 */
#include "framework/MusicController.h"

#include "engine/Engine.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class MusicControllerTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // Set before the controller is created, so that its first target already comes from this
        // screen value. The lambda reads the field at each call, so a test changes screen by
        // assigning it.
        WorldScreenSource::reader = [this] { return worldScreen; };
        music = engine::Resources::Instantiate(content::kMusicControllerTemplate)->GetComponent<MusicController>();
    }
    float volume() const { return music->audioSource->volume; }
    std::string playing() const { return music->audioSource->clip ? music->audioSource->clip->path() : ""; }

    int worldScreen = 0;
    MusicController* music = nullptr;
};

TEST_F(MusicControllerTest, StartsTheHomeTrackSilentAndFadesItInInGameTime) {
    EXPECT_EQ(TarvelInjector::the().InjectInstance<MusicController>(), music);
    EXPECT_EQ(playing(), "Sounds/Music/Upgrade");
    EXPECT_TRUE(engine::Mixer::IsPlaying("Sounds/Music/Upgrade"));
    EXPECT_EQ(volume(), 0.0f);
    // The target is base * modifier * 0.9, here 0.85 * 1 * 0.9 = 0.765.
    EXPECT_FLOAT_EQ(music->volumeTarget, 0.85f * 1.0f * 0.9f);
    EXPECT_FLOAT_EQ(music->fadeSpeed, 0.5f);

    game->Step(30);   // 1 s at 0.5 a second
    EXPECT_NEAR(volume(), 0.5f, 1e-4f);
    // Two seconds at 0.5 would reach 1.0, so the volume has to stop at 0.765.
    game->Step(30);
    EXPECT_FLOAT_EQ(volume(), music->volumeTarget) << "never past the target";
}

struct ScreenCase {
    int screen;
    float speed;
    float base;
};

TEST_F(MusicControllerTest, TargetAndSpeedFollowTheWorldScreen) {
    const ScreenCase cases[] = {{0, 0.5f, 0.85f}, {1, 0.5f, 0.85f}, {2, 0.2f, 0.85f},
                                {3, 0.5f, 0.65f}, {4, 0.5f, 0.85f}, {5, 0.5f, 0.65f}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.screen);
        worldScreen = c.screen;
        // A modifier of -1 means none is given, and the screen decides both speed and base.
        music->SetStatus(false, false, -1.0f);
        EXPECT_FLOAT_EQ(music->fadeSpeed, c.speed);
        EXPECT_FLOAT_EQ(music->volumeTarget, c.base * 0.9f);
    }
    worldScreen = 7;   // unknown: nothing changes
    music->SetStatus(false, false, -1.0f);
    // Still the value from screen 5, the last case of the loop.
    EXPECT_FLOAT_EQ(music->volumeTarget, 0.65f * 0.9f);

    music->SetStatus(false, false, 0.5f);   // an explicit modifier
    EXPECT_FLOAT_EQ(music->fadeSpeed, 0.5f);
    // With a modifier given, the base is 1 whatever the screen, even the unknown one set above: 1
    // * 0.5 * 0.9 = 0.45.
    EXPECT_FLOAT_EQ(music->volumeTarget, 1.0f * 0.5f * 0.9f);
}

TEST_F(MusicControllerTest, TrackChangeFadesOutSwapsAndFadesInByScreen) {
    // The first argument makes the volume jump to its target, so the fade-out starts from a known
    // 0.765.
    music->SetStatus(true, false, -1.0f);
    const float start = volume();
    EXPECT_FLOAT_EQ(start, 0.765f);
    worldScreen = 1;
    music->ChangeTrack(MusicController::WAVE_INDEX, -1.0f);
    EXPECT_TRUE(music->isChangingTrack());
    EXPECT_FLOAT_EQ(music->fadeSpeed, 0.5f);
    EXPECT_FLOAT_EQ(music->volumeTarget, start) << "a change keeps the target";

    game->Step(30);
    EXPECT_NEAR(volume(), start - 0.5f, 1e-4f);
    EXPECT_EQ(playing(), "Sounds/Music/Upgrade");
    // About 0.265 is left, which at 0.5 a second takes some 16 frames, inside the limit of 30.
    ASSERT_TRUE(game->StepUntil([&] { return !music->isChangingTrack(); }, 30));
    EXPECT_EQ(playing(), "Sounds/Music/Wave");
    EXPECT_TRUE(engine::Mixer::IsPlaying("Sounds/Music/Wave"));
    EXPECT_FALSE(engine::Mixer::IsPlaying("Sounds/Music/Upgrade"));
    EXPECT_EQ(music->currentTrackIndex, MusicController::WAVE_INDEX);
    EXPECT_FLOAT_EQ(music->volumeTarget, 0.85f * 0.9f);
    game->Step(30);
    // The swap may fall partway through a frame's worth of fading. One frame moves the volume by
    // 0.5 / 30, about 0.017, which the tolerance covers.
    EXPECT_NEAR(volume(), 0.5f, 0.02f);
}

TEST_F(MusicControllerTest, FadesStallWhileFrozenAndFollowTheBattleSpeed) {
    music->SetStatus(true, false, -1.0f);
    music->ChangeTrack(MusicController::PRE_INVASION_INDEX, -1.0f);
    // This track has a slower fade of its own, 0.15 a second.
    EXPECT_FLOAT_EQ(music->fadeSpeed, 0.15f);

    engine::Time::SetTimeScale(0.0f);
    game->Step(90);
    EXPECT_FLOAT_EQ(volume(), 0.765f);
    EXPECT_TRUE(music->isChangingTrack());

    engine::Time::SetTimeScale(2.0f);
    game->Step(30);   // 2 s of game time
    // 30 frames at scale 2 are 2 s of game time, and 2 * 0.15 = 0.3.
    EXPECT_NEAR(volume(), 0.765f - 0.3f, 1e-3f);
}

TEST_F(MusicControllerTest, ChangeToThePlayingTrackOnlyRetargetsTheFade) {
    // Asking for the track that already plays starts no fade-out: the opening fade-in goes on and
    // reaches 0.5 after 1 s.
    music->ChangeTrack(MusicController::UPGRADE_INDEX, -1.0f);
    EXPECT_FALSE(music->isChangingTrack());
    game->Step(30);
    EXPECT_EQ(playing(), "Sounds/Music/Upgrade");
    EXPECT_NEAR(volume(), 0.5f, 1e-4f);
}

TEST_F(MusicControllerTest, MusicSwitchSilencesAndForcedOnJumpsToTheTarget) {
    game->Step(30);
    // The switch is static and shared between tests, and it is turned on again below.
    PlayerSaveController::isMusic = false;
    music->SetStatus(true, false, -1.0f);
    EXPECT_EQ(music->volumeTarget, 0.0f);
    music->ChangeTrack(MusicController::MAP_INDEX, -1.0f);
    game->Step(60);
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_EQ(playing(), "Sounds/Music/Upgrade") << "a change waits until music is on";

    PlayerSaveController::isMusic = true;
    music->ChangeTrack(MusicController::UPGRADE_INDEX, -1.0f);
    music->SetStatus(true, false, -1.0f);
    // The jump works from silence too: the volume is at its target with no frame stepped.
    EXPECT_FLOAT_EQ(volume(), 0.765f);
}

} // namespace
