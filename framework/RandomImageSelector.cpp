/*
 * Draws one index from the cosmetic stream, and leaves the image as it is when the list is empty.
 */
#include "framework/RandomImageSelector.h"

#include "engine/Random.h"

void RandomImageSelector::Awake() {
    if (!splashImage || splashSprites.empty()) return;
    const int i = engine::Random::Cosmetic().Range(0, static_cast<int32_t>(splashSprites.size()));
    splashImage->sprite = splashSprites[static_cast<size_t>(i)];
}
