#include "engine/AudioRender.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioRenderer::AudioRenderer(int outputRate) : rate_(outputRate > 0 ? outputRate : 44100) {}

void AudioRenderer::Submit(std::vector<RenderVoice> voices) {
    std::lock_guard lock(mutex_);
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
        for (RenderVoice& v : pending_) {
            while (i < playing_.size() && playing_[i].voice.id < v.id) {
                if (!playing_[i].leaving) playing_[i].leaving = true;
                merged_.push_back(std::move(playing_[i++]));
            }
            if (i < playing_.size() && playing_[i].voice.id == v.id) {
                Playing p = std::move(playing_[i++]);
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
    std::fill(out, out + 2 * frames, 0.0f);
    Take();
    const float glideStep = static_cast<float>(1.0 / (kGlideSeconds * rate_));
    int sounding = 0;
    for (Playing& p : playing_) {
        const RenderVoice& v = p.voice;
        if (p.ended || !v.pcm || v.pcm->samples.empty()) continue;
        const float target = p.leaving || !v.running ? 0.0f : std::max(0.0f, v.gain);
        if (!v.running && p.gain == 0.0f) continue;   // paused: holds its place
        const int16_t* data = v.pcm->samples.data();
        const double length = static_cast<double>(v.pcm->samples.size());
        const double step = std::fabs(v.pitch) * v.pcm->rate / rate_;
        double cursor = p.cursor;
        float gain = p.gain;
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            if (gain != target) gain = gain < target ? std::min(target, gain + glideStep) : std::max(target, gain - glideStep);
            if (cursor >= length) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                cursor = std::fmod(cursor, length);
            }
            const size_t at = static_cast<size_t>(cursor);
            const float frac = static_cast<float>(cursor - static_cast<double>(at));
            const float a = data[at];
            const float b = at + 1 < v.pcm->samples.size() ? data[at + 1] : (v.loop ? data[0] : 0.0f);
            const float s = (a + (b - a) * frac) * (gain / 32768.0f);
            out[2 * f] += s;
            out[2 * f + 1] += s;
            // A paused voice stops moving once it is silent.
            if (v.running || gain > 0.0f) cursor += step;
        }
        p.cursor = cursor;
        p.gain = gain;
        if (ended) {
            p.ended = true;
            p.gain = 0.0f;
        }
        if (!ended && (gain > 0.0f || target > 0.0f)) ++sounding;
    }
    std::erase_if(playing_, [](const Playing& p) { return p.leaving && (p.gain == 0.0f || p.ended); });
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    sounding_ = sounding;
}

} // namespace engine
