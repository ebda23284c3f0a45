#include "battle/ParticleEffect.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

void ParticleEffect::SetStartColor(engine::Color c) {
    startColor = c;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = c;
}
