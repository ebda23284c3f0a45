#pragma once
// One gem crystal of a paid colony defence: it pops up at a random spot,
// flies to the gem counter of the scene it is in and refreshes it on landing.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

class AnimationVictoryMap : public engine::Component {
public:
    engine::Ref<engine::RectTransform> transformCrystal;

    // Where the crystal flies in a scene: the gem counter's corner.
    static engine::Vec2 TargetFor(const std::string& sceneName);

    void AnimationA();
    void AnimationB();
    void FinishAnimation();

    void Awake() override;
    void Start() override;
};
