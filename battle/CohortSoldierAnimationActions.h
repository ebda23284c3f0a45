#pragma once
// Sits on the figure's animator object; the attack and throw clips call it at
// the frame the blow lands and the frame the javelin leaves the hand.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class CohortSoldier;

class CohortSoldierAnimationActions : public engine::Component {
public:
    engine::Ref<CohortSoldier> cohortSoldierScript;

    void SpawnJavaline();
    void HitEnemyMeelee();

    void OnAnimationEvent(const std::string& function) override;
};
