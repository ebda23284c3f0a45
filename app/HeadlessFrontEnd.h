#pragma once
// No window: frames are exactly 1/30 s apart and run as fast as the machine
// allows; screenshots are drawn on an off-screen surface.
#include <memory>
#include <vector>

#include "app/FrontEnd.h"
#include "engine/sdl/WindowEvent.h"

namespace engine {
class InputBridge;
class SoftwareRenderer;
} // namespace engine

namespace app {

class HeadlessFrontEnd : public FrontEnd {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    HeadlessFrontEnd(int width, int height);
    ~HeadlessFrontEnd() override;

    bool IsHeadless() const override { return true; }
    engine::Vec2 ScreenSize() const override;
    bool BeginFrame() override;
    float FrameDelta() override { return kFrame; }
    void EndFrame() override {}
    void Pointer(PointerAction action, engine::Vec2 point) override;
    void BackKey(bool down) override;
    void Key(engine::KeyCode key, bool down) override;
    void TypeText(const std::string& text) override;
    bool Screenshot(const std::string& path) override;

private:
    int width_, height_;
    std::vector<engine::WindowEvent> pending_;
    std::unique_ptr<engine::InputBridge> input_;
    std::unique_ptr<engine::SoftwareRenderer> renderer_;   // made on the first screenshot
};

} // namespace app
