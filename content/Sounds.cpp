/*
 * Finds audio clips by path, registers those that are new, and gathers them into pools.
 */
#include "content/Sounds.h"

namespace content {

const engine::AudioClip* SoundClip(const std::string& path, float length) {
    // A clip already registered keeps its own length; `length` is ignored for it.
    if (const engine::AudioClip* clip = engine::AudioClip::Find(path)) return clip;
    return engine::AudioClip::Register(path, length);
}

SoundPool SoundPoolOf(std::initializer_list<const char*> paths, float length, float volumeModifier) {
    SoundPool pool;
    for (const char* path : paths) pool.audios.push_back(SoundClip(path, length));
    pool.volumeModifier = volumeModifier;
    return pool;
}

} // namespace content
