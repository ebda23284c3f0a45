/*
 * Pushes each piece of the broken gate along x with its own random force at the start.
 */
#include "battle/BrokenDoorController.h"

#include "engine/Random.h"

void BrokenDoorController::Start() {
    for (auto& ref : rigidBodiesArray) {
        engine::Rigidbody* body = ref.get();
        if (!body) continue;
        const float r = engine::Random::Cosmetic().Range(forceExplosionFrom, forceExplosionTo);
        body->AddForce({r, 0, 0});
    }
}
