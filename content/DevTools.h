#pragma once
// The developer tools' objects (developer builds only): the persistent
// "Debug/DeveloperTools" canvas with the log console, the command panel, the
// gesture toggles and the signal window, the templates they make their rows,
// buttons and inputs from, and the framework self-test scene "DebugTestScene".
// The loader scene places the canvas when its template is registered.
namespace content {

inline constexpr const char* kDeveloperToolsTemplate = "Debug/DeveloperTools";
inline constexpr const char* kDebugTestScene = "DebugTestScene";

void RegisterDevTools();

} // namespace content
