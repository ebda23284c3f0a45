#pragma once
// The invasion army chosen on the world map: 18 slots in three legions
// (0..5, 6..11, 12..17). It registers itself and never removes itself, so the
// main scene finds the last army after the map scene has gone.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "state/GameEnums.h"

class WaveDravikan : public engine::Component {
public:
    static constexpr int kSlots = 18;

    std::array<Faction, kSlots> unitsFactionSelected{};
    std::array<ArmyType, kSlots> unitTypeSelected{};
    std::array<int, kSlots> unitIndexSelected{};   // a UnitType, or a hero's code
    std::array<int, kSlots> unitLevelSelected{};

    const std::array<Faction, kSlots>& UnitsFactionSelected() const { return unitsFactionSelected; }
    const std::array<ArmyType, kSlots>& UnitTypeSelected() const { return unitTypeSelected; }
    const std::array<int, kSlots>& UnitIndexSelected() const { return unitIndexSelected; }
    const std::array<int, kSlots>& UnitLevelSelected() const { return unitLevelSelected; }

    // Replaces the four arrays; missing slots are empty, extra ones dropped.
    void SetData(const std::vector<Faction>& factions, const std::vector<ArmyType>& types,
                 const std::vector<int>& indexes, const std::vector<int>& levels);

    void Awake() override;
};
