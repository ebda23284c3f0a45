#pragma once
// One hit zone of an enemy, on an object tagged "ArrowReceiver": passes an
// arrow's damage, times its factor, to the enemy (a shield to the shield; a
// critical point its share of the enemy's full health, once).
#include "challenge/ChallengeData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class ChallengeEnemyBehaviour;

class ChallengeArrowReciever : public engine::Component {
public:
    static constexpr const char* kTag = "ArrowReceiver";

    engine::Ref<ChallengeEnemyBehaviour> challengeEnemyBehaviour;
    float hitDamageMultiplier = 1.0f;
    ChallengeEnemyPart bodyPart = ChallengeEnemyPart::Other;
    bool arrowCanStuck = false;

    void ArrowHit(float damage);
};
