#pragma once
// Fills the hooks that lower folders declare for code built above them, where
// that code exists but cannot be reached from the folder that asks (the gate's
// recovery video, the cloud save's skins). Hooks a service fills itself when
// it starts (the analytics manager's, the login manager's, the timer
// manager's) are not repeated here.
namespace content {
void InstallGameHooks();
} // namespace content
