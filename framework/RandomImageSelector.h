#pragma once
// Gives an image a sprite drawn at random from a list when created.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"

class RandomImageSelector : public engine::Component {
public:
    std::vector<std::string> splashSprites;
    engine::Ref<engine::Image> splashImage;

    void Awake() override;
};
