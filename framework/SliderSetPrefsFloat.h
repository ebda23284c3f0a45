#pragma once
// Sets the slider on its object to a float of the key-value store when created.
#include <string>

#include "engine/Component.h"

class SliderSetPrefsFloat : public engine::Component {
public:
    std::string key;
    float defaultValue = 0.0f;

    void Awake() override;
};
