#pragma once
// The arrow rain: a ready-made volley of arrows over the aimed point; it
// removes itself, with any arrow still flying, after its lifetime.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class PowerArrowBehaviour;

class ArrowsShower : public engine::Component {
public:
    float timeToDestroy = 4.0f;
    std::vector<engine::Ref<PowerArrowBehaviour>> arrowsArray;

    void Start() override;
};
