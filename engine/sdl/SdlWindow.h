#pragma once
// The game's window: draws frames through an SDL renderer of its own (the
// GPU's when there is one, SDL's software renderer otherwise) and turns the
// window's events into WindowEvents. Input made up by scripts and tests goes
// through the same SDL event queue as a real mouse.
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/DrawList.h"
#include "engine/sdl/WindowEvent.h"

namespace engine {

class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window; false (with the reason in Error()) when there is no display.
    bool Open(const std::string& title, int width, int height);
    void Close();
    bool IsOpen() const;
    const std::string& Error() const { return error_; }

    // Takes every event waiting in the queue.
    std::vector<WindowEvent> PollEvents();
    // Puts an event into the window's queue as if the person had done it.
    void Push(const WindowEvent& event);

    // Draws the list (laid out for width x height) and shows it.
    void Present(const DrawList& list, int width, int height);
    // Frees every image and text made so far (the art of a scene left behind).
    void ForgetArt();
    // Makes what the list draws without drawing it, for at most `budgetMs`; true once all is made.
    bool Prepare(const DrawList& list, int width, int height, double budgetMs);
    // Draws the list with the window's own painter, not shown, and writes those pixels as PNG:
    // no second frame or second set of textures is kept for it. False (logged) on failure.
    bool SaveFrame(const DrawList& list, int width, int height, const std::string& path);
    // Waits so that frames come `frameSeconds` apart; returns the real time since the previous call.
    float Pace(float frameSeconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

} // namespace engine
