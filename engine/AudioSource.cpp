/*
 * Turns component calls into mixer voices. voice_ holds the id of the main play, or 0 for none,
 * while one-shots keep no id here. Pause, UnPause and time therefore reach only the main play, and
 * Stop reaches the one-shots through the mixer's match by source.
 */
#include "engine/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Log::Warning(std::string("AudioSource on '") + name() + "': cannot " + what + " while inactive or disabled");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!clip) {
        Log::Warning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    // Ends only the main voice, so one-shots ring on; the mixer ignores an id that has already
    // gone.
    if (voice_) Mixer::Stop(voice_);
    // Mute, pitch and loop are taken as they are now; volume is not passed, since the mixer reads
    // it live.
    voice_ = Mixer::Start(*clip, this, name(), mute ? 0.0f : 1.0f, pitch, loop, false, transform()->position());
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!oneShot) {
        Log::Warning("AudioSource on '" + name() + "': PlayOneShot without a clip");
        return;
    }
    Mixer::Start(*oneShot, this, name(), mute ? 0.0f : Mathf::Clamp01(volumeScale), pitch, false, true,
                 transform()->position());
}

void AudioSource::Stop() {
    Mixer::StopAll(this);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (voice_) Mixer::SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (voice_) Mixer::SetPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    if (voice_ && Mixer::IsVoicePlaying(voice_)) return true;
    return Mixer::AnyOneShotPlaying(this);
}

float AudioSource::time() const { return voice_ ? Mixer::VoiceTime(voice_) : 0.0f; }

void AudioSource::PlayClipAtPoint(const AudioClip* clip, Vec3 position, float volume) {
    if (!clip) {
        Log::Warning("PlayClipAtPoint without a clip");
        return;
    }
    // Without a source, the sound outlives any emitter's Stop or disabling.
    Mixer::Start(*clip, nullptr, Mixer::kPointSourceName, Mathf::Clamp01(volume), 1.0f, false, true, position);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace engine
