#pragma once
// A hook for buttons set up in a test scene to try hero skins.
#include <string>

#include "engine/Component.h"

class UISkinTester : public engine::Component {
public:
    void SetSkin(std::string skinName) {}
    // Asks the skins manager for the hero's unlocked skins and drops the answer.
    void ListSkins(std::string heroName);
};
