/*
 * Passes voices from the game's thread to the device's and mixes them into clamped stereo. Submit
 * swaps a list into a locked slot; Render calls Take, which merges the newest list into the
 * playing voices by id, or leaves it for later if the lock is busy, so the device does not wait.
 * Each voice then moves its own cursor and glides its gain to a target. A voice missing from the
 * newest list fades out and is erased once it is silent or at its end.
 */
#include "engine/AudioRender.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioRenderer::AudioRenderer(int outputRate) : rate_(outputRate > 0 ? outputRate : 44100) {}

void AudioRenderer::Submit(std::vector<RenderVoice> voices) {
    std::lock_guard lock(mutex_);
    // If two hand-overs come before a render, the later one replaces the earlier.
    pending_.swap(voices);
    hasPending_ = true;
    // `voices` now holds the previous hand-over; its clips are let go here, on
    // the game's thread, not on the device's.
}

void AudioRenderer::Take() {
    {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock() || !hasPending_) return;
        hasPending_ = false;
        merged_.clear();
        size_t i = 0;
        // Both lists must rise by id for this single pass: playing 1, 2, 4 against pending 2, 5
        // marks 1 and 4 as leaving, keeps 2 and adds 5.
        for (RenderVoice& v : pending_) {
            while (i < playing_.size() && playing_[i].voice.id < v.id) {
                if (!playing_[i].leaving) playing_[i].leaving = true;
                merged_.push_back(std::move(playing_[i++]));
            }
            if (i < playing_.size() && playing_[i].voice.id == v.id) {
                Playing p = std::move(playing_[i++]);
                // The cursor is set only when the samples first arrive: at 2 s and 44100 Hz it
                // starts at 88200, at 0.1 s it starts at 0. Later hand-overs leave it alone.
                if (!p.voice.pcm && v.pcm) p.cursor = v.position > kJoinLate ? v.position * v.pcm->rate : 0.0;
                p.voice = v;
                p.leaving = false;
                merged_.push_back(std::move(p));
            } else {
                Playing p;
                p.voice = v;
                if (v.pcm) p.cursor = v.position > kJoinLate ? v.position * v.pcm->rate : 0.0;
                merged_.push_back(std::move(p));
            }
        }
        for (; i < playing_.size(); ++i) {
            playing_[i].leaving = true;
            merged_.push_back(std::move(playing_[i]));
        }
    }
    playing_.swap(merged_);
    merged_.clear();
}

void AudioRenderer::Render(float* out, int frames) {
    // Every voice is heard in the middle: mixed once, then copied to both sides.
    if (mono_.size() < static_cast<size_t>(frames)) mono_.resize(static_cast<size_t>(frames));
    float* mono = mono_.data();
    std::fill(mono, mono + frames, 0.0f);
    Take();
    // At 48000 Hz the glide spans 384 frames, so a full change from 0 to 1 moves 1/384 a frame.
    const float glideStep = static_cast<float>(1.0 / (kGlideSeconds * rate_));
    int sounding = 0;
    for (Playing& p : playing_) {
        const RenderVoice& v = p.voice;
        if (p.ended || !v.pcm || v.pcm->samples.empty()) continue;
        const float target = p.leaving || !v.running ? 0.0f : std::max(0.0f, v.gain);
        if (!v.running && p.gain == 0.0f) continue;   // paused: holds its place
        const int16_t* data = v.pcm->samples.data();
        const double length = static_cast<double>(v.pcm->samples.size());
        // Clip samples per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz device steps by
        // 1. A negative pitch plays forwards.
        const double step = std::fabs(v.pitch) * v.pcm->rate / rate_;
        if (!(step > 0.0) || !std::isfinite(step)) continue;   // a pitch of 0 stands still: nothing to hear
        double cursor = p.cursor;
        float gain = p.gain;
        bool ended = false;
        const size_t count = v.pcm->samples.size();
        const double last = length - 1.0;
        int f = 0;
        while (f < frames) {
            if (cursor >= length) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                // Keeps the overshoot, so the loop stays in time: 101.5 in a clip of 100 samples
                // becomes 1.5.
                cursor = std::fmod(cursor, length);
            }
            if (gain == 0.0f && (p.leaving || !v.running)) break;   // gone, or paused where it is
            if (gain == target && cursor < last) {
                // A steady stretch: every sample and its neighbour inside the clip.
                const double room = std::ceil((last - cursor) / step);
                // With 10 samples, cursor 7.5 and step 1, room is 2: frames at 7.5 and 8.5, whose
                // neighbours are samples 8 and 9. The comparison is made in doubles because room
                // may not fit an int.
                const int n = room < static_cast<double>(frames - f) ? static_cast<int>(room) : frames - f;
                const float g = gain / 32768.0f;
                float* o = mono + f;
                // The place in 32.32 fixed point: no float-to-integer step a sample.
                constexpr double kOne = 4294967296.0;
                // The high 32 bits are the sample index and the low 32 the fraction, so 2.25 reads
                // index 2 and 0.25. Truncating both values keeps the place from running past the
                // stretch counted above.
                uint64_t pos = static_cast<uint64_t>(cursor * kOne);
                const uint64_t inc = static_cast<uint64_t>(step * kOne);
                for (int k = 0; k < n; ++k) {
                    const size_t at = static_cast<size_t>(pos >> 32);
                    const float frac = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
                    const float a = data[at];
                    o[k] += (a + (static_cast<float>(data[at + 1]) - a) * frac) * g;
                    pos += inc;
                }
                cursor = static_cast<double>(pos) / kOne;
                f += n;
                continue;
            }
            // Gliding, or at the clip's last sample: one frame at a time.
            if (gain != target) gain = gain < target ? std::min(target, gain + glideStep) : std::max(target, gain - glideStep);
            const size_t at = static_cast<size_t>(cursor);
            const float frac = static_cast<float>(cursor - static_cast<double>(at));
            const float a = data[at];
            // The last sample blends into the first one in a loop, and into silence otherwise.
            const float b = at + 1 < count ? data[at + 1] : (v.loop ? data[0] : 0.0f);
            mono[f] += (a + (b - a) * frac) * (gain / 32768.0f);
            // A paused voice stops moving once it is silent.
            if (v.running || gain > 0.0f) cursor += step;
            ++f;
        }
        p.cursor = cursor;
        p.gain = gain;
        if (ended) {
            p.ended = true;
            p.gain = 0.0f;
        }
        if (!ended && (gain > 0.0f || target > 0.0f)) ++sounding;
    }
    // An ended voice the mixer still lists is kept; erased now, the next hand-over would take it
    // for new and start it again.
    std::erase_if(playing_, [](const Playing& p) { return p.leaving && (p.gain == 0.0f || p.ended); });
    for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = std::clamp(mono[i], -1.0f, 1.0f);
    sounding_ = sounding;
}

} // namespace engine
