#pragma once
// One of the invasion army's 18 slots: the unit's picture and price. Its
// object carries the tag "InvasionArmyBox", which a dropped card looks for.
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class UISlotArmy : public engine::Component {
public:
    static constexpr const char* kTag = "InvasionArmyBox";

    int slotIndex = 0;
    engine::Ref<engine::Image> imageSoldier;
    engine::Ref<engine::Text> textCostSoldier;

    void AddUnit(const std::string& imageSoldier_, const std::string& textCost);
    void RemoveUnit();
    bool HasUnit() const { return imageSoldier && !imageSoldier->sprite.empty(); }
};
