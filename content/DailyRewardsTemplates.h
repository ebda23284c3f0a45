#pragma once
namespace content {
// The daily rewards window, its missions panel, the home screen's rewards
// button and the persistent missions and calendar services; fills their hooks.
void RegisterDailyRewardsTemplates();
} // namespace content
