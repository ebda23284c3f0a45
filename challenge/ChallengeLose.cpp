/*
 * Runs the defeat canvas from fade to exit. Awake stores the graphics' own colours before the
 * first Apply blanks them, then a tween on unscaled time feeds Apply the tint. Start takes a
 * window layer and arms the timed return; LoadMain and ResetChallenge both cancel that timer
 * first, so a retry is not followed by a trip to the arena.
 */
#include "challenge/ChallengeLose.h"

#include "challenge/ChallengeGameManager.h"
#include "framework/TarvelInjector.h"

void ChallengeLose::Awake() {
    manager_ = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    layers_ = TarvelInjector::the().InjectInstance<UILayersController>();
    int i = 0;
    for (auto* ref : {&imageBackground, &imageSkull, &imageBow, &textDefeat}) {
        const engine::Graphic* g = ref->get();
        own_[i++] = g ? g->color : engine::Color::white();
    }
    Apply(colorOff);
    engine::Tween::Value(this, colorOff, colorOn, animationAppearTime, [this](engine::Color c) { Apply(c); })
        .SetEase(easeAppearAnimation)
        .SetUpdate(true);
}

void ChallengeLose::Apply(engine::Color c) {
    int i = 0;
    for (auto* ref : {&imageBackground, &imageSkull, &imageBow, &textDefeat}) {
        const engine::Color own = own_[i++];
        // The index has already moved on for a missing graphic, so slots keep Awake's order.
        if (auto* g = ref->get()) g->color = {own.r * c.r, own.g * c.g, own.b * c.b, own.a * c.a};
    }
}

void ChallengeLose::Start() {
    if (auto* layers = layers_.get()) layer = layers->AddLayer(gameObject(), false);
    if (auto* retry = retryButton.get()) retry->interactable = true;
    Invoke("LoadMain", [this] { LoadMain(); }, kAutoReturnDelay);
}

void ChallengeLose::LoadMain() {
    CancelInvoke("LoadMain");
    if (auto* layers = layers_.get()) layers->CloseLastLayer();
    if (auto* manager = manager_.get()) manager->LoadMain();
}

void ChallengeLose::ResetChallenge() {
    CancelInvoke("LoadMain");
    if (auto* layers = layers_.get()) layers->CloseLastLayer();
    if (auto* manager = manager_.get()) manager->ResetScene();
}
