/*
 * Input calls are turned into window events and held in one pending list, in call order, until
 * BeginFrame takes the whole batch at the start of the next frame. Screenshots go the other way:
 * the scene is drawn when one is asked for, by a software renderer that is then kept. In a build
 * without SDL the pending events are dropped and a screenshot reports failure.
 */
#include "app/HeadlessFrontEnd.h"

#include "engine/Log.h"

#ifdef ORVANTHE_HAS_WINDOW
#include "engine/sdl/InputBridge.h"
#include "engine/sdl/SoftwareRenderer.h"
#else
// A build without SDL: frames run, but nothing feeds input or draws.
namespace engine {
class InputBridge {};
class SoftwareRenderer {};
} // namespace engine
#endif

namespace app {

HeadlessFrontEnd::HeadlessFrontEnd(int width, int height)
    : width_(width), height_(height), input_(std::make_unique<engine::InputBridge>()) {}

// Defined here because destroying the unique_ptr members needs the complete types, which the
// header lacks.
HeadlessFrontEnd::~HeadlessFrontEnd() = default;

engine::Vec2 HeadlessFrontEnd::ScreenSize() const {
    return {static_cast<float>(width_), static_cast<float>(height_)};
}

void HeadlessFrontEnd::Pointer(PointerAction action, engine::Vec2 point) {
    using T = engine::WindowEvent::Type;
    T type = action == PointerAction::Down ? T::PointerDown : action == PointerAction::Up ? T::PointerUp : T::PointerMove;
    pending_.push_back({type, point});
}

void HeadlessFrontEnd::BackKey(bool down) {
    pending_.push_back({down ? engine::WindowEvent::Type::BackDown : engine::WindowEvent::Type::BackUp, {}});
}

void HeadlessFrontEnd::Key(engine::KeyCode key, bool down) {
    pending_.push_back({down ? engine::WindowEvent::Type::KeyDown : engine::WindowEvent::Type::KeyUp, {}, key});
}

void HeadlessFrontEnd::TypeText(const std::string& text) {
    pending_.push_back({engine::WindowEvent::Type::Text, {}, engine::KeyCode::None, text});
}

#ifdef ORVANTHE_HAS_WINDOW

bool HeadlessFrontEnd::BeginFrame() {
    auto events = std::move(pending_);
    // A moved-from vector has no promised content; clearing it keeps old events out of the next
    // frame.
    pending_.clear();
    return input_->Apply(events);
}

bool HeadlessFrontEnd::Screenshot(const std::string& path) {
    if (!renderer_) renderer_ = std::make_unique<engine::SoftwareRenderer>(width_, height_);
    if (!renderer_->IsReady()) return false;
    // Drawn now, from the scene as the last frame left it.
    renderer_->RenderScene();
    return renderer_->SavePng(path);
}

#else

bool HeadlessFrontEnd::BeginFrame() {
    pending_.clear();
    return true;
}

bool HeadlessFrontEnd::Screenshot(const std::string& path) {
    engine::Log::Error("this build has no SDL: no screenshot for '" + path + "'");
    return false;
}

#endif

} // namespace app
