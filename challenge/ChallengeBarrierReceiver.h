#pragma once
// The barrier: an enemy's "ChallengeBarrier" collider entering its trigger
// costs a life (or every life) and then counts the enemy as expired, once.
#include "engine/Component.h"

class ChallengeBarrierReceiver : public engine::Component {
public:
    static constexpr const char* kBarrierTag = "ChallengeBarrier";
    bool removeAllLives = false;

    void OnTriggerEnter(engine::Collider* other) override;
};
