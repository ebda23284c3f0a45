/*
 * Picks a clip uniformly and plays it at the pool's modifier times the caller's volume. The two
 * play methods return null for an empty pool before drawing, so the exception of GetRandomSound
 * only reaches those who call it directly.
 */
#include "framework/SoundPool.h"

#include <stdexcept>

#include "engine/Random.h"

const engine::AudioClip* SoundPool::GetRandomSound() const {
    if (audios.empty()) throw std::out_of_range("the sound pool has no clips");
    // The upper bound is exclusive: three clips give 0, 1 or 2.
    const int index = engine::Random::Cosmetic().Range(0, static_cast<int32_t>(audios.size()));
    return audios[static_cast<size_t>(index)];
}

const engine::AudioClip* SoundPool::PlayRandomSound(engine::AudioSource* audioSource, float volume) const {
    if (audios.empty() || !audioSource) return nullptr;
    const engine::AudioClip* clip = GetRandomSound();
    audioSource->PlayOneShot(clip, volumeModifier * volume);
    return clip;
}

const engine::AudioClip* SoundPool::PlayRandomSoundAtPosition(engine::Vec3 position, float volume) const {
    if (audios.empty()) return nullptr;
    const engine::AudioClip* clip = GetRandomSound();
    engine::AudioSource::PlayClipAtPoint(clip, position, volumeModifier * volume);
    return clip;
}
