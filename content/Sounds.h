#pragma once
// Clips by path for the templates that fill sound sources and pools. Each clip
// has its OGG file under content/audio, written by content/audio/make_audio.py
// with the length given here.
#include <initializer_list>
#include <string>

#include "engine/AudioClip.h"
#include "framework/SoundPool.h"

namespace content {

// The clip at `path`; registered with `length` seconds when it is new.
const engine::AudioClip* SoundClip(const std::string& path, float length);
// A pool of those clips, all of one length.
SoundPool SoundPoolOf(std::initializer_list<const char*> paths, float length, float volumeModifier = 1.0f);

} // namespace content
