#pragma once
// Moves a target between two anchor rectangles, with scale and colour fades,
// on real time, and signals the end of each run. The target ends as a child of
// toTransform whichever way it ran.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "framework/TarvelSignal.h"

class TweenUITransforms : public engine::Component {
public:
    engine::Ref<engine::RectTransform> target;
    engine::Ref<engine::RectTransform> fromTransform;
    engine::Ref<engine::RectTransform> toTransform;
    std::vector<engine::Ref<engine::RectTransform>> alphaFadeTargets;
    engine::Color fromColor{1, 1, 1, 1};
    engine::Color toColor{1, 1, 1, 1};
    float tweenFromToTime = 1.0f;
    float tweenToFromTime = 1.0f;
    engine::Ease tweenFromToType = engine::Ease::Linear;
    engine::Ease tweenToFromType = engine::Ease::Linear;
    bool tweenPosition = true;
    bool tweenScale = true;
    bool tweenAlpha = false;
    TarvelSignal onTweenCompleted;

    void TweenFromTo();
    void TweenToFrom();

private:
    void Run(engine::RectTransform* a, engine::RectTransform* b, float time, engine::Ease ease);
    void Completed();
};
