#pragma once
// The broken gate's pieces, thrown apart when the template first becomes active.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Rigidbody.h"

class BrokenDoorController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Rigidbody>> rigidBodiesArray = std::vector<engine::Ref<engine::Rigidbody>>(2);
    float forceExplosionFrom = 0.0f;
    float forceExplosionTo = 0.0f;

    void Start() override;
};
