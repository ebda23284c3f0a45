#pragma once
// Moves the listed rectangles by anchoredPosition on a notched screen (none here).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

class AdaptRectTransforms : public engine::Component {
public:
    engine::Vec2 anchoredPosition{};
    std::vector<engine::Ref<engine::RectTransform>> objectsTransform;

    void Start() override;
};
