/*
 * Cycles the loading text while the main scene loads in the background. Awake shows the first text
 * and arms the countdown, which Update runs down and arms again after each change.
 */
#include "framework/SplashScreen.h"

#include "engine/Engine.h"

void SplashScreen::Awake() {
    Show();
    timeStep = timeStepFlag;
}

void SplashScreen::Start() {
    if (imageLoading) imageLoading->color = engine::Color{1, 1, 1, 1};
    StartCoroutine(LoadMainScene());
}

engine::Routine SplashScreen::LoadMainScene() {
    // Lets a frame pass with this screen up before the load begins.
    co_await engine::NextFrame();
    engine::SceneManager::LoadSceneAsync("MainScene");
}

void SplashScreen::Update() {
    timeStep -= engine::Time::deltaTime();
    if (timeStep > 0.0f) return;
    // Wraps round: with four texts, step 3 goes back to 0.
    step = (step + 1) % static_cast<int>(stepText.size());
    timeStep = timeStepFlag;
    Show();
}

void SplashScreen::Show() {
    if (textLoading) textLoading->text = stepText[static_cast<size_t>(step)];
}
