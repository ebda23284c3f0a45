#pragma once
// Blinks its image or text towards colorTilt and back, forever, on real time.
#include "engine/Component.h"
#include "engine/Math.h"

class ColorTiltSimpleAnimation : public engine::Component {
public:
    float timeTilt = 1.0f;
    engine::Color colorTilt{1, 1, 1, 0};

    void Start() override;
};
