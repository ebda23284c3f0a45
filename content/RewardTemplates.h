#pragma once
namespace content {
// The bank's window, icon and video offer, the victory tracks, the gold offers
// and the reward pop-ups; installs the bank and home-reward hooks.
void RegisterRewardTemplates();
} // namespace content
