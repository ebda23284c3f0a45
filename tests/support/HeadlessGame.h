#pragma once
// A headless game for tests: a temporary data folder with the key-value store
// in it, an engine stepped on a fixed clock, and helpers to look at what the
// game did.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace test {

class HeadlessGame {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    explicit HeadlessGame(engine::EngineSettings settings = {});
    ~HeadlessGame();

    engine::Engine& engine() { return *engine_; }
    std::string dataDir() const { return dir_.Path(); }
    engine::KeyValueStore& store() { return engine::PlayerPrefs::Store(); }

    void Step(int frames = 1) { engine_->StepFrames(frames, kFrame); }
    void StepSeconds(float seconds);
    template <class Fn>
    bool StepUntil(Fn&& done, int maxFrames) {
        return engine_->StepUntil(std::forward<Fn>(done), maxFrames, kFrame);
    }
    // Loads a registered scene now (the load happens at the end of one frame).
    void LoadScene(const std::string& name);

    engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }

private:
    TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace test
