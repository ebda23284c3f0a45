/*
 * Subscribes to the tween's end before starting it, so even an immediate finish destroys the
 * object. Without a tween the object stays.
 */
#include "framework/AnimationLevelUp.h"

#include "engine/GameObject.h"
#include "framework/TweenUITransforms.h"

void AnimationLevelUp::Start() {
    auto* tween = GetComponent<TweenUITransforms>();
    if (!tween) return;
    tween->onTweenCompleted.AddSingleCallback(engine::Bind(this, &AnimationLevelUp::DestroySelf));
    tween->TweenFromTo();
}

void AnimationLevelUp::DestroySelf() { engine::Destroy(gameObject()); }
