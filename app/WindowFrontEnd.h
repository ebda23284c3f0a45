#pragma once
// The game in a window, 30 frames a second; the mouse is the first touch and
// Escape the back key. Script input goes through the window's event queue.
#include <chrono>
#include <memory>
#include <string>

#include "app/FrontEnd.h"

namespace engine {
class AudioDevice;
class Engine;
class InputBridge;
class SdlWindow;
} // namespace engine

namespace app {

class WindowFrontEnd : public FrontEnd {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    WindowFrontEnd(int width, int height);
    ~WindowFrontEnd() override;

    // False (with the reason in Error()) when no window can be opened.
    bool Open(const std::string& title);
    const std::string& Error() const { return error_; }
    // Draws each frame when the engine renders.
    void Attach(engine::Engine& engine) override;

    bool IsHeadless() const override { return false; }
    engine::Vec2 ScreenSize() const override;
    bool BeginFrame() override;
    float FrameDelta() override;
    // Hands what the mixer says is heard to the sound device.
    void EndFrame() override;
    void Pointer(PointerAction action, engine::Vec2 point) override;
    void BackKey(bool down) override;
    void Key(engine::KeyCode key, bool down) override;
    void TypeText(const std::string& text) override;
    bool Screenshot(const std::string& path) override;

    // After a scene loads, the real time each frame may spend making its art before it is shown,
    // and the most frames the loader's last picture stays up for it.
    static constexpr double kPrepareMs = 12.0;
    static constexpr int kMostPreparedFrames = 15;

private:
    int width_, height_;
    std::string error_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::InputBridge> input_;
    int preparing_ = 0;   // frames left to make a loaded scene's art in before it is shown anyway
    // The work of each frame (from the end of one pace to the start of the next), the longest
    // logged when the window closes: a stall a player sees, which an average hides.
    std::chrono::steady_clock::time_point frameStart_{};
    double longestFrameMs_ = 0;
    long long longestFrame_ = 0, frames_ = 0;
    std::unique_ptr<engine::AudioDevice> audio_;           // closed first, before the window
};

} // namespace app
