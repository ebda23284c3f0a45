#include "battle/UIWaveController.h"

void UIWaveController::UpdateTopBar() { ResetBar(); }

void UIWaveController::UpdateTopBar(BarType type, Faction faction, const std::vector<UnitType>& a,
                                    const std::vector<UnitType>& b, const std::vector<UnitType>& c) {
    ResetBar();
    barType = type;
    barFaction = faction;
    unitTypeA = a;
    unitTypeB = b;
    unitTypeC = c;
}

void UIWaveController::ResetBar() { miniWaveIndex = 0; }
