/*
 * Switches the dummy's colliders off in Awake, tweens the sprite from colorOff to the colour it
 * came with, then switches them on and removes this component.
 */
#include "challenge/ChallengeTargetDummySpawn.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

void ChallengeTargetDummySpawn::Awake() {
    for (auto& c : colliders)
        if (auto* collider = c.get()) collider->gameObject()->SetActive(false);
    engine::SpriteRenderer* look = sprite.get();
    // Without a sprite there is nothing to fade, so the colliders come back at once.
    if (!look) {
        Appeared();
        return;
    }
    const engine::Color shown = look->color;
    look->color = colorOff;
    engine::Ref<engine::SpriteRenderer> target = look;
    engine::Tween::Value(this, colorOff, shown, spawnTime, [target](engine::Color c) {
        if (auto* s = target.get()) s->color = c;
    }).OnComplete([this] { Appeared(); });
}

void ChallengeTargetDummySpawn::Appeared() {
    for (auto& c : colliders)
        if (auto* collider = c.get()) collider->gameObject()->SetActive(true);
    engine::Destroy(this);
}
