#pragma once
#include <string>

#include "engine/Engine.h"

namespace app {

// The scene the game opens with: the logo scene, which goes on to the loader.
inline constexpr const char* kStartScene = "LogoScene";
// Opened instead while the start scene is not registered.
inline constexpr const char* kFallbackScene = "Empty";

inline std::string StartScene() {
    return engine::SceneManager::IsRegistered(kStartScene) ? kStartScene : kFallbackScene;
}

} // namespace app
