/*
 * Keeps a list of voices whose progress is worked out from the real-time clock on demand, so
 * nothing has to tick them. Start appends a voice and a history record; most queries first call
 * Prune, which drops voices that ran out or lost their source, and then read what is left. A
 * voice's time is a banked part plus the current run, so a change of pause state has to bank the
 * run first. All of it sits in one state object without a lock, so calls must not overlap between
 * threads.
 */
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/AudioClip.h"
#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"

namespace engine {

namespace {

struct Voice {
    Mixer::VoiceId id;
    const AudioClip* clip;
    const AudioSource* source;   // identity only; read through `sourceRef`
    Ref<AudioSource> sourceRef;
    std::string sourceName;
    float volumeScale;
    float pitch;
    bool loop;
    bool oneShot;
    bool paused = false;
    double played = 0;            // seconds folded in so far
    double since = 0;             // real time the current run began
};

struct MixerState {
    std::vector<Voice> voices;   // by id (they start in id order)
    // How many voices each source has, so a source without any is answered
    // without a look at every voice.
    std::unordered_map<const AudioSource*, int> perSource;
    // No voice was finished or left by its source at this real time, these
    // deaths and these clip lengths: nothing to prune until one changes.
    bool pruned = false;
    double prunedAt = 0;
    uint64_t prunedDeaths = 0, prunedLengths = 0;
    std::vector<SoundPlay> history;
    Mixer::VoiceId next = 1;
    bool clockPaused = false;
};

MixerState& M() {
    static MixerState m;
    return m;
}

double Now() { return Time::realtimeSinceStartupAsDouble(); }

bool Running(const Voice& v) { return !v.paused && !M().clockPaused; }

// A paused voice reports just its banked time. The max keeps a clock reading earlier than `since`
// from taking time away.
double Elapsed(const Voice& v) { return v.played + (Running(v) ? std::max(0.0, Now() - v.since) : 0.0); }

// Loops and a pitch of 0 never run out. The sign of the pitch is dropped: a 2 s clip lasts 1 s at
// pitch 2 and at -2.
double Duration(const Voice& v) {
    float p = std::fabs(v.pitch);
    if (v.loop || p == 0.0f) return std::numeric_limits<double>::infinity();
    return static_cast<double>(v.clip->length()) / p;
}

bool Finished(const Voice& v) { return Elapsed(v) >= Duration(v); }

// Banks the current run and begins a new one: with played 1 and since 10, a fold at 12 gives
// played 3 and since 12. Call it before a pause flag changes, because Elapsed reads the flags.
void Fold(Voice& v) {
    v.played = Elapsed(v);
    v.since = Now();
}

// Erases the voices `drop` picks, keeping the count by source.
template <class Drop>
void EraseVoices(Drop drop) {
    MixerState& m = M();
    std::erase_if(m.voices, [&](const Voice& v) {
        if (!drop(v)) return false;
        if (v.source) {
            auto it = m.perSource.find(v.source);
            // The entry goes when its count reaches 0, as HasVoices tests only whether the key is
            // there.
            if (--it->second == 0) m.perSource.erase(it);
        }
        return true;
    });
}

bool HasVoices(const AudioSource* source) { return M().perSource.count(source) > 0; }

void Prune() {
    MixerState& m = M();
    const double now = Now();
    const uint64_t deaths = Object::Deaths(), lengths = AudioClip::LengthsVersion();
    // Repeated queries at one clock reading thus scan the voices once.
    if (m.pruned && m.prunedAt == now && m.prunedDeaths == deaths && m.prunedLengths == lengths) return;
    // A voice with a null source is a point sound with no owner to lose, so it goes only when it
    // finishes.
    EraseVoices([](const Voice& v) { return Finished(v) || (v.source && !v.sourceRef); });
    m.pruned = true;
    m.prunedAt = now;
    m.prunedDeaths = deaths;
    m.prunedLengths = lengths;
}

// Binary search works because Start appends rising ids and erasing keeps their order. The pointer
// holds only until the vector next grows or erases.
Voice* FindVoice(Mixer::VoiceId id) {
    auto& voices = M().voices;
    auto it = std::lower_bound(voices.begin(), voices.end(), id, [](const Voice& v, Mixer::VoiceId i) { return v.id < i; });
    return it != voices.end() && it->id == id ? &*it : nullptr;
}

} // namespace

const std::vector<SoundPlay>& Mixer::Played() { return M().history; }

std::vector<PlayingSound> Mixer::Playing() {
    Prune();
    std::vector<PlayingSound> out;
    for (const Voice& v : M().voices) {
        PlayingSound p;
        p.clip = v.clip->path();
        p.source = v.sourceName;
        // Read from the live source at each call, so fades show; a point sound has no source and
        // counts as 1.
        float base = v.sourceRef ? v.sourceRef->volume : 1.0f;
        p.volume = base * v.volumeScale;
        p.elapsed = static_cast<float>(Elapsed(v));
        p.length = v.clip->length();
        p.loop = v.loop;
        p.oneShot = v.oneShot;
        out.push_back(std::move(p));
    }
    return out;
}

bool Mixer::WasPlayed(const std::string& clipPath) { return PlayCount(clipPath) > 0; }

int Mixer::PlayCount(const std::string& clipPath) {
    int n = 0;
    for (const SoundPlay& p : M().history)
        if (p.clip == clipPath) ++n;
    return n;
}

bool Mixer::IsPlaying(const std::string& clipPath) {
    Prune();
    for (const Voice& v : M().voices)
        if (v.clip->path() == clipPath && Running(v)) return true;
    return false;
}

void Mixer::ClearHistory() { M().history.clear(); }

// Ids start again at 1, so an id from before a reset must not be used after it. The clock runs
// again, but the listener's own pause flag is not touched.
void Mixer::Reset() { M() = MixerState{}; }

Mixer::VoiceId Mixer::Start(const AudioClip& clip, const AudioSource* source, const std::string& sourceName,
                            float volumeScale, float pitch, bool loop, bool oneShot, Vec3 position) {
    Prune();
    MixerState& m = M();
    Voice v{m.next++, &clip, source, Ref<AudioSource>(const_cast<AudioSource*>(source)), sourceName,
            volumeScale, pitch, loop, oneShot};
    v.since = Now();
    if (Finished(v)) m.pruned = false;   // over as it starts: the next look prunes it
    if (source) ++m.perSource[source];
    m.voices.push_back(v);

    SoundPlay rec;
    rec.clip = clip.path();
    rec.source = sourceName;
    rec.volume = (source ? source->volume : 1.0f) * volumeScale;
    rec.pitch = pitch;
    rec.length = clip.length();
    rec.loop = loop;
    rec.oneShot = oneShot;
    rec.position = position;
    rec.time = Time::timeAsDouble();
    rec.realTime = Now();
    rec.frame = Time::frameCount();
    // Drops the older half in one go, so the shifting is paid for once in 4096 starts: 8192
    // records become 4096, and the new one makes 4097.
    if (m.history.size() >= 8192) m.history.erase(m.history.begin(), m.history.begin() + 4096);
    m.history.push_back(std::move(rec));
    return v.id;
}

void Mixer::Stop(VoiceId id) {
    if (!FindVoice(id)) return;
    EraseVoices([id](const Voice& v) { return v.id == id; });
}

void Mixer::StopAll(const AudioSource* source) {
    if (source && !HasVoices(source)) return;   // null: the point sounds, never counted
    EraseVoices([source](const Voice& v) { return v.source == source; });
}

void Mixer::SetPaused(VoiceId id, bool paused) {
    Voice* v = FindVoice(id);
    if (!v || v->paused == paused) return;
    // Done while the old flag still holds: pausing banks the run, and resuming moves `since` to
    // now, so the time spent paused is not counted.
    Fold(*v);
    v->paused = paused;
}

bool Mixer::IsVoiceAlive(VoiceId id) {
    Prune();
    return FindVoice(id) != nullptr;
}

bool Mixer::IsVoicePlaying(VoiceId id) {
    Prune();
    Voice* v = FindVoice(id);
    return v && Running(*v);
}

namespace {
// Real seconds times pitch give seconds of clip: 3 s at pitch 1.5 is 4.5 s, which in a 2 s loop is
// 0.5 s. The min caps a finished voice that has not been pruned yet, as VoiceTime does not prune.
double ClipPosition(const Voice& v) {
    double e = Elapsed(v) * std::fabs(v.pitch);
    double len = v.clip->length();
    if (v.loop && len > 0) e = std::fmod(e, len);
    return std::min(e, len);
}
} // namespace

float Mixer::VoiceTime(VoiceId id) {
    Voice* v = FindVoice(id);
    return v ? static_cast<float>(ClipPosition(*v)) : 0.0f;
}

std::vector<Mixer::VoiceMix> Mixer::Mix() {
    Prune();
    std::vector<VoiceMix> out;
    out.reserve(M().voices.size());
    const float listener = AudioListener::volume();
    for (const Voice& v : M().voices) {
        VoiceMix mix;
        mix.id = v.id;
        mix.clip = v.clip;
        mix.gain = (v.sourceRef ? v.sourceRef->volume : 1.0f) * v.volumeScale * listener;
        mix.pitch = v.pitch;
        mix.loop = v.loop;
        mix.running = Running(v);
        mix.position = ClipPosition(v);
        out.push_back(mix);
    }
    return out;
}

// A null source asks about the point sounds, which perSource does not count, so it skips the quick
// answer.
bool Mixer::AnyOneShotPlaying(const AudioSource* source) {
    Prune();
    if (source && !HasVoices(source)) return false;
    for (const Voice& v : M().voices)
        if (v.source == source && v.oneShot && Running(v)) return true;
    return false;
}

void Mixer::SetClockPaused(bool paused) {
    MixerState& m = M();
    if (m.clockPaused == paused) return;
    // Each voice is banked under the old flag: one with played 2 and a run of 1 s holds at 3 while
    // paused and goes on from 3.
    for (Voice& v : m.voices) Fold(v);
    m.clockPaused = paused;
    for (Voice& v : m.voices) v.since = Now();
}

} // namespace engine
