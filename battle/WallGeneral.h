#pragma once
// The general's figure on the wall: faces the field for the screen and plays
// its order gesture whenever the player fires, deploys or uses a power.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
} // namespace engine

class WallGeneral : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> mySpriteTransform;

    void GiveOrder();
    void Awake() override;
};
