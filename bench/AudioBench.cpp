/*
 * Times one audio frame from end to end: the mixer's list of voices is copied into render voices,
 * submitted to a renderer and rendered to a float buffer. Voices, decoded clips and the buffer are
 * set up once, outside the timed loop, so the iterations share them and measure only the repeated
 * hand-over and rendering.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "content/Content.h"
#include "content/Sounds.h"
#include "engine/AudioClip.h"
#include "engine/AudioData.h"
#include "engine/AudioMixer.h"
#include "engine/AudioRender.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

// One frame of sound with 32 voices: the game's hand-over from the mixer (as the
// window's device makes it) and the device's samples for a 30th of a second.
void BM_MixerFrame32Voices(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine e;
    content::RegisterAll();
    engine::AudioBank bank;
    const char* clips[] = {"Sounds/Battle/Melee_0", "Sounds/Battle/Melee_1", "Sounds/Battle/Die_0", "Sounds/Battle/WallArrow_0",
                           "Sounds/Battle/TowerShoot_0", "Sounds/Battle/BoulderHit_0", "Sounds/Battle/Throw_0"};
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        auto* s = engine::GameObject::Create("Voice")->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->loop = true;   // every voice sounds all through the run
        // Pitches run from 0.9 to 1.09 and repeat after 20 voices, so voice 20 is back at 0.9.
        s->pitch = 0.9f + 0.01f * static_cast<float>(i % 20);
        // Voice 0 plays the music; the rest cycle through the seven effects, so voice 8 takes
        // clips[1].
        s->clip = i == 0 ? engine::AudioClip::Load("Sounds/Music/Wave") : content::SoundClip(clips[i % 7], 0.5f);
        s->volume = 0.5f;
        s->Play();
        sources.push_back(s);
    }
    // Requests each clip up front and waits, keeping decoding out of the timings.
    for (const auto& v : engine::Mixer::Mix()) bank.Get(*v.clip);
    bank.WaitIdle();
    engine::AudioRenderer renderer(44100);
    // 44100 / 30 gives 1470 sample frames, and with two floats for each the buffer holds 2940.
    constexpr int kFrames = 44100 / 30;
    std::vector<float> out(2 * kFrames);
    auto frame = [&] {
        std::vector<engine::RenderVoice> voices;
        for (const auto& m : engine::Mixer::Mix()) {
            engine::RenderVoice v;
            v.id = m.id;
            v.pcm = bank.Get(*m.clip);
            v.gain = m.gain;
            v.pitch = m.pitch;
            v.loop = m.loop;
            v.running = m.running;
            v.position = m.position;
            voices.push_back(std::move(v));
        }
        renderer.Submit(std::move(voices));
        renderer.Render(out.data(), kFrames);
    };
    // One untimed pass first, so the renderer's first sight of these voices is not measured.
    frame();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = renderer.Sounding();
    state.counters["mixer_voices"] = static_cast<double>(engine::Mixer::Mix().size());
    state.counters["decoded_MB"] = static_cast<double>(bank.ResidentBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MixerFrame32Voices)->Unit(benchmark::kMillisecond);

} // namespace
