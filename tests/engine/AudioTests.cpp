/*
 * Checks the mixer's bookkeeping without rendering samples: which sounds count as playing, for how
 * long, and what is recorded about each play. Sources hand their plays to the static Mixer, which
 * keeps a lasting list of plays and a list of what sounds now. The tests move time with game steps
 * and compare both lists with isPlaying on the source. Clips come from a static registry by path,
 * so SetUp fills it anew and TearDown empties it.
 */
#include <gtest/gtest.h>

#include "engine/AudioClip.h"
#include "engine/AudioListener.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventSystem::Install(game.engine());   // a fresh mixer
        AudioClip::ClearRegistry();
        AudioClip::Register("Sounds/Click", 0.2f);
        AudioClip::Register("Sounds/Music/Map", 3.0f);
        auto* go = GameObject::Create("Global Sound #1");
        source = go->AddComponent<AudioSource>();
    }
    void TearDown() override { AudioClip::ClearRegistry(); }
    test::HeadlessGame game;
    AudioSource* source = nullptr;
};

} // namespace

TEST_F(AudioTest, ClipsByPath) {
    EXPECT_EQ(AudioClip::Load("Sounds/Click")->length(), 0.2f);
    // The name is the last part of the path.
    EXPECT_EQ(AudioClip::Load("Sounds/Click")->name(), "Click");
    EXPECT_EQ(AudioClip::Register("Sounds/Horn")->length(), AudioClip::kDefaultLength);
    // A negative length is replaced by the default, just as an omitted one is.
    EXPECT_EQ(AudioClip::Register("Sounds/Bad", -1.0f)->length(), AudioClip::kDefaultLength);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sounds/Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sounds/Nope"));
}

TEST_F(AudioTest, OneShotIsRecordedAndPlaysForItsLength) {
    game.Step(3);
    source->volume = 0.5f;
    source->PlayOneShot(AudioClip::Load("Sounds/Click"), 0.8f);
    ASSERT_EQ(Mixer::Played().size(), 1u);
    const SoundPlay& p = Mixer::Played().back();
    EXPECT_EQ(p.clip, "Sounds/Click");
    EXPECT_EQ(p.source, "Global Sound #1");
    // The source's volume times the play's own scale: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(p.volume, 0.4f);
    EXPECT_EQ(p.length, 0.2f);
    EXPECT_TRUE(p.oneShot);
    EXPECT_EQ(p.frame, 3);
    EXPECT_TRUE(source->isPlaying());

    // It runs on real time: a frozen game does not hold it.
    Time::SetTimeScale(0);
    game.StepSeconds(0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(Mixer::IsPlaying("Sounds/Click"));
    // That makes 0.25 s in all, past the clip's 0.2 s. The sound leaves Playing, but its entry
    // among the plays remains.
    game.StepSeconds(0.15f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Mixer::Playing().empty());
    EXPECT_TRUE(Mixer::WasPlayed("Sounds/Click"));
}

TEST_F(AudioTest, MainPlayLoopsFollowsVolumeAndStops) {
    source->clip = AudioClip::Load("Sounds/Music/Map");
    source->loop = true;
    source->Play();
    game.StepSeconds(10);
    ASSERT_TRUE(source->isPlaying());
    source->volume = 0.25f;   // a fade reads and writes the live volume
    auto playing = Mixer::Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_FLOAT_EQ(playing[0].volume, 0.25f);
    // Three full loops take 9 s of the 10, leaving 1 s.
    EXPECT_NEAR(source->time(), 1.0f, 0.05f);   // 10 s into a 3 s loop

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Without a loop, pitch 2 halves the time it plays.
    source->loop = false;
    source->pitch = 2;
    source->Play();
    // At pitch 2 the 3 s clip lasts 1.5 s, so it still sounds at 1.4 s and is over at 1.6 s.
    game.StepSeconds(1.4f);
    EXPECT_TRUE(source->isPlaying());
    game.StepSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());
    // Two calls to Play were made; pausing and resuming add no play.
    EXPECT_EQ(Mixer::PlayCount("Sounds/Music/Map"), 2);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySound) {
    source->PlayOneShot(AudioClip::Load("Sounds/Click"));
    AudioListener::SetPause(true);
    // A second is five times the clip's length, so the sound survives only if its own clock stands
    // still during the pause.
    game.StepSeconds(1);
    EXPECT_FALSE(source->isPlaying());
    AudioListener::SetPause(false);
    EXPECT_TRUE(source->isPlaying());
    game.StepSeconds(0.3f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PointPlaysAndInactiveSources) {
    // This play has no source of its own, so it is recorded under a fixed name together with its
    // position.
    AudioSource::PlayClipAtPoint(AudioClip::Load("Sounds/Click"), {1, 2, 3}, 0.6f);
    EXPECT_EQ(Mixer::Played().back().source, Mixer::kPointSourceName);
    EXPECT_EQ(Mixer::Played().back().position, (Vec3{1, 2, 3}));

    // An inactive source plays nothing; deactivating one stops it.
    source->PlayOneShot(AudioClip::Load("Sounds/Music/Map"));
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    LogCapture log;
    source->PlayOneShot(AudioClip::Load("Sounds/Click"));
    // The two are the play at a point and the music. The click asked of the inactive source leaves
    // no record, only a warning.
    EXPECT_EQ(Mixer::Played().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AudioTest, WhatIsPlayingFollowsClipLengthsAndSourcesBetweenTwoLooksInOneFrame) {
    // Nothing of the real clock moves between these looks: what changes is a
    // clip's length, the sources and the sounds stopped.
    game.Step();
    const AudioClip* click = AudioClip::Load("Sounds/Click");
    source->PlayOneShot(click);
    AudioSource::PlayClipAtPoint(click, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Mixer::Playing().size(), 2u);
    game.StepSeconds(0.1f);
    EXPECT_TRUE(source->isPlaying());
    // Re-registered shorter than it has played: over at the next look.
    AudioClip::Register("Sounds/Click", 0.05f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Mixer::Playing().empty());
    // The two earlier sounds had played 0.1 s, less than the length restored here. The count of
    // two below shows that they do not come back: once a look has found a sound over, it is gone
    // for good.
    AudioClip::Register("Sounds/Click", 0.2f);

    auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    // This pointer was loaded before the path was registered twice more, so registering again must
    // leave clips already handed out valid.
    other->PlayOneShot(click);
    source->PlayOneShot(click);
    EXPECT_TRUE(other->isPlaying());
    // Stopping a source that plays nothing touches no other sound.
    auto* silent = GameObject::Create("Silent")->AddComponent<AudioSource>();
    silent->Stop();
    EXPECT_EQ(Mixer::Playing().size(), 2u);
    other->Stop();
    EXPECT_FALSE(other->isPlaying());
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(Mixer::Playing().size(), 1u);
    EXPECT_EQ(Mixer::Playing()[0].source, "Global Sound #1");
    // A source that goes takes its sounds with it.
    other->PlayOneShot(click);
    Destroy(other->gameObject());
    // The step lets the destruction take effect. It is far shorter than the 0.2 s click, so the
    // sound of the remaining source is still there.
    game.Step();
    ASSERT_EQ(Mixer::Playing().size(), 1u);
    EXPECT_EQ(Mixer::Playing()[0].source, "Global Sound #1");
}
