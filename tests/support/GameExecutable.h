#pragma once
// What the tests that run the real game executable share: where it is, and a
// stored player past the first-run tutorial to start it on.
#include <filesystem>
#include <string>

#include "engine/PlayerPrefs.h"
#include "state/PlayerSaveController.h"

namespace test {

// The game is built one folder above the test programs.
inline std::string GameExecutable() {
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "orvanthe").string();
}

inline void MarkTutorialDone(engine::KeyValueStore& store) {
    for (int i = 0; i < PlayerSaveController::kTutorialSteps; ++i) store.SetInt("tutorialStep_" + std::to_string(i), 1);
}

} // namespace test
