/*
 * Connects the mixer to an SDL output device. Open starts the audio subsystem, creates the
 * renderer and then the device; from there SDL calls back for samples on its own thread while
 * Update submits a fresh set of voices from the game's side. The renderer is the meeting point of
 * the two, so it has to exist before the device opens and outlive it. Close takes things down in
 * the reverse order and also cleans up after a failed Open.
 */
#include "engine/sdl/AudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/AudioClip.h"
#include "engine/AudioData.h"
#include "engine/AudioMixer.h"
#include "engine/AudioRender.h"
#include "engine/Log.h"
#include "engine/sdl/ForeignAllocations.h"

namespace engine {

// SDL holds this object's address as callback data, so it must stay in place while the device is
// open.
struct AudioDevice::Impl {
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    bool failureLogged = false;
    std::unique_ptr<AudioRenderer> renderer;
    AudioBank bank;

    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* impl = static_cast<Impl*>(self);
        // A frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
        impl->renderer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }

    void Fail(const std::string& why) {
        if (!failureLogged) Log::Warning("no sound: " + why + "; the game plays on without it");
        // Stays set after Close, so repeated attempts to open do not repeat the warning.
        failureLogged = true;
    }
};

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
    if (impl_->device) return true;
    ForeignAllocations foreign;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        impl_->Fail(std::string("no audio driver (") + SDL_GetError() + ")");
        return false;
    }
    impl_->subsystem = true;
    impl_->renderer = std::make_unique<AudioRenderer>(kRate);
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &Impl::Callback;
    want.userdata = impl_.get();
    // No changes allowed: SDL converts to whatever the hardware takes.
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!impl_->device) {
        impl_->Fail(std::string("no audio device (") + SDL_GetError() + ")");
        // Gives back the subsystem and renderer obtained above, so a later Open starts afresh.
        Close();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("sound through SDL's '") + (driver ? driver : "?") + "' audio driver");
    // SDL opens devices paused; the callback is not called until this line.
    SDL_PauseAudioDevice(impl_->device, 0);
    return true;
}

void AudioDevice::Close() {
    ForeignAllocations foreign;
    // Closing the device ends the callbacks, which is why it comes before the renderer is
    // destroyed.
    if (impl_->device) SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
    impl_->renderer.reset();
    // SDL counts subsystem starts, so only a start made here is undone. SDL_Quit runs only when no
    // subsystem is left, which keeps a window that is still open working.
    if (impl_->subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    impl_->subsystem = false;
}

bool AudioDevice::IsOpen() const { return impl_->device != 0; }

void AudioDevice::Update(bool suspended) {
    if (!impl_->device) return;
    std::vector<RenderVoice> voices;
    for (const Mixer::VoiceMix& mix : Mixer::Mix()) {
        RenderVoice v;
        v.id = mix.id;
        v.pcm = impl_->bank.Get(*mix.clip);
        v.gain = mix.gain;
        v.pitch = mix.pitch;
        v.loop = mix.loop;
        // Suspended voices are still submitted, only not running; leaving them out would lose
        // their place.
        v.running = mix.running && !suspended;
        v.position = mix.position;
        voices.push_back(std::move(v));
    }
    impl_->renderer->Submit(std::move(voices));
}

} // namespace engine
