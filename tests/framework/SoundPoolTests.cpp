/*
 * Checks that SoundPool draws one of its clips and plays it once through a source or at a
 * position. The fixture empties the mixer history and fills a pool with three clips and a volume
 * modifier of 0.5; the tests compare the returned clip with the play the mixer recorded. An empty
 * pool gives null from the play methods but an exception from GetRandomSound.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "framework/SoundPool.h"
#include "tests/support/HeadlessGame.h"

namespace {

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Mixer::Reset();
        pool.audios = {engine::AudioClip::Register("Sounds/Hit1"), engine::AudioClip::Register("Sounds/Hit2"),
                       engine::AudioClip::Register("Sounds/Hit3")};
        pool.volumeModifier = 0.5f;
        auto* go = engine::GameObject::Create("Speaker");
        source = go->AddComponent<engine::AudioSource>();
        // Keeps the source from adding a play of its own, which would upset the count of 1.
        source->playOnAwake = false;
    }
    test::HeadlessGame game;
    SoundPool pool;
    engine::AudioSource* source = nullptr;
};

TEST_F(Sounds, PlaysOneRandomClipOnceAtTheModifiedVolume) {
    const engine::AudioClip* clip = pool.PlayRandomSound(source, 0.8f);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(engine::Mixer::Played().size(), 1u);
    const engine::SoundPlay& play = engine::Mixer::Played().back();
    EXPECT_EQ(play.clip, clip->path());
    EXPECT_TRUE(play.oneShot);
    // The caller's volume times the pool's modifier: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(play.volume, 0.4f);

    // The history is not cleared in between, so the checks below read the newest play with back().
    const engine::AudioClip* atPoint = pool.PlayRandomSoundAtPosition({1, 2, 3}, 1.0f);
    ASSERT_NE(atPoint, nullptr);
    EXPECT_EQ(engine::Mixer::Played().back().clip, atPoint->path());
    EXPECT_FLOAT_EQ(engine::Mixer::Played().back().volume, 0.5f);
}

TEST_F(Sounds, NothingPlaysWithoutClipsOrSource) {
    EXPECT_EQ(pool.PlayRandomSound(nullptr, 1.0f), nullptr);
    SoundPool empty;
    EXPECT_EQ(empty.PlayRandomSound(source, 1.0f), nullptr);
    EXPECT_EQ(empty.PlayRandomSoundAtPosition({}, 1.0f), nullptr);
    EXPECT_TRUE(engine::Mixer::Played().empty());
    // The bare draw has no null result for an empty pool, so a direct caller must make sure there
    // are clips.
    EXPECT_THROW(empty.GetRandomSound(), std::out_of_range);
}

TEST_F(Sounds, EveryClipCanBeDrawn) {
    std::set<const engine::AudioClip*> seen;
    // With even odds the chance that 200 draws miss one of three clips is about 3 * (2/3)^200, far
    // too small to make the test flaky.
    for (int i = 0; i < 200; ++i) seen.insert(pool.GetRandomSound());
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
