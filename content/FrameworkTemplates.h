#pragma once
// The framework's content: the interface and music clips, the four generic
// dialog templates and the service objects (layer stack, window manager,
// interface sounds, music, world-position sounds).
namespace content {

// Template paths of the framework's service objects, for the scenes that hold them.
inline constexpr const char* kLayersControllerTemplate = "Framework/UILayersController";
inline constexpr const char* kUIManagerTemplate = "Framework/UIManager";
inline constexpr const char* kSfxUIControllerTemplate = "Framework/SfxUIController";
inline constexpr const char* kMusicControllerTemplate = "Framework/MusicController";
inline constexpr const char* kGlobalSFXTemplate = "Framework/GlobalSFX";

void RegisterFrameworkTemplates();

} // namespace content
