#pragma once
// Plays the TweenUITransforms on its object once and removes the object when it ends.
#include "engine/Component.h"

class AnimationLevelUp : public engine::Component {
public:
    void Start() override;

private:
    void DestroySelf();
};
