#pragma once
// A scrolling texture: its graphic's texture offset moves by uvAnimationRate
// per second of game time. The offset is handed to the material as the two
// floats "<texture>_OffsetX" and "<texture>_OffsetY".
#include <string>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class Water : public engine::Component {
public:
    int materialIndex = 0;
    engine::Vec2 uvAnimationRate{1, 0};
    std::string textureName = "_MainTex";
    engine::Vec2 uvOffset{};

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Graphic> renderer_;
};
