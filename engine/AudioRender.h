#pragma once
// Turns the mixer's voices into samples for an audio device. The game's thread
// hands over what is heard once a frame (Submit); the device's thread pulls
// stereo float samples (Render). Each voice keeps its own place in its clip,
// so a frame's hand-over only changes volumes and which voices sound; volume
// changes and stops glide over a few milliseconds so they do not click.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/AudioData.h"

namespace engine {

struct RenderVoice {
    uint64_t id = 0;
    std::shared_ptr<const AudioPcm> pcm;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool running = true;
    double position = 0;   // seconds into the clip, as the mixer counts them
};

class AudioRenderer {
public:
    // A voice that joins later than this into its clip (its sound was still
    // loading) starts where the mixer says it is; earlier ones start from the top.
    static constexpr double kJoinLate = 0.15;
    static constexpr double kGlideSeconds = 0.008;

    explicit AudioRenderer(int outputRate);

    // Game thread: the voices heard now, sorted by id.
    void Submit(std::vector<RenderVoice> voices);
    // Device thread: `frames` stereo frames (left, right) into `out`.
    void Render(float* out, int frames);
    // Voices that made sound in the last Render (tests, benchmarks).
    int Sounding() const { return sounding_; }

private:
    struct Playing {
        RenderVoice voice;
        double cursor = 0;     // samples into the clip
        float gain = 0;        // heard now; glides to the target
        bool leaving = false;  // gone from the mixer: fades out, then goes
        bool ended = false;    // its clip ran out; kept until the mixer lets it go too
    };
    void Take();

    int rate_;
    std::mutex mutex_;
    std::vector<RenderVoice> pending_;
    bool hasPending_ = false;
    std::vector<Playing> playing_;   // device thread only
    std::vector<Playing> merged_;
    std::vector<float> mono_;
    int sounding_ = 0;
};

} // namespace engine
