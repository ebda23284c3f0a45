#pragma once
// A particle effect of the battle (hero rings and auras, surrender, bleeding,
// critical hits). The engine draws no particles; the effect keeps its start
// colour and tints its object's sprite with it.
#include "engine/Component.h"
#include "engine/Math.h"

class ParticleEffect : public engine::Component {
public:
    engine::Color startColor = engine::Color::white();
    bool isPlaying = true;

    void SetStartColor(engine::Color c);
    void Play() { isPlaying = true; }
    void Stop() { isPlaying = false; }
};
