#pragma once
// A headless game for tests: a temporary data folder with the key-value store
// in it, an engine stepped on a fixed clock, and helpers to look at what the
// game did.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

namespace test {

// A fresh folder under the system temp folder, removed when it goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

class HeadlessGame {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    explicit HeadlessGame(engine::EngineSettings settings = {});
    ~HeadlessGame();

    engine::Engine& engine() { return *engine_; }
    std::string dataDir() const { return dir_.str(); }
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
    ScratchDir dir_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace test
