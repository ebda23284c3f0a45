#pragma once
// A gentle pulse: scale to 1.1 and back every 0.3 s, in game time.
#include "engine/Component.h"

class SizeSimpleAnimation : public engine::Component {
public:
    void Awake() override;
};
