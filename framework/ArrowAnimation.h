#pragma once
// A pointing arrow that bobs by movePlusVector and back, forever, on real time.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

class ArrowAnimation : public engine::Component {
public:
    engine::Vec3 movePlusVector{0, 10, 0};
    float moveTime = 0.5f;
    engine::Ease moveEase = engine::Ease::InOutSine;

    void Start() override;
};
