#pragma once
// The wave bar at the top of the battle screen. The waves tell it what is
// coming; the wave display's own issue draws the icons and banners.
#include <vector>

#include "engine/Component.h"
#include "state/GameEnums.h"

enum class BarType : int32_t { Horde = 0, Army = 1, Elephants = 2, Invasion = 3 };

class UIWaveController : public engine::Component {
public:
    int miniWaveIndex = 0;
    BarType barType = BarType::Horde;
    Faction barFaction = Faction::Dravikan;
    std::vector<UnitType> unitTypeA, unitTypeB, unitTypeC;

    // Between home waves: the bar reset and the wave number shown.
    void UpdateTopBar();
    // A coming wave.
    void UpdateTopBar(BarType type, Faction faction, const std::vector<UnitType>& a, const std::vector<UnitType>& b,
                      const std::vector<UnitType>& c);
    void ResetBar();
};
