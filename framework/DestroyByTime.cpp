/*
 * Adds up frame times; destroyed_ keeps a later Update from asking for removal twice.
 */
#include "framework/DestroyByTime.h"

#include "engine/Engine.h"

void DestroyByTime::Update() {
    if (destroyed_) return;
    counter += engine::Time::deltaTime();
    if (counter >= destroyTime) {
        destroyed_ = true;
        engine::Destroy(gameObject());
    }
}
