#pragma once
// Removes its object (a hint, say) when the first enemy of the wave expires.
#include "engine/Component.h"
#include "engine/Ref.h"

class ChallengeGameManager;

class ChallengeDestroyOnUnitDeath : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnUnitExpired();
    engine::Ref<ChallengeGameManager> manager_;
};
