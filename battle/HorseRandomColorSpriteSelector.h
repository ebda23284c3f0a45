#pragma once
// Gives a horse figure one of several coats when it is created.
#include <string>
#include <vector>

#include "engine/Component.h"

class HorseRandomColorSpriteSelector : public engine::Component {
public:
    // The sprite set the figure's parts are drawn from: each part (a child with
    // a renderer) shows the sprite "<library>/<part name>".
    std::string spriteLibrary;
    std::vector<std::string> spriteLibraries;

    void Awake() override;
    void RefreshSprites();
};
