#pragma once
// The swiping hand of the scroll hint: the hand fades in over the battlefield,
// presses (a circle grows under it), swipes to the left and fades out, again and
// again until the hint goes. Everything runs in real time, so it plays on over a
// frozen or sped-up battle.
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

class TutorialScroll : public engine::Component {
public:
    // How far the hand swipes, and the phases' times.
    static constexpr float kSwipeDistance = 400.0f;
    static constexpr float kHandPressScale = 1.2f;
    static constexpr float kFadeIn = 0.4f;
    static constexpr float kPress = 0.5f;
    static constexpr float kCircleGrow = 0.75f;
    static constexpr float kCircleFlash = 0.375f;
    static constexpr float kSwipe = 1.5f;
    static constexpr float kFadeOut = 0.5f;

    engine::Ref<engine::RectTransform> transformHand, transformCircle;
    engine::Ref<engine::Image> imageHand, imageCircle;
    engine::Color colorOff{1, 1, 1, 0};
    engine::Color colorHandOn{1, 1, 1, 1};
    engine::Color colorCircleOn{1, 1, 0, 1};

    // Taken when the hint is created.
    engine::Vec3 handScale{1, 1, 1};
    engine::Vec2 handPosition{};
    engine::Quaternion handRotation{};
    engine::Vec3 circleScale{1, 1, 1};

    // How many times the loop has started again (phase 1 runs).
    int loops = 0;

    void Awake() override;

    void StepFirst();
    void StepSecond();
    void StepThird();
    void StepFourth();
    void StepFifth();
    void StepSixth();
    void StepRepeat();
};
