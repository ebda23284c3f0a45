/*
 * Plays the swipe hint as a chain of tweens: from StepSecond on, the completion of one phase's
 * tween calls the next phase, and StepRepeat starts the chain again. Awake records the resting
 * pose once, and StepFirst puts every pass back to that record, so small tween errors never add
 * up. A phase that finds the image or transform it needs gone returns without a tween, which ends
 * the loop there.
 */
#include "battle/TutorialScroll.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"

namespace {

// A phase's completion calls the next phase while the hint is still there.
template <class F>
std::function<void()> Then(TutorialScroll* scroll, F next) {
    // Holds a Ref and not the raw pointer, because a tween may finish after the hint was
    // destroyed; the Ref then gives null and the chain ends.
    return [self = engine::Ref<TutorialScroll>(scroll), next] {
        if (TutorialScroll* s = self.get()) (s->*next)();
    };
}

} // namespace

void TutorialScroll::Awake() {
    if (engine::RectTransform* hand = transformHand.get()) {
        handScale = hand->transform()->localScale;
        handPosition = hand->anchoredPosition();
        handRotation = hand->transform()->localRotation;
    }
    if (engine::RectTransform* circle = transformCircle.get()) circleScale = circle->transform()->localScale;
    StepFirst();
}

void TutorialScroll::StepFirst() {
    ++loops;
    if (engine::Image* i = imageHand.get()) i->color = colorOff;
    if (engine::Image* i = imageCircle.get()) i->color = colorOff;
    if (engine::RectTransform* hand = transformHand.get()) {
        hand->SetAnchoredPosition(handPosition);
        hand->transform()->localRotation = handRotation;
        // The hand starts at 1.2 times its resting scale, and StepThird shrinks it back, which
        // reads as a press.
        hand->transform()->localScale = handScale * kHandPressScale;
    }
    if (engine::RectTransform* circle = transformCircle.get()) circle->transform()->localScale = circleScale;
    StepSecond();
}

void TutorialScroll::StepSecond() {
    engine::Image* hand = imageHand.get();
    if (!hand) return;
    engine::TweenUI::Color(hand, colorHandOn, kFadeIn).SetUpdate(true).OnComplete(Then(this, &TutorialScroll::StepThird));
}

void TutorialScroll::StepThird() {
    engine::RectTransform* hand = transformHand.get();
    if (!hand) return;
    engine::Tween::Scale(hand->transform(), handScale, kPress)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true)
        .OnComplete(Then(this, &TutorialScroll::StepFourth));
}

void TutorialScroll::StepFourth() {
    engine::RectTransform* circle = transformCircle.get();
    if (!circle) return;
    engine::Tween::Scale(circle->transform(), engine::Vec3{1, 1, 1}, kCircleGrow)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true)
        .OnComplete(Then(this, &TutorialScroll::StepFifth));
    // The flash runs beside the growth and starts no phase. Two yoyo loops of 0.375 s go to yellow
    // and back in 0.75 s, the time the circle takes to grow, so the circle has faded again when
    // the swipe begins.
    if (engine::Image* image = imageCircle.get())
        engine::TweenUI::Color(image, colorCircleOn, kCircleFlash)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(2, engine::LoopType::Yoyo)
            .SetUpdate(true);
}

void TutorialScroll::StepFifth() {
    engine::RectTransform* hand = transformHand.get();
    if (!hand) return;
    engine::TweenUI::AnchoredPosition(hand, {handPosition.x - kSwipeDistance, handPosition.y}, kSwipe)
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(true)
        .OnComplete(Then(this, &TutorialScroll::StepSixth));
}

void TutorialScroll::StepSixth() {
    engine::Image* hand = imageHand.get();
    if (!hand) return;
    engine::TweenUI::Color(hand, colorOff, kFadeOut)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true)
        .OnComplete(Then(this, &TutorialScroll::StepRepeat));
}

void TutorialScroll::StepRepeat() { StepFirst(); }
