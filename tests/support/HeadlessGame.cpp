#include "tests/support/HeadlessGame.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "engine/StandardSystems.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/MainThreadQueue.h"

namespace test {

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("orvanthe-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (std::filesystem::create_directories(p, ec)) {
            path_ = p;
            break;
        }
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

HeadlessGame::HeadlessGame(engine::EngineSettings settings) {
    engine::MainThreadQueue::Clear();
    engine::PlayerPrefs::Open(dir_.str());
    engine::Screen::Reset();
    engine_ = std::make_unique<engine::Engine>(settings);
    engine::InstallStandardSystems(*engine_);
}

HeadlessGame::~HeadlessGame() {
    engine_.reset();
    engine::PlayerPrefs::Close();
}

void HeadlessGame::StepSeconds(float seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Step(frames);
}

void HeadlessGame::LoadScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    Step(1);
}

} // namespace test
