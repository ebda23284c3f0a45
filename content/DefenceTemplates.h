#pragma once
// The defences' templates: ballista towers (home and enemy) with their bolts,
// the catapult with its boulders and explosion, the wall archers (home and
// enemy) with their arrow, the general on the wall, the two rains, the warfare
// zone with its aiming surface and target marker, and the field's floor. The
// per-unit values come from the data file "Defences/Tuning". Register after
// the main scene's battlefield pieces: the paths shared with it are replaced.
namespace engine {
class GameObject;
} // namespace engine

namespace content {

void RegisterDefenceTemplates();

// The physics layers "Warfare" (the aiming surface, meets nothing) and
// "Floor" (meets projectiles only) on the current engine.
void SetUpDefenceLayers();

// Puts a siege archer on an elephant's rider (one of three on an elephant when `trio`).
void AddSiegeArcher(engine::GameObject* rider, bool trio);

} // namespace content
