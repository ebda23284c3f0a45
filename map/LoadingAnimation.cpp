/*
 * Awake moves the title 250 units up and the loading text 250 units down from their laid-out
 * anchors, saving those anchors first because they are the targets Start tweens back to. Start
 * also launches the coroutine that loads the next scene, so the slide and the background's colour
 * change play while loading goes on. The coroutine adds up frame time in timeWait and releases the
 * scene once timeFlag is reached.
 */
#include "map/LoadingAnimation.h"

#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/TarvelInjector.h"
#include "map/MapController.h"

void LoadingAnimation::Awake() {
    if (auto* bg = imageBackground.get()) {
        bg->sprite = MapController::mapMode == MapMode::DefendColony ? kDefenceBackground : kAttackBackground;
        bg->color = initialColorBackground;
    }
    if (auto* title = transformTitle.get()) {
        titleAnchor = title->anchoredPosition();
        title->SetAnchoredPosition({titleAnchor.x, titleAnchor.y + 250.0f});
    }
    if (auto* text = transformTextLoading.get()) {
        loadingAnchor = text->anchoredPosition();
        text->SetAnchoredPosition({loadingAnchor.x, loadingAnchor.y - 250.0f});
    }
    if (tipObjects.empty()) tipObjects = GameTipsList::Load();
    SetRandomTip();
}

void LoadingAnimation::Start() {
    uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
    StartLoading();
    StartAnimation();
}

void LoadingAnimation::SetRandomTip() {
    if (tipObjects.empty()) return;
    const int n = static_cast<int>(tipObjects.size());
    // The index has to stay below n, so this relies on Range leaving out its upper bound.
    GameTips& tip = tipObjects[static_cast<size_t>(engine::Random::Cosmetic().Range(0, n))];
    if (auto* t = tipText.get()) t->text = tip.TranslateTip();
    if (auto* t = tipTitle.get()) t->text = tip.TranslateTitle();
}

void LoadingAnimation::StartAnimation() {
    if (auto* bg = imageBackground.get())
        engine::TweenUI::Color(bg, finalColorBackground, 0.75f).SetEase(engine::Ease::InOutSine);
    if (auto* title = transformTitle.get())
        engine::TweenUI::AnchoredPosition(title, titleAnchor, 0.75f).SetEase(engine::Ease::InOutSine);
    if (auto* text = transformTextLoading.get())
        engine::TweenUI::AnchoredPosition(text, loadingAnchor, 0.75f).SetEase(engine::Ease::InOutSine);
    if (auto* layers = uiLayersController.get()) layers->AddLayer(gameObject(), false);
}

void LoadingAnimation::StartLoading() {
    if (started_) return;
    // Set before the coroutine starts, so a second call cannot begin another load.
    started_ = true;
    StartCoroutine(AsynchronousLoad());
}

engine::Routine LoadingAnimation::AsynchronousLoad() {
    loading = engine::SceneManager::LoadSceneAsync(kSceneToLoad);
    if (!loading) co_return;
    loading->allowSceneActivation = false;
    while (true) {
        // Tested before the time is added, so the pass that releases the scene is never the one
        // that exits. With 0.5 s frames the eighth pass brings timeWait to 4.0 and allows
        // activation; a later pass sees isDone and ends.
        if (loading->isDone && timeWait >= timeFlag) co_return;
        if (timeWait < timeFlag) {
            timeWait += engine::Time::deltaTime();
            if (timeWait >= timeFlag) loading->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
}
