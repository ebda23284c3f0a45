#pragma once
// Decorative rotation, scale, move and alpha tweens of its own rectangle,
// each switched on by a value away from its default: angle not 0, scale not 1,
// move not (0, 0), alphaTime above 0. Game time. The alpha is a canvas group's
// on the object when it has one, else its image's or text's.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "framework/TweenLoopMode.h"

class SpriteTransform : public engine::Component {
public:
    float angle = 0.0f;
    float rotTime = 10.0f;
    bool rotInvert = false;
    float delayRot = 0.0f;
    engine::Ease rotEase = engine::Ease::Linear;
    TweenLoopMode rotLoop = TweenLoopMode::Clamp;

    float scale = 1.0f;
    float scaleTime = 10.0f;
    float delayScale = 0.0f;
    engine::Ease scaleEase = engine::Ease::Linear;
    TweenLoopMode scaleLoop = TweenLoopMode::PingPong;

    engine::Vec2 move{0, 0};
    float moveTime = 1.0f;
    float delayMove = 0.0f;
    engine::Ease moveEase = engine::Ease::Linear;
    TweenLoopMode moveLoop = TweenLoopMode::PingPong;

    float alphaTime = 0.0f;
    float alphaInit = 1.0f;
    float alphaTarget = 1.0f;
    float delayAlpha = 0.0f;
    engine::Ease alphaEase = engine::Ease::Linear;
    TweenLoopMode alphaLoop = TweenLoopMode::Clamp;

    void Start() override;

    float alpha() const;
    void SetAlpha(float a);
};
