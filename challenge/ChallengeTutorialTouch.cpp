/*
 * Runs the touch hints as a small state machine. InitTouchState enters the current state and
 * listens for the bow being drawn; TOUCH loops a hand and circle animation, the draw moves it to
 * HOLD, and Update counts unscaled time there until COMPLETED, which starts the dummies and drops
 * the subscription. Awake has to store the pictures' places and sizes first, because both hints
 * reset the pictures from them.
 */
#include "challenge/ChallengeTutorialTouch.h"

#include "challenge/ChallengeArcherBehaviour.h"
#include "challenge/ChallengeTutorialController.h"
#include "engine/Engine.h"
#include "engine/Tween.h"

using engine::Tween;

void ChallengeTutorialTouch::Awake() {
    if (auto* hand = imageHand.get()) {
        handPosition_ = engine::RectTransform::Of(hand->gameObject())->anchoredPosition();
        handScale_ = hand->transform()->localScale;
    }
    if (auto* circle = imageCircle.get()) circleScale_ = circle->transform()->localScale;
    if (auto* arrow = imagePowerArrow.get()) arrowPosition_ = engine::RectTransform::Of(arrow->gameObject())->anchoredPosition();
}

void ChallengeTutorialTouch::InitTouchState() {
    SetTutorialState(state);
    // subscribed_ keeps a second call from adding the callback twice.
    if (auto* archer = challengeArcherBehaviour.get(); archer && !subscribed_) {
        archer->onBowStart.AddCallback(engine::Bind(this, &ChallengeTutorialTouch::SetTutorialHold));
        subscribed_ = true;
    }
}

void ChallengeTutorialTouch::SetTutorialHold() { SetTutorialState(TutorialState::HOLD); }

// Ends the tweens that target one of the three images; the next state sets up its own afresh.
void ChallengeTutorialTouch::PauseTweens() {
    for (engine::Object* o : {static_cast<engine::Object*>(imageHand.get()), static_cast<engine::Object*>(imageCircle.get()),
                              static_cast<engine::Object*>(imagePowerArrow.get())})
        if (o) Tween::Kill(o);
}

void ChallengeTutorialTouch::SetTutorialState(TutorialState newState) {
    PauseTweens();
    state = newState;
    ChallengeArcherBehaviour* archer = challengeArcherBehaviour.get();
    switch (newState) {
        case TutorialState::TOUCH:
            // On during the touch hint; HOLD, completion and destruction clear it, so the archer
            // does not keep the flag after the tutorial.
            if (archer) archer->tutorialPowerOff = true;
            TouchLoop();
            break;
        case TutorialState::HOLD: {
            if (archer) archer->tutorialPowerOff = false;
            if (auto* holder = powerArrowHolder.get()) holder->SetActive(true);
            if (auto* hand = imageHand.get()) {
                hand->color = colorOff;
                hand->transform()->localScale = handScale_;
            }
            if (auto* circle = imageCircle.get()) circle->color = colorOff;
            if (auto* arrow = imagePowerArrow.get()) {
                auto* rect = engine::RectTransform::Of(arrow->gameObject());
                // Another draw enters HOLD again, so the arrow first goes back to its stored
                // place; otherwise the bob would start from wherever the last one was cut off.
                rect->SetAnchoredPosition(arrowPosition_);
                Tween::To(arrow, [rect] { return rect->anchoredPosition(); },
                                [rect](engine::Vec2 p) { rect->SetAnchoredPosition(p); },
                                arrowPosition_ + engine::Vec2{0, -10}, 0.4f)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetUpdate(true);
            }
            break;
        }
        case TutorialState::COMPLETED: Complete(); break;
    }
}

void ChallengeTutorialTouch::TouchLoop() {
    engine::Image* hand = imageHand.get();
    engine::Image* circle = imageCircle.get();
    if (auto* holder = powerArrowHolder.get()) holder->SetActive(false);
    if (!hand || !circle) return;
    hand->color = colorOff;
    circle->color = colorOff;
    engine::RectTransform::Of(hand->gameObject())->SetAnchoredPosition(handPosition_);
    // Starts a fifth too large, so that shrinking to handScale_ looks like a press.
    hand->transform()->localScale = handScale_ * 1.2f;
    circle->transform()->localScale = circleScale_;
    engine::Ref<engine::Image> h = hand, c = circle;
    // One round is a chain of 0.4 s hand fade, 0.5 s hand shrink and 0.75 s circle, 1.65 s in all.
    // The steps check their images again, since these may have gone meanwhile.
    Tween::Color(hand, [h] { return h ? h->color : engine::Color{}; }, [h](engine::Color v) { if (h) h->color = v; },
                       colorHandOn, 0.4f)
        .SetUpdate(true)
        .OnComplete([this, h, c] {
            if (!h || !c) return;
            Tween::Scale(h->transform(), handScale_, 0.5f).SetEase(engine::Ease::InOutSine).SetUpdate(true)
                .OnComplete([this, c] {
                    if (!c) return;
                    // Two yoyo loops of 0.375 s take the circle to colorCircleOn and back in 0.75
                    // s, as long as the scale tween beside it.
                    Tween::Color(c.get(), [c] { return c ? c->color : engine::Color{}; },
                                       [c](engine::Color v) { if (c) c->color = v; }, colorCircleOn, 0.375f)
                        .SetLoops(2, engine::LoopType::Yoyo)
                        .SetUpdate(true);
                    Tween::Scale(c->transform(), engine::Vec3{1, 1, 1}, 0.75f)
                        .SetEase(engine::Ease::InOutSine)
                        .SetUpdate(true)
                        .OnComplete([this] {
                            // Once the player has drawn, state is HOLD and the chain ends here.
                            if (state == TutorialState::TOUCH) TouchLoop();
                        });
                });
        });
}

void ChallengeTutorialTouch::Update() {
    if (state != TutorialState::HOLD) return;
    // SetTutorialState leaves this counter alone, so repeated draws do not lengthen the hint.
    holdCounter += engine::Time::unscaledDeltaTime();
    if (holdCounter > holdTextTime) {
        PauseTweens();
        SetTutorialState(TutorialState::COMPLETED);
    }
}

void ChallengeTutorialTouch::Complete() {
    if (auto* holder = powerArrowHolder.get()) holder->SetActive(false);
    if (auto* controller = challengeTutorialController.get()) controller->StartDummyTutorial();
    // A resting value: no loop is started, and Update, which acts in HOLD alone, does not complete
    // twice.
    state = TutorialState::TOUCH;
    if (auto* archer = challengeArcherBehaviour.get()) archer->tutorialPowerOff = false;
    Unsubscribe();
}

void ChallengeTutorialTouch::Unsubscribe() {
    if (auto* archer = challengeArcherBehaviour.get(); archer && subscribed_)
        archer->onBowStart.RemoveCallback(engine::Bind(this, &ChallengeTutorialTouch::SetTutorialHold));
    subscribed_ = false;
}

void ChallengeTutorialTouch::OnDestroy() {
    if (auto* archer = challengeArcherBehaviour.get()) archer->tutorialPowerOff = false;
    Unsubscribe();
}
