#pragma once
// The boulder rain: a ready-made group of boulders pushed down onto the aimed
// point. It plays its landing sound once, and lives on for a while after the
// last boulder has landed.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody;
} // namespace engine

class BouldersShower : public engine::Component {
public:
    float timeToDestroy = 2.0f;
    std::vector<engine::Ref<engine::Rigidbody>> bouldersRigidbodyArray;
    std::vector<bool> isStucked;
    bool allStucked = false;
    const engine::AudioClip* sfxStart = nullptr;
    const engine::AudioClip* sfxHit = nullptr;
    bool playedSfxHit = false;
    engine::Ref<engine::AudioSource> audioSource;

    const std::vector<bool>& IsStucked() const { return isStucked; }
    void SetStucked(int boulderIndex);
    // The landing sound, once per rain.
    void PlayHitSound();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool countdown_ = false;
};
