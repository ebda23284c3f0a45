#pragma once
namespace content {
// The news pop-ups, the new-region pop-up and the arena's promotion, and the
// controllers that show them placed in the main scene and on the map.
void RegisterNewsTemplates();
// Places the news controllers of a scene ("MainScene", "MapScene") while it is built.
void PlaceNewsControllers(const char* sceneName);
} // namespace content
