#pragma once
// The chest of a claim: drops in, opens, and hands over to the reward screen,
// with game time frozen from the claim until the screen is up. Its tweens and
// timed calls run in real time.
#include <functional>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "framework/UILayersController.h"

class ChestController : public engine::Component {
public:
    static constexpr float kDropSeconds = 0.4f;
    static constexpr float kOpenSeconds = 1.25f;

    engine::Ref<engine::RectTransform> transformChest;
    engine::Ref<engine::Animator> animatorChest;
    float offsetY = -50.0f;
    std::function<void()> OnOpenAnimationEnds;

    void Initialize(std::function<void()> onAnimationEnd);
    void DestroyController();
    // Gone mid-animation (a scene change): the game does not stay frozen.
    void OnDestroy() override;

private:
    void Landed();
    void Spawn();
    UILayer layer_;
    bool frozen_ = false;
    bool done_ = false;
};
