#pragma once
// The defeat banner: fades in, holds and fades out on real time, then removes itself.
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Tween.h"

class MessageLose : public engine::Component {
public:
    engine::Ease easeAppearAnimation = engine::Ease::InOutSine;
    float animationAppearTime = 0.5f;
    float animationDelayTime = 0.5f;
    engine::Ease easeDessappearAnimation = engine::Ease::InOutSine;
    float animationDessappearTime = 0.5f;
    engine::Ref<engine::Image> imageBackground, imageSkull, imageBow;
    engine::Ref<engine::Text> textDefeat;
    engine::Color colorOff{0, 0, 0, 0};
    engine::Color colorOn{1, 1, 1, 1};

    void Start() override;

private:
    void Paint(engine::Color c);
};
