#pragma once
// The home city's upgrade windows: unit technology ("UI/UnitsTree"), the
// general's skill tree ("UI/GeneralTree") with its selection markers and reset
// confirm ("Windows/CanvasResetXP"), the ammunition menus ("UI/Ballista",
// "UI/Catapult") and the unit info pop-up ("Canvas/CanvasInfoBonusWeapon").
namespace content {

void RegisterUpgradeWindowTemplates();

} // namespace content
