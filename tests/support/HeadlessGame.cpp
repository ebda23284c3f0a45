/*
 * Builds a headless game on a temporary store, and on the way out destroys the engine while that
 * store is still open.
 */
#include "tests/support/HeadlessGame.h"

#include "engine/StandardSystems.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/MainThreadQueue.h"

namespace test {

HeadlessGame::HeadlessGame(engine::EngineSettings settings) {
    engine::MainThreadQueue::Clear();
    engine::PlayerPrefs::Open(dir_.Path());
    engine::Screen::Reset();
    engine_ = std::make_unique<engine::Engine>(settings);
    engine::InstallStandardSystems(*engine_);
}

HeadlessGame::~HeadlessGame() {
    engine_.reset();
    engine::PlayerPrefs::Close();
}

void HeadlessGame::StepSeconds(float seconds) {
    // Rounds to the nearest frame: at 30 frames a second, 0.11 seconds is 3.3 and gives 3.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Step(frames);
}

void HeadlessGame::LoadScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    Step(1);
}

} // namespace test
