// What a device hears: the mixer's voices turned into samples. The renderer is
// fed through the same hand-over the window uses, from the mixer itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioData.h"
#include "engine/AudioListener.h"
#include "engine/AudioMixer.h"
#include "engine/AudioRender.h"
#include "engine/AudioSource.h"
#include "engine/EventSystem.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// Frame counts in the tests follow from this rate: the 0.1 s clip is 800 frames and the 0.05 s
// loop is 400.
constexpr int kRate = 8000;

// A clip of constant level 0.5 at the output rate, so one sample is one frame.
std::shared_ptr<const AudioPcm> Flat(double seconds) {
    auto pcm = std::make_shared<AudioPcm>();
    pcm->rate = kRate;
    // A 16-bit sample of 16384 is half of the full scale of 32768, which gives the leading 0.5 in
    // the levels expected below.
    pcm->samples.assign(static_cast<size_t>(seconds * kRate), 16384);
    return pcm;
}

class AudioRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventSystem::Install(game.engine());
        AudioClip::ClearRegistry();
        // These lengths match those of shortPcm and loopPcm, so the mixer and the renderer agree
        // on where a clip ends.
        short_ = AudioClip::Register("Sounds/Short", 0.1f);
        long_ = AudioClip::Register("Sounds/Loop", 0.05f);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    void TearDown() override { AudioClip::ClearRegistry(); }

    // Hands the mixer's voices over as the window does, then renders.
    std::vector<float> Hear(int frames) {
        std::vector<RenderVoice> voices;
        // The full list of voices is built anew on each call, so a change of volume, pitch or
        // pause reaches the renderer with the next Hear. The game is not stepped here; only the
        // rendered frames move the sound on.
        for (const Mixer::VoiceMix& m : Mixer::Mix()) {
            RenderVoice v;
            v.id = m.id;
            // A clip carries no samples here, so they are chosen by pointer: anything other than
            // short_ gets the loop's.
            v.pcm = m.clip == short_ ? shortPcm : loopPcm;
            v.gain = m.gain;
            v.pitch = m.pitch;
            v.loop = m.loop;
            v.running = m.running;
            v.position = m.position;
            voices.push_back(v);
        }
        renderer.Submit(std::move(voices));
        // Two floats a frame, left and right interleaved.
        std::vector<float> out(2 * static_cast<size_t>(frames));
        renderer.Render(out.data(), frames);
        return out;
    }
    // Reads the left sample of the last frame, by which time a short glide at the start of the
    // buffer has settled.
    static float Level(const std::vector<float>& out) { return out.empty() ? 0.0f : out[out.size() - 2]; }
    static float Peak(const std::vector<float>& out) {
        float p = 0;
        for (float s : out) p = std::max(p, std::fabs(s));
        return p;
    }

    test::HeadlessGame game;
    const AudioClip* short_ = nullptr;
    const AudioClip* long_ = nullptr;
    std::shared_ptr<const AudioPcm> shortPcm = Flat(0.1), loopPcm = Flat(0.05);
    AudioSource* source = nullptr;
    AudioRenderer renderer{kRate};
};

} // namespace

TEST_F(AudioRenderTest, VolumesMultiplyAndFollowTheSourceAndTheListener) {
    source->volume = 0.5f;
    source->PlayOneShot(short_, 0.8f);
    // Two buffers of 200 frames are heard in this test, 400 of the clip's 800, so it cannot run
    // out before the second level is read.
    auto out = Hear(200);
    EXPECT_NEAR(Level(out), 0.5f * 0.5f * 0.8f, 1e-3);
    EXPECT_FLOAT_EQ(out[out.size() - 1], out[out.size() - 2]) << "both channels";

    // A fade on the source is heard as it happens; the listener scales everything.
    source->volume = 1.0f;
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(Level(Hear(200)), 0.5f * 0.8f * 0.5f, 1e-3);
    // The listener's volume is static and would carry over into later tests.
    AudioListener::Reset();
}

TEST_F(AudioRenderTest, AOneShotEndsWithItsClipAndAStopFadesOutAtOnce) {
    source->PlayOneShot(short_);
    auto first = Hear(kRate / 10 + 100);   // past the clip's end
    EXPECT_GT(Peak(first), 0.4f);
    EXPECT_EQ(Level(first), 0.0f) << "the clip ran out";
    EXPECT_EQ(Peak(Hear(400)), 0.0f) << "a finished voice is not started again";

    source->clip = long_;
    source->loop = true;
    source->Play();
    // One second is 8000 frames, or twenty passes through the 400-frame loop.
    EXPECT_GT(Level(Hear(kRate)), 0.4f) << "a loop plays on past its length";
    source->Stop();
    // The glide has to finish within these 200 frames, 25 ms, for the last sample to be zero and
    // no voice to be left sounding.
    auto stopped = Hear(200);
    EXPECT_EQ(Level(stopped), 0.0f);
    EXPECT_LT(std::fabs(stopped[0]), 0.5f) << "it glides down rather than cutting off";
    EXPECT_EQ(renderer.Sounding(), 0);
}

TEST_F(AudioRenderTest, PauseHoldsTheVoiceSilentWhereItIsAndPitchChangesTheLength) {
    source->clip = short_;
    source->Play();
    Hear(kRate / 20);   // half the clip
    AudioListener::SetPause(true);
    // The pause lasts ten times the clip's length, so a voice that kept running silently would
    // have nothing left to resume.
    EXPECT_EQ(Level(Hear(kRate)), 0.0f);
    AudioListener::SetPause(false);
    // Plays 200 frames of the second half, which leaves at most 200, so the 400 asked for next run
    // past the end.
    auto resumed = Hear(kRate / 20 - 200);
    EXPECT_GT(Level(resumed), 0.4f) << "the rest of the clip is still there";
    EXPECT_EQ(Level(Hear(400)), 0.0f) << "and then it ends";

    source->pitch = 2.0f;
    source->Play();
    // At pitch 2 the 800 samples last 400 frames, and 410 are rendered.
    auto fast = Hear(kRate / 20 + 10);
    EXPECT_EQ(Level(fast), 0.0f) << "twice the pitch: over in half the time";
}
