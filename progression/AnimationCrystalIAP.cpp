/*
 * Awake picks the random landing point, turn and icon and places the object at its start height;
 * Start then runs the motion from those values. The drop and the turn run side by side, and the
 * end of the drop starts the fade, whose end destroys the target.
 */
#include "progression/AnimationCrystalIAP.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "progression/StoreServices.h"

void AnimationCrystalIAP::Awake() {
    auto& random = engine::Random::Cosmetic();
    targetX = random.Range(-maxDistanceCenterX, maxDistanceCenterX);
    targetRotation = random.Range(-maxRotation, maxRotation);
    if (!fixedHeights) {
        // With a screen height of 1080, half is 540, so the icon starts at 640 and lands at -390.
        const int half = engine::Screen::height() / 2;
        targetY = static_cast<float>(-half + 150);
        startY = static_cast<float>(half + 100);
    }
    if (imageCrystal && !icons.empty())
        imageCrystal->sprite = icons[static_cast<size_t>(random.Range(0, static_cast<int>(icons.size())))];
    if (auto* rect = engine::RectTransform::Of(gameObject())) rect->SetAnchoredPosition({targetX, startY});
}

void AnimationCrystalIAP::Start() {
    if (!destroyTarget) destroyTarget = gameObject();
    // Checked before a tween is made, with room kept for the two that start below.
    if (engine::Tween::RunningCount() >= engine::TweenSystem::kDefaultCapacity - 2) {
        engine::Destroy(destroyTarget.get());
        return;
    }
    // One delay serves both tweens, so the turn stays in step with the drop.
    const float delay = engine::Random::Cosmetic().Range(minDelay, maxDelay);
    engine::RectTransform* rect = engine::RectTransform::Of(gameObject());
    engine::Ref<engine::GameObject> self = destroyTarget;
    engine::Ref<engine::Image> image = imageCrystal;
    engine::Tween::To(
        rect, [rect] { return rect->anchoredPosition(); }, [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); },
        engine::Vec2{targetX, targetY}, 1.5f)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([self, image] {
            // The image may have gone during the fall; then there is nothing to fade and the
            // target is destroyed directly.
            engine::Image* img = image.get();
            if (!img) {
                if (auto* go = self.get()) engine::Destroy(go);
                return;
            }
            engine::Tween::Value(img, engine::Color::white(), engine::Color{0, 0, 0, 0}, 0.5f,
                                 [img](engine::Color c) { img->color = c; })
                .OnComplete([self] {
                    if (auto* go = self.get()) engine::Destroy(go);
                });
        });
    engine::Tween::RotateAround(transform(), {0, 0, 1}, targetRotation, 1.5f).SetDelay(delay).SetEase(engine::Ease::OutBounce);
}
