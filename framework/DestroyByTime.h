#pragma once
// Removes its object after destroyTime seconds of game time (not while frozen).
#include "engine/Component.h"

class DestroyByTime : public engine::Component {
public:
    float destroyTime = 1.0f;
    float counter = 0.0f;

    void Update() override;

private:
    bool destroyed_ = false;
};
