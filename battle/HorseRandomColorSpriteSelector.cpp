/*
 * Picks one coat at random on Awake and points the renderers below it, inactive ones included, at
 * the sprite named after their part in that coat's library.
 */
#include "battle/HorseRandomColorSpriteSelector.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"

void HorseRandomColorSpriteSelector::Awake() {
    if (spriteLibraries.empty()) return;
    const int i = engine::Random::Cosmetic().Range(0, static_cast<int>(spriteLibraries.size()));
    spriteLibrary = spriteLibraries[static_cast<size_t>(i)];
    RefreshSprites();
}

void HorseRandomColorSpriteSelector::RefreshSprites() {
    for (auto* r : GetComponentsInChildren<engine::SpriteRenderer>(true)) r->sprite = spriteLibrary + "/" + r->name();
}
