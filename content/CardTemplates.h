#pragma once

namespace content {

// The card widget, the card windows, the chests and the reward screen; also
// installs the cards subsystem into the running game.
void RegisterCardTemplates();

} // namespace content
