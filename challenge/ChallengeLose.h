#pragma once
// The defeat canvas: fades in, then goes back to the arena on its own after
// 1.5 s of game time; its retry button plays the same wave again. The fade
// tints each graphic's own colour (white keeps it), so the dark backdrop stays
// dark once faded in.
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "framework/UILayersController.h"

class ChallengeGameManager;

class ChallengeLose : public engine::Component {
public:
    static constexpr float kAutoReturnDelay = 1.5f;

    engine::Ease easeAppearAnimation = engine::Ease::InOutSine;
    float animationAppearTime = 0.5f;
    engine::Ref<engine::Graphic> imageBackground, imageSkull, imageBow, textDefeat;
    engine::Ref<engine::Button> retryButton;
    engine::Color colorOff{0, 0, 0, 0};
    engine::Color colorOn{1, 1, 1, 1};
    UILayer layer;

    void Awake() override;
    void Start() override;

    void LoadMain();
    void ResetChallenge();

private:
    void Apply(engine::Color c);
    // Each graphic's colour as the canvas was made, in Apply's order.
    engine::Color own_[4];
    engine::Ref<ChallengeGameManager> manager_;
    engine::Ref<UILayersController> layers_;
};
