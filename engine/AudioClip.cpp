/*
 * Keeps one table of clips by path for the whole process; Register fills it and the lookups read
 * it. ClearRegistry erases nothing: it lowers each clip's registered flag, which hides the clip
 * until its path is registered again and the same object comes back into use.
 */
#include "engine/AudioClip.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/Log.h"

namespace engine {

struct AudioClipRegistry {
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    uint64_t lengthsVersion = 0;
    static AudioClipRegistry& Get() {
        static AudioClipRegistry r;
        return r;
    }
};

const AudioClip* AudioClip::Register(const std::string& path, float length) {
    // The negated test also catches NaN, which fails every comparison; infinity passes it and
    // needs the second check.
    if (!(length > 0.0f) || !std::isfinite(length)) length = kDefaultLength;
    auto& clips = AudioClipRegistry::Get().clips;
    auto& slot = clips[path];
    if (!slot) slot = std::make_unique<AudioClip>(path, length);
    // A slot made just above already has this length, so only a known path counts: 1 s, then 2 s,
    // then 2 s again bumps once.
    if (slot->length_ != length) ++AudioClipRegistry::Get().lengthsVersion;
    slot->length_ = length;
    slot->registered_ = true;
    return slot.get();
}

uint64_t AudioClip::LengthsVersion() { return AudioClipRegistry::Get().lengthsVersion; }

const AudioClip* AudioClip::Find(const std::string& path) {
    auto& clips = AudioClipRegistry::Get().clips;
    auto it = clips.find(path);
    return it != clips.end() && it->second->registered_ ? it->second.get() : nullptr;
}

const AudioClip* AudioClip::Load(const std::string& path) {
    const AudioClip* clip = Find(path);
    if (!clip) Log::Error("audio clip '" + path + "' not found");
    return clip;
}

std::vector<std::string> AudioClip::Paths() {
    std::vector<std::string> out;
    for (auto& [path, clip] : AudioClipRegistry::Get().clips)
        if (clip->registered_) out.push_back(path);
    return out;
}

void AudioClip::ClearRegistry() {
    for (auto& [path, clip] : AudioClipRegistry::Get().clips) clip->registered_ = false;
}

std::string AudioClip::name() const {
    auto slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

} // namespace engine
