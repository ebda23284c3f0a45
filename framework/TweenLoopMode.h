#pragma once
// The loop kinds the decorative tweens use: once, clamp (restart after each run,
// forever) and ping-pong (forth and back, forever).
#include "engine/Tween.h"

enum class TweenLoopMode { Once, Clamp, PingPong };

inline engine::Tweener& ApplyLoop(engine::Tweener& tween, TweenLoopMode mode) {
    switch (mode) {
    case TweenLoopMode::Once: return tween.SetLoops(1);
    case TweenLoopMode::Clamp: return tween.SetLoops(-1, engine::LoopType::Restart);
    case TweenLoopMode::PingPong: return tween.SetLoops(-1, engine::LoopType::Yoyo);
    }
    return tween;
}
