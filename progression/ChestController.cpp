/*
 * Runs the chest animation as a chain: Initialize freezes game time and drops the chest, Landed
 * triggers the opening, and Spawn calls the stored callback and then DestroyController. The
 * delayed steps hold a Ref to the component and do nothing if it is gone. frozen_ pairs the freeze
 * with a single unfreeze, whichever of DestroyController and OnDestroy comes first.
 */
#include "progression/ChestController.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/GameTimeFreeze.h"
#include "framework/LogHelper.h"
#include "progression/UpgradeWindowHooks.h"

void ChestController::Initialize(std::function<void()> onAnimationEnd) {
    OnOpenAnimationEnds = std::move(onAnimationEnd);
    GameTimeFreeze::FreezeGame();
    frozen_ = true;
    engine::RectTransform* rect = transformChest.get();
    if (!rect) rect = engine::RectTransform::Of(gameObject());
    transformChest = rect;
    rect->SetAnchoredPosition({0.0f, 450.0f});
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer_ = layers->AddLayer(gameObject(), false);
    engine::Ref<ChestController> self(this);
    engine::Tween::To(
        gameObject(), [rect] { return rect->anchoredPosition(); }, [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); },
        engine::Vec2{0.0f, offsetY}, kDropSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] {
            if (ChestController* c = self.get()) c->Landed();
        });
}

void ChestController::Landed() {
    if (engine::Animator* animator = animatorChest.get()) animator->SetTrigger("Open");
    engine::Ref<ChestController> self(this);
    engine::Tween::DelayedCall(gameObject(), kOpenSeconds, [self] {
        if (ChestController* c = self.get()) c->Spawn();
    }, true);
}

void ChestController::Spawn() {
    if (done_) return;
    // The callback runs while time is still frozen. A standard exception from it is logged and
    // goes no further, so the teardown below still runs and the game is unfrozen.
    if (OnOpenAnimationEnds) {
        try {
            OnOpenAnimationEnds();
        } catch (const std::exception& e) {
            LogHelper::LogError(std::string("the chest's reward could not be shown: ") + e.what());
        }
    }
    DestroyController();
}

void ChestController::DestroyController() {
    if (done_) return;
    // Set before the teardown, so a second call, or a late Spawn, returns at once.
    done_ = true;
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) {
        if (layer_.HasInstance()) layers->CloseOwnLayer(layer_);
    }
    if (frozen_) GameTimeFreeze::UnfreezeGame();
    frozen_ = false;
    engine::Destroy(gameObject());
}

void ChestController::OnDestroy() {
    if (frozen_) GameTimeFreeze::UnfreezeGame();
    frozen_ = false;
}
