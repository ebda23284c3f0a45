#pragma once
// Sits on the archer's animated figure and hands the attack clip's release
// frame to the archer.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class WallArcher;

class WallArcherArrowSpawn : public engine::Component {
public:
    engine::Ref<WallArcher> wallArcherScript;

    void SpawnArrow();
    void OnAnimationEvent(const std::string& function) override;
};
