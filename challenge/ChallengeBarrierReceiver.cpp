/*
 * Charges the player for an enemy that gets through, lowering the lives and raising the expired
 * count in the game manager.
 */
#include "challenge/ChallengeBarrierReceiver.h"

#include "challenge/ChallengeEnemyBehaviour.h"
#include "challenge/ChallengeGameManager.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "framework/TarvelInjector.h"

void ChallengeBarrierReceiver::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kBarrierTag)) return;
    // One arrival per enemy, however many of its colliders come in; a dead one is already counted.
    engine::Transform* t = other->gameObject()->transform();
    ChallengeEnemyBehaviour* enemy = nullptr;
    // The collider may sit on a child object, so the search climbs the parents to the first enemy.
    // If none is found, the arrival still costs a life.
    for (; t && !enemy; t = t->parent()) enemy = t->gameObject()->GetComponent<ChallengeEnemyBehaviour>();
    if (enemy && (!enemy->alive() || !enemy->ReachBarrier())) return;
    auto* manager = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    if (!manager) return;
    manager->playerLives(removeAllLives ? 0 : manager->playerLives() - 1);
    manager->unitsExpired(manager->unitsExpired() + 1);
}
