#pragma once
// The ear of the scene. Its volume and pause are global, as there is one ear.
#include "engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float v);    // 0..1
    // Paused: every sound holds where it is until unpaused.
    static bool pause();
    static void SetPause(bool paused);
    static void Reset();               // volume 1, not paused (tests)
};

} // namespace engine
