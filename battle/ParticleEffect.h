#pragma once
// A particle effect of the battle (hero rings and auras, surrender, bleeding,
// critical hits): the handle the battle colours it through. Its start colour
// goes to the object's emitter and tints its sprite, where it has them.
#include "engine/Component.h"
#include "engine/Math.h"

class ParticleEffect : public engine::Component {
public:
    engine::Color startColor = engine::Color::white();
    bool isPlaying = true;

    void SetStartColor(engine::Color c);
    void Play();
    void Stop();
};
