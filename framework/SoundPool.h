#pragma once
// A list of sound clips to pick from at random (interface sounds, music, the
// archery scene). Choices come from the cosmetic stream, so adding a sound does
// not shift a battle.
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Math.h"

class SoundPool {
public:
    std::vector<const engine::AudioClip*> audios;
    float volumeModifier = 1.0f;

    // A clip drawn uniformly from audios; std::out_of_range when there is none.
    const engine::AudioClip* GetRandomSound() const;
    // Plays a random clip once on audioSource at volumeModifier x volume and
    // returns it; nothing (null) without clips or without a source.
    const engine::AudioClip* PlayRandomSound(engine::AudioSource* audioSource, float volume) const;
    // The same, fire and forget at a point in the world.
    const engine::AudioClip* PlayRandomSoundAtPosition(engine::Vec3 position, float volume) const;
};
