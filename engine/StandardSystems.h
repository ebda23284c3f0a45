#pragma once
namespace engine {
class Engine;
// Adds the engine's own systems in their frame order: touches and UI events,
// physics, tweens. Front ends and the test harness call it once per engine.
void InstallStandardSystems(Engine& engine);
} // namespace engine
