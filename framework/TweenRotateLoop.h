#pragma once
// Spins an image a full turn every rotationTime seconds, forever.
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

class TweenRotateLoop : public engine::Component {
public:
    engine::Ref<engine::Graphic> image;
    float rotationTime = 1.5f;

    void Start() override;
};
