/*
 * Passes colour, play and stop requests to whichever sprite renderer and particle system share the
 * object, skipping a missing one. isPlaying records the last request, even with no particle system
 * present.
 */
#include "battle/ParticleEffect.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"

void ParticleEffect::SetStartColor(engine::Color c) {
    startColor = c;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = c;
    if (auto* p = GetComponent<engine::ParticleSystem>()) p->startColor = c;
}

void ParticleEffect::Play() {
    isPlaying = true;
    if (auto* p = GetComponent<engine::ParticleSystem>()) p->Play();
}

void ParticleEffect::Stop() {
    isPlaying = false;
    if (auto* p = GetComponent<engine::ParticleSystem>()) p->Stop();
}
