#pragma once
// The archery tutorial's hints: a hand and a circle show how to touch until
// the player draws; then an arrow shows how to hold, for 5 s of real time from
// the first draw; then the dummies come.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

class ChallengeArcherBehaviour;
class ChallengeTutorialController;

class ChallengeTutorialTouch : public engine::Component {
public:
    enum class TutorialState { TOUCH = 0, HOLD = 1, COMPLETED = 2 };

    TutorialState state = TutorialState::TOUCH;
    engine::Ref<ChallengeArcherBehaviour> challengeArcherBehaviour;
    engine::Ref<ChallengeTutorialController> challengeTutorialController;
    engine::Ref<engine::Image> imageHand, imageCircle;
    engine::Ref<engine::GameObject> powerArrowHolder;
    engine::Ref<engine::Image> imagePowerArrow;
    engine::Color colorOff{1, 1, 1, 0};
    engine::Color colorHandOn{1, 1, 1, 1};
    engine::Color colorCircleOn{1, 1, 0, 1};
    float holdTextTime = 5.0f;
    float holdCounter = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void InitTouchState();
    void SetTutorialState(TutorialState newState);
    void SetTutorialHold();

private:
    void PauseTweens();
    void TouchLoop();
    void Complete();
    void Unsubscribe();
    engine::Vec2 handPosition_{}, arrowPosition_{};
    engine::Vec3 handScale_{1, 1, 1}, circleScale_{1, 1, 1};
    bool subscribed_ = false;
};
