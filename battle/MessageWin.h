#pragma once
// The victory banner: the swords glide in while everything fades in, the
// background animation starts, and after a hold it fades out and removes
// itself. All on real time, so it plays the same while frozen or at fast speed.
#include <array>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class MessageWin : public engine::Component {
public:
    static constexpr float animationAppearTime = 0.8f;
    static constexpr float animationDelayTime = 1.35f;
    static constexpr float animationDessappearTime = 0.2f;

    std::array<engine::Vec2, 2> positionFinalSword{};
    engine::Color colorOff{0, 0, 0, 0};
    engine::Color colorOn{1, 1, 1, 1};
    engine::Color colorBlackOn{0, 0, 0, 0.5f};
    engine::Ref<engine::Image> imageBackgroundWindow;   // optional
    engine::Ref<engine::Image> imageBackground;
    engine::Ref<engine::Image> imageSwordATop, imageSwordABottom, imageSwordBTop, imageSwordBBottom;
    engine::Ref<engine::RectTransform> transformSwordA, transformSwordB;
    engine::Ref<engine::Text> textWin;   // optional
    engine::Ref<engine::Animator> animatorBackground;
    bool disapear = true;

    void Start() override;

private:
    void Paint(engine::Color c);
    void Disappear();
};
