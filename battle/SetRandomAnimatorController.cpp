/*
 * Picks a random controller for the Animator on waking; without an Animator or any controllers,
 * nothing changes.
 */
#include "battle/SetRandomAnimatorController.h"

#include "engine/Random.h"

void SetRandomAnimatorController::Awake() {
    animator = GetComponent<engine::Animator>();
    if (!animator || controllers.empty()) return;
    const int i = engine::Random::Cosmetic().Range(0, static_cast<int>(controllers.size()));
    animator->SetController(controllers[static_cast<size_t>(i)]);
}
