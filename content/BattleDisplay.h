#pragma once
// The battle display's templates: the heads-up display "Canvas/CanvasBattleDisplay"
// (top bar, wave bar, the upgrade screen, the battle buttons, the start and
// map buttons, options panels), which the display instantiates and wires into
// itself when it is created; the result banners "Canvas/Message/CanvasWin" and
// "Canvas/Message/CanvasLose"; the wave bar's unit icons
// "Canvas/WaveIcons/WaveIcon_..."; and the tavern "Buildings/Tavern".
namespace content {

void RegisterBattleDisplay();

} // namespace content
