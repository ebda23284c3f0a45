#pragma once
// The window's sound: an SDL audio device that plays what the engine's mixer
// says is heard. Without a device (no sound card, no sound server) it plays
// nothing and says so once; the game runs on the same.
#include <memory>
#include <string>

namespace engine {

class AudioDevice {
public:
    static constexpr int kRate = 44100;
    static constexpr int kBufferFrames = 1024;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True when a device plays; false (logged once) when there is none.
    bool Open();
    void Close();
    bool IsOpen() const;
    // Once a frame, after the game's step: hands the mixer's voices to the
    // device. While the application is suspended every sound holds its place.
    void Update(bool suspended);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
