/*
 * Holds the main scene's activation until two things are true: the background load has reached 0.9
 * and the dependency loader has finished. The second arrives through the loader's static event or,
 * if it came earlier, from the check in Start. Until the load is done, Update also copies the
 * loader's percentage to the bar and label.
 */
#include "framework/MainSceneLoader.h"

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "framework/DependencyLoader.h"

std::string MainSceneLoader::FormatPercent(float percentage) { return engine::Numbers::Fixed(percentage, 2) + "%"; }

// A bare figure under the bar does not say what it counts: the label names it.
std::string MainSceneLoader::LabelText(float percentage) {
    std::string text = engine::Localization::TryGet(kLabelKey).value_or("Loading {0}");
    // A translation without "{0}" is shown as it stands, with no figure.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, FormatPercent(percentage));
    return text;
}

void MainSceneLoader::Start() {
    _dependencyLoader = DependencyLoader::Instance();
    operation = engine::SceneManager::LoadSceneAsync(kMainScene);
    operation->allowSceneActivation = false;
    if (LoadingBar) LoadingBar->fillAmount = 0.0f;
    DependencyLoader::OnLoaderFinished.Add(engine::Bind(this, &MainSceneLoader::OnEverythingLoaded));
    // The event may have been raised before this component subscribed, and activation would then
    // wait for good.
    if (_dependencyLoader && _dependencyLoader->IsFinished()) _isEverythingLoaded = true;
}

void MainSceneLoader::Update() {
    if (!operation || operation->isDone) return;
    if (operation->progress >= 0.9f && _isEverythingLoaded) operation->allowSceneActivation = true;
    const float percentage = _dependencyLoader ? _dependencyLoader->PercentageLoaded() : 0.0f;
    if (LoadingBar) LoadingBar->fillAmount = percentage / 100.0f;
    if (PercentLabel) PercentLabel->text = LabelText(percentage);
}

void MainSceneLoader::OnEverythingLoaded() { _isEverythingLoaded = true; }

void MainSceneLoader::OnDestroy() {
    // The event is static and outlives this component, so the binding must be taken out here.
    DependencyLoader::OnLoaderFinished.Remove(engine::Bind(this, &MainSceneLoader::OnEverythingLoaded));
}
