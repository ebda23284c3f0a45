#pragma once
// Fills the battle's and the map's bank and home-reward hooks with the bank,
// the victory track and the gold offers. The running game installs them once
// from its content registration.
void InstallHomeRewardsHooks();
