/*
 * Plays a short chain on one crystal: Awake places it tiny at a random spot, AnimationA pops it
 * up, AnimationB shrinks it while it flies, and FinishAnimation refreshes the gem display and
 * destroys the object. Each step starts the next from a tween's completion callback.
 */
#include "map/AnimationVictoryMap.h"

#include <string>

#include "battle/UIController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/TarvelInjector.h"
#include "map/UIMapController.h"

engine::Vec2 AnimationVictoryMap::TargetFor(const std::string& sceneName) {
    // Main and map scene targets mirror each other at x 400 and -400; in another scene the crystal
    // flies to its anchor point.
    if (sceneName == "MainScene") return {400.0f, 220.0f};
    if (sceneName == "MapScene") return {-400.0f, 220.0f};
    return {0.0f, 0.0f};
}

void AnimationVictoryMap::Awake() {
    if (!transformCrystal) transformCrystal = GetComponent<engine::RectTransform>();
    if (auto* crystal = transformCrystal.get()) {
        crystal->transform()->localScale = {0.01f, 0.01f, 0.01f};
        auto& random = engine::Random::Cosmetic();
        const float x = random.Range(-100.0f, 100.0f);
        const float y = random.Range(-100.0f, 100.0f);
        crystal->SetAnchoredPosition({x, y});
    }
}

void AnimationVictoryMap::Start() { AnimationA(); }

void AnimationVictoryMap::AnimationA() {
    auto* crystal = transformCrystal.get();
    if (!crystal) {
        // Without a crystal the animation is skipped, but the gem display is still refreshed and
        // the object removed.
        FinishAnimation();
        return;
    }
    // The callback holds a Ref and checks it, because the component may be gone before the tween
    // completes.
    engine::Ref<AnimationVictoryMap> self(this);
    engine::Tween::Scale(crystal->transform(), 2.0f, 0.8f).SetEase(engine::Ease::OutElastic).OnComplete([self] {
        if (auto* c = self.get()) c->AnimationB();
    });
}

void AnimationVictoryMap::AnimationB() {
    auto* crystal = transformCrystal.get();
    if (!crystal) {
        FinishAnimation();
        return;
    }
    engine::Ref<AnimationVictoryMap> self(this);
    engine::Tween::Scale(crystal->transform(), 0.5f, 0.5f).SetEase(engine::Ease::OutSine).OnComplete([self] {
        if (auto* c = self.get()) c->FinishAnimation();
    });
    // Shrinking and flying both take 0.5 seconds, but only the shrink's callback ends the
    // animation. Change both durations together, or the crystal vanishes before it lands or
    // lingers after.
    engine::TweenUI::AnchoredPosition(crystal, TargetFor(engine::SceneManager::GetActiveScene().name), 0.5f)
        .SetEase(engine::Ease::OutSine);
}

void AnimationVictoryMap::FinishAnimation() {
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    if (scene == "MainScene") {
        if (auto* display = TarvelInjector::the().TryGet<UIController>()) display->UpdateUIGems(true);
    } else if (scene == "MapScene") {
        if (auto* display = TarvelInjector::the().TryGet<UIMapController>()) display->UpdateUIGems(true);
    }
    engine::Destroy(gameObject());
}
