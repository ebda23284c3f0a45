/*
 * Turns an arrow's hit on one zone into damage on the enemy that owns it, chosen by body part; a
 * zone without an enemy does nothing.
 */
#include "challenge/ChallengeArrowReciever.h"

#include "challenge/ChallengeEnemyBehaviour.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

void ChallengeArrowReciever::ArrowHit(float damage) {
    ChallengeEnemyBehaviour* enemy = challengeEnemyBehaviour.get();
    if (!enemy) return;
    switch (bodyPart) {
        case ChallengeEnemyPart::Shield: enemy->ShieldHit(hitDamageMultiplier * damage); break;
        case ChallengeEnemyPart::CriticalHitpoint: {
            // The arrow's own damage plays no part here: a factor of 0.5 on 200 full health deals
            // 100.
            enemy->Hit(hitDamageMultiplier * enemy->maxHealth(), ChallengeEnemyPart::CriticalHitpoint);
            // Each point takes one hit: its look and its capsule go.
            if (auto* look = gameObject()->GetComponent<engine::SpriteRenderer>()) engine::Destroy(look);
            if (auto* capsule = gameObject()->GetComponent<engine::CapsuleCollider>()) engine::Destroy(capsule);
            break;
        }
        default: enemy->Hit(hitDamageMultiplier * damage, bodyPart); break;
    }
}
