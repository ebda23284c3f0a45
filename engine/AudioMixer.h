#pragma once
// The mixer: it keeps what is heard so tests and tools can ask what sound
// played and what is playing now. It plays nothing itself: the window's audio
// device plays what Mix() reports each frame; headless runs stay silent.
//
// Sounds run on the engine's real-time clock (as sound does while the game is
// frozen at time scale 0); a sound plays for its clip's length divided by its
// pitch, or until stopped. AudioListener::SetPause stops that clock for all.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class AudioClip;
class AudioSource;

// One start of a sound, kept in the history.
struct SoundPlay {
    std::string clip;          // the clip's path
    std::string source;        // the source object's name; "One shot audio" for PlayClipAtPoint
    float volume = 1;          // the source's volume times the one-shot scale
    float pitch = 1;
    float length = 0;          // the clip's length in seconds
    bool loop = false;
    bool oneShot = false;      // PlayOneShot or PlayClipAtPoint
    Vec3 position{};           // where the source was
    double time = 0;           // game time when it started
    double realTime = 0;       // real time when it started
    long long frame = 0;
};

// A sound that is still heard.
struct PlayingSound {
    std::string clip;
    std::string source;
    float volume = 1;          // current: follows the source's volume (fades)
    float elapsed = 0;         // seconds played
    float length = 0;
    bool loop = false;
    bool oneShot = false;
};

class Mixer {
public:
    static constexpr const char* kPointSourceName = "One shot audio";

    // Every start since the last reset, oldest first (the oldest are dropped past 8192).
    static const std::vector<SoundPlay>& Played();
    static std::vector<PlayingSound> Playing();
    static bool WasPlayed(const std::string& clipPath);
    static int PlayCount(const std::string& clipPath);
    static bool IsPlaying(const std::string& clipPath);
    static void ClearHistory();
    // Stops everything and forgets the history (tests; a fresh engine).
    static void Reset();

    // --- used by AudioSource and AudioListener ------------------------------------
    using VoiceId = uint64_t;
    static VoiceId Start(const AudioClip& clip, const AudioSource* source, const std::string& sourceName,
                         float volumeScale, float pitch, bool loop, bool oneShot, Vec3 position);
    static void Stop(VoiceId id);
    static void StopAll(const AudioSource* source);
    static void SetPaused(VoiceId id, bool paused);
    static bool IsVoicePlaying(VoiceId id);      // started, not paused, not finished
    static bool IsVoiceAlive(VoiceId id);        // started and not finished (paused counts)
    static float VoiceTime(VoiceId id);
    static bool AnyOneShotPlaying(const AudioSource* source);
    static void SetClockPaused(bool paused);

    // --- used by an audio device ----------------------------------------------------
    struct VoiceMix {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        float gain = 1;          // source volume x one-shot scale x the listener's volume
        float pitch = 1;
        bool loop = false;
        bool running = false;    // not paused, clock not paused
        double position = 0;     // seconds into the clip
    };
    // Every voice still heard, oldest first.
    static std::vector<VoiceMix> Mix();
};

} // namespace engine
