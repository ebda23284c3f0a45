#pragma once
// The main scene "MainScene" (home defence, invasions, colony defence) and the
// battlefield templates its builder loads by path: scenery, walls with their
// gate, bank, towers, torches, banners, catapults, ditch, bridges, stakes, the
// general, the wall archers, the powers' effects and the result canvases. The
// markers come from the data file "Scenarios/MainSceneLayout".
namespace content {

void RegisterMainScene();

} // namespace content
