#pragma once
// One falling reward icon of a grant's burst: it drops from above the screen to
// a random point near the bottom with a random turn, fades out and goes. When
// the tween facility is nearly full it goes at once, so a burst never starves
// the game's own tweens.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"

class AnimationCrystalIAP : public engine::Component {
public:
    engine::Ref<engine::Image> imageCrystal;
    // What goes when the icon has faded (the burst's canvas); its own object when unset.
    engine::Ref<engine::GameObject> destroyTarget;
    float maxDistanceCenterX = 250.0f;
    float minDelay = 0.0f;
    float maxDelay = 0.5f;
    float maxRotation = 70.0f;
    float targetY = 0, startY = 0;   // set when created (screen-relative unless fixed)
    bool fixedHeights = false;       // the offer-pack icons fall from 400 to -200
    std::vector<std::string> icons;  // a random one is shown, when given
    float targetX = 0, targetRotation = 0;

    void Awake() override;
    void Start() override;
};
