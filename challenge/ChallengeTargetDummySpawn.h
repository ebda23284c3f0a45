#pragma once
// Fades a target dummy in; arrows pass through it until it has fully appeared.
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

class ChallengeTargetDummySpawn : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    std::vector<engine::Ref<engine::Collider>> colliders;
    float spawnTime = 1.0f;
    engine::Color colorOff{1, 1, 1, 0};

    void Awake() override;

private:
    void Appeared();
};
