#pragma once
// The looks of the game's particle effects (war cry, hero auras and their
// escorts' marks, surrender, bleeding, critical hits, trails, the card pack's
// gold, the card merge's and the seals' bursts): each a particle emitter set
// up on an object, by the effect's name.
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

namespace content {

// Sets up the named look's emitter on `go`; null for a name with no look.
engine::ParticleSystem* AddParticleLook(engine::GameObject* go, const std::string& look);
bool HasParticleLook(const std::string& look);

// An effect's object: the look's emitter, tinted by `tint` (white keeps its own colours).
engine::GameObject* BuildParticleEffect(const std::string& name, engine::Transform* parent,
                                        engine::Color tint = engine::Color::white());

} // namespace content
