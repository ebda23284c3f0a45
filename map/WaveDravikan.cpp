/*
 * Registers the invasion army with the injector and copies the chosen units into its fixed slots.
 */
#include "map/WaveDravikan.h"

#include "framework/TarvelInjector.h"

void WaveDravikan::Awake() { TarvelInjector::the().SetObject<WaveDravikan>(this); }

void WaveDravikan::SetData(const std::vector<Faction>& factions, const std::vector<ArmyType>& types,
                           const std::vector<int>& indexes, const std::vector<int>& levels) {
    // Each list is measured on its own, so a short one leaves defaults in its own field only;
    // ArmyType::None marks an empty slot.
    for (size_t i = 0; i < kSlots; ++i) {
        unitsFactionSelected[i] = i < factions.size() ? factions[i] : Faction::Dravikan;
        unitTypeSelected[i] = i < types.size() ? types[i] : ArmyType::None;
        unitIndexSelected[i] = i < indexes.size() ? indexes[i] : 0;
        unitLevelSelected[i] = i < levels.size() ? levels[i] : 0;
    }
}
