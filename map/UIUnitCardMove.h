#pragma once
// The card picture that follows the finger while a card is dragged.
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"

class UIUnitCardMove : public engine::Component {
public:
    engine::Ref<engine::Image> imageUnit;
    void SetData(const std::string& imageUnit_) {
        if (auto* image = imageUnit.get()) image->sprite = imageUnit_;
    }
};
