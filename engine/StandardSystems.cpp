/*
 * Installs input, physics and tweens; keep the call order, which sets their order within a frame.
 */
#include "engine/StandardSystems.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Physics.h"
#include "engine/Tween.h"

namespace engine {

void InstallStandardSystems(Engine& engine) {
    EventSystem::Install(engine);
    engine.GetOrAddSystem<PhysicsSystem>();
    engine.GetOrAddSystem<TweenSystem>();
}

} // namespace engine
