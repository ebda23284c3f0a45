/*
 * Holds one global volume and pause flag: the mixer reads the volume at each Mix, while a pause is
 * pushed into the mixer's clock, so every voice's elapsed time stops together.
 */
#include "engine/AudioListener.h"

#include "engine/AudioMixer.h"
#include "engine/Math.h"

namespace engine {

namespace {
float listenerVolume = 1.0f;
bool listenerPaused = false;
} // namespace

float AudioListener::volume() { return listenerVolume; }
void AudioListener::SetVolume(float v) { listenerVolume = Mathf::Clamp01(v); }
bool AudioListener::pause() { return listenerPaused; }
void AudioListener::SetPause(bool paused) {
    listenerPaused = paused;
    Mixer::SetClockPaused(paused);
}
void AudioListener::Reset() {
    listenerVolume = 1.0f;
    listenerPaused = false;
    Mixer::SetClockPaused(false);
}

} // namespace engine
