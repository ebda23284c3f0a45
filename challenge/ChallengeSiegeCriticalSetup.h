#pragma once
// A siege engine's critical points: n of the listed points, chosen at random
// when the engine is created, each taking ceil(100 / n) % of its health.
#include <vector>

#include "challenge/ChallengeData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class ChallengeSiegeCriticalSetup : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> criticalPoints;
    ChallengeEnemyData enemyData;

    static float Factor(int activePoints);
    void Awake() override;
};
