#pragma once
// The soldier, hero, cohort, projectile and battle-effect templates, built from
// the unit tuning in "Soldiers/UnitTuning" (collider sizes, clips and their
// hit and release times) and from the cohort records, which name the soldier
// template each kind spawns.
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

void RegisterSoldierTemplates();

// The tuning kind a soldier template is built as ("Melee", "Spear", "Mounted",
// "Ranged", "Siege", "MountedHero"). The figure draws `sprite` (the template's
// path, so each faction's soldier has its own art); empty draws `name`. A hero
// carries his own health bar.
engine::GameObject* BuildSoldier(const std::string& kind, const std::string& name, engine::Transform* parent,
                                 const std::string& sprite = "", bool hero = false);

// Sets the physics layers the battle uses on the current engine.
void SetUpBattleLayers();

} // namespace content
