#pragma once
// The start of the game: the logo scene ("LogoScene"), the loader scene
// "SplashScene" with its managers and loading screen, the two privacy windows
// ("CanvasPrivacy", "CanvasPrivacyPost") and the retry controller's template
// ("Startup/ManagersRetryController"). The loader starts the managers named in
// "Data/StartupManagers" that are registered in StartupManagerCatalog.
namespace content {

inline constexpr const char* kLogoScene = "LogoScene";
inline constexpr const char* kLoaderScene = "SplashScene";

// Registers the start-up manager classes of the framework, state and services,
// the two scenes and the start-up templates.
void RegisterStartupScenes();

} // namespace content
