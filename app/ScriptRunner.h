#pragma once
// Runs a script against the live game, one frame at a time: the game loop calls
// BeforeFrame before each frame and AfterFrame after it.
#include <string>

#include "app/FrontEnd.h"
#include "app/Script.h"

namespace app {

class ScriptRunner {
public:
    enum class State { Running, Done, Failed, QuitRequested };

    ScriptRunner(Script script, FrontEnd& frontEnd);

    // Issues this frame's input; runs commands that take no frame (screenshot, quit).
    void BeforeFrame();
    void AfterFrame();

    State state() const { return state_; }
    bool Running() const { return state_ == State::Running; }
    // The failing line and what went wrong (and what was on screen).
    const std::string& Error() const { return error_; }
    // 1-based line of the command running now (0 when none).
    int CurrentLine() const;

private:
    void Advance();
    bool Start(const ScriptCommand& cmd);   // false when the command needs no frame
    void Fail(const ScriptCommand& cmd, const std::string& why);
    static double Now();

    Script script_;
    FrontEnd& frontEnd_;
    State state_ = State::Running;
    std::string error_;
    size_t index_ = 0;
    bool started_ = false;
    // Progress of the command running now.
    long long framesLeft_ = 0;
    double until_ = 0;       // wait: real time to reach
    double startTime_ = 0;   // drag
    int phase_ = 0;          // touches and keys: 0 pressed, 1 released
    engine::Vec2 point_{};
};

} // namespace app
