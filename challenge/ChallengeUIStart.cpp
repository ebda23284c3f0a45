/*
 * Freezes the game behind a start menu and acts on the choice made there. The three choices all go
 * through CloseWindow, which plays the click, gives the layer back, destroys the menu and sets
 * normal speed. The tutorial and the wave are started before the window closes, while leaving
 * closes it first, so the clock runs again by the time the manager is called.
 */
#include "challenge/ChallengeUIStart.h"

#include "battle/TimeController.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeGameManager.h"
#include "challenge/ChallengeTutorialController.h"
#include "challenge/ChallengeUIController.h"
#include "engine/GameObject.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"

void ChallengeUIStart::Start() {
    auto& injector = TarvelInjector::the();
    manager_ = injector.InjectInstance<ChallengeGameManager>();
    display_ = injector.InjectInstance<ChallengeUIController>();
    spawner_ = injector.InjectInstance<ChallengeConfigurableSpawner>();
    time_ = injector.InjectInstance<TimeController>();
    layers_ = injector.InjectInstance<UILayersController>();
    if (auto* time = time_.get()) time->FreezeGame();
    // The wave is offered once the tutorial has been done; until then its button is hidden.
    if (auto* play = playWaveButton.get()) play->gameObject()->SetActive(ChallengeTutorialController::challengeTutorialDone());
    if (auto* layers = layers_.get()) layer = layers->AddLayer(gameObject(), false);
}

void ChallengeUIStart::PlayTutorial() {
    if (auto* manager = manager_.get()) manager->StartTutorial();
    CloseWindow();
}

void ChallengeUIStart::PlayWave() {
    if (auto* spawner = spawner_.get()) spawner->StartWave();
    if (auto* display = display_.get()) display->SetEnemiesCounter(true);
    CloseWindow();
}

void ChallengeUIStart::Abandon() {
    CloseWindow();
    if (auto* manager = manager_.get()) manager->LoadMain();
}

void ChallengeUIStart::CloseWindow() {
    if (auto* sfx = TarvelInjector::the().InjectInstance<SfxUIController>()) sfx->PlaySound(SfxUI::ClickDefault);
    if (auto* layers = layers_.get()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
    if (auto* time = time_.get()) time->SetNormalSpeed();
}
