#pragma once
// One-shot clips at world positions through a pool of audio sources, each on
// its own child object "Global Sound #n"; finished sources go back to the pool.
#include <deque>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class GlobalSFX : public engine::Component {
public:
    std::deque<engine::Ref<engine::AudioSource>> idleSources;
    std::vector<engine::Ref<engine::AudioSource>> playingSources;
    int lastSoundID = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void PlaySoundClip(const engine::AudioClip* clip, engine::Vec3 position, float volume);

private:
    engine::AudioSource* TakeSource();
};
