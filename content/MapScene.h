#pragma once
// The world map "MapScene" (cities from the data file "Map/MapLayout", the
// map camera, the display, the invasion army window, the colony upgrade
// window) and the templates the map loads by path: the army card and its
// dragged picture, the two colony defence dialogs, the battle loading screen
// and the gem crystal.
namespace content {

void RegisterMapScene();

} // namespace content
