#pragma once
// The main scene's windows, registered under the paths the game opens them by:
// the gate-recovery offer, the pause window, the exit confirmations, the cloud
// menu with its prompts, bars and results, the language window with its row and
// selector, and the game-services error window.
namespace content {

void RegisterMainWindows();

} // namespace content
