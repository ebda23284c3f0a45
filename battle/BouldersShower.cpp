/*
 * Pushes the boulders down at the start, then waits until each slot is marked as landed before it
 * removes the whole rain. Landings come in through SetStucked, and Update turns them into a
 * countdown in steps, one per frame.
 */
#include "battle/BouldersShower.h"

#include "battle/DefenceCommon.h"
#include "engine/Engine.h"
#include "engine/Rigidbody.h"

// One landing flag per boulder slot, sized here so that SetStucked has an entry for each index.
void BouldersShower::Awake() {
    isStucked.assign(bouldersRigidbodyArray.size(), false);
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void BouldersShower::Start() {
    const bool invasion = defences::InvasionScreen(defences::Screen());
    auto& rng = engine::Random::Gameplay();
    for (auto& ref : bouldersRigidbodyArray) {
        engine::Rigidbody* body = ref.get();
        if (!body) continue;
        // The sideways push is mirrored on invasion screens: toward negative x there, positive x
        // elsewhere.
        const float fx = invasion ? rng.Range(-300.0f, -100.0f) : rng.Range(100.0f, 300.0f);
        const float fy = rng.Range(-1100.0f, -800.0f);
        body->AddForce({fx, fy, 0.0f});
    }
    defences::PlayBattleSound(audioSource.get(), sfxStart, AudioPrefsController::volumeBattlePowerBoulderStart);
}

void BouldersShower::SetStucked(int boulderIndex) {
    if (boulderIndex >= 0 && static_cast<size_t>(boulderIndex) < isStucked.size())
        isStucked[static_cast<size_t>(boulderIndex)] = true;
}

void BouldersShower::PlayHitSound() {
    if (playedSfxHit) return;
    playedSfxHit = true;
    defences::PlayBattleSound(audioSource.get(), sfxHit, AudioPrefsController::volumeBattlePowerBoulderHit);
}

void BouldersShower::Update() {
    if (countdown_) {
        timeToDestroy -= engine::Time::deltaTime();
        if (timeToDestroy <= 0.0f) engine::Destroy(gameObject());
        return;
    }
    if (allStucked) {
        countdown_ = true;   // counted from the frame after the last landing
        return;
    }
    // An empty list counts as all landed, so a rain without boulders still goes away.
    bool all = true;
    for (bool landed : isStucked) all = all && landed;
    allStucked = all;
}
