#include "app/WindowFrontEnd.h"

#ifdef ORVANTHE_HAS_WINDOW   // built only with SDL

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/InputBridge.h"
#include "engine/sdl/SdlWindow.h"

namespace app {

WindowFrontEnd::WindowFrontEnd(int width, int height)
    : width_(width), height_(height), window_(std::make_unique<engine::SdlWindow>()),
      input_(std::make_unique<engine::InputBridge>()), audio_(std::make_unique<engine::AudioDevice>()) {}

WindowFrontEnd::~WindowFrontEnd() {
    if (auto* e = engine::Engine::Current()) e->onRender = nullptr;
    if (frames_ > 1)
        engine::Log::Info("window: the longest frame took " + engine::Numbers::Fixed(longestFrameMs_, 1) + " ms (frame " +
                          std::to_string(longestFrame_) + " of " + std::to_string(frames_) + ")");
}

bool WindowFrontEnd::Open(const std::string& title) {
    if (!window_->Open(title, width_, height_)) {
        error_ = window_->Error();
        return false;
    }
    audio_->Open();   // without a device the game is silent, not stopped
    return true;
}

void WindowFrontEnd::EndFrame() {
    const engine::Engine* e = engine::Engine::Current();
    audio_->Update(e && e->IsSuspended());
}

void WindowFrontEnd::Attach(engine::Engine& engine) {
    engine.onRender = [this] {
        const engine::DrawList list = engine::BuildDrawList(width_, height_);
        if (preparing_ > 0) {
            // A scene just loaded: what the loader showed stays up while the new
            // scene's art and texts are made, a frame's share at a time, so its
            // first frame is only copies and no frame stalls on making them all.
            const bool ready = window_->Prepare(list, width_, height_, kPrepareMs);
            if (!ready && --preparing_ > 0) return;
            preparing_ = 0;
        }
        window_->Present(list, width_, height_);
    };
    engine.sceneLoadedEvent.Add([this](engine::Scene, engine::LoadSceneMode) {
        // The scene left behind takes its art along: its textures would only fill the memory.
        window_->ForgetArt();
        preparing_ = kMostPreparedFrames;
    });
}

engine::Vec2 WindowFrontEnd::ScreenSize() const {
    return {static_cast<float>(width_), static_cast<float>(height_)};
}

bool WindowFrontEnd::BeginFrame() { return input_->Apply(window_->PollEvents()); }

float WindowFrontEnd::FrameDelta() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    // The first frame opens the window and builds the first scene: not a frame a player waits on.
    if (frames_ > 0) {
        const double ms = std::chrono::duration<double, std::milli>(now - frameStart_).count();
        if (ms > longestFrameMs_) {
            longestFrameMs_ = ms;
            longestFrame_ = frames_;
        }
    }
    ++frames_;
    const float delta = window_->Pace(kFrame);
    frameStart_ = Clock::now();
    return delta;
}

void WindowFrontEnd::Pointer(PointerAction action, engine::Vec2 point) {
    using T = engine::WindowEvent::Type;
    T type = action == PointerAction::Down ? T::PointerDown : action == PointerAction::Up ? T::PointerUp : T::PointerMove;
    window_->Push({type, point});
}

void WindowFrontEnd::BackKey(bool down) {
    window_->Push({down ? engine::WindowEvent::Type::BackDown : engine::WindowEvent::Type::BackUp, {}});
}

void WindowFrontEnd::Key(engine::KeyCode key, bool down) {
    window_->Push({down ? engine::WindowEvent::Type::KeyDown : engine::WindowEvent::Type::KeyUp, {}, key});
}

void WindowFrontEnd::TypeText(const std::string& text) {
    window_->Push({engine::WindowEvent::Type::Text, {}, engine::KeyCode::None, text});
}

bool WindowFrontEnd::Screenshot(const std::string& path) {
    // Drawn again with the window's own painter and read back: its textures serve
    // both, and a run without screenshots keeps no second frame.
    return window_->SaveFrame(engine::BuildDrawList(width_, height_), width_, height_, path);
}

} // namespace app

#endif
