#pragma once
// Holds sound pools so they stay loaded with its scene; nothing reads it.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "framework/SoundPool.h"

class PreloadSoundpools : public engine::Component {
public:
    std::vector<std::shared_ptr<SoundPool>> soundPools;
};
