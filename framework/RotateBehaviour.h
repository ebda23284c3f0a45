#pragma once
// Turns its object by RotationAmount degrees per second about its local axes,
// each physics step.
#include "engine/Component.h"
#include "engine/Math.h"

class RotateBehaviour : public engine::Component {
public:
    engine::Vec3 RotationAmount{};

    void FixedUpdate() override;
};
