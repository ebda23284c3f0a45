#pragma once
// A sound emitter on an object. The headless mixer (engine/AudioMixer.h) keeps
// what it plays; a sound plays for its clip's length in real time.
//
//   source->clip = engine::AudioClip::Load("Sounds/Music/Map");
//   source->loop = true;
//   source->Play();
//   source->PlayOneShot(engine::AudioClip::Load("Sounds/Click"), 0.8f);
#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;         // 0..1; read live, so fades change what is heard
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;     // plays `clip` when enabled

    // Plays `clip` from the start (a running play of it restarts). Nothing but a
    // warning on an inactive object or disabled source, or without a clip.
    void Play();
    // Plays a clip over whatever plays, at volume x volumeScale; not stopped by Play.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    void Stop();   // stops the main play and the one-shots
    void Pause();
    void UnPause();
    // The main play (not paused, not finished) or a one-shot is playing.
    bool isPlaying() const;
    // Seconds into the main play's clip.
    float time() const;

    // Fire and forget at a point in the world.
    static void PlayClipAtPoint(const AudioClip* clip, Vec3 position, float volume = 1.0f);

    void SetVolume(float v) { volume = Mathf::Clamp01(v); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanPlay(const char* what) const;
    Mixer::VoiceId voice_ = 0;
};

} // namespace engine
