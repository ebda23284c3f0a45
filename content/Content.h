#pragma once
// Registers every scene builder and template of the game with the engine.
// Called once by the front end and by tests before scenes are loaded.
namespace content {
void RegisterAll();
} // namespace content
