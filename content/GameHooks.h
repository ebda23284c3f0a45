#pragma once
// The running game's wiring: every hook a folder declares for code built after
// it is filled here and nowhere else. content::RegisterAll runs
// InstallGameHooks; a test that builds one subsystem runs that subsystem's part.
namespace content {

void InstallGameHooks();

// The parts, in the order InstallGameHooks runs them.
void InstallAnalyticsHooks();
void InstallLoginHooks();
void InstallMainSceneHooks();
void InstallCardsHooks();
void InstallHomeRewardsHooks();
void InstallStoreHooks();
void InstallHeroAndArenaHooks();
void InstallChallengeHooks();
void InstallCloudSaveHooks();
void InstallRemoteConfigHooks();
void InstallDailyRewardsHooks();

} // namespace content
