/*
 * Plays a parsed script into a FrontEnd, one command at a time. BeforeFrame begins the current
 * command through Start and, when that needs no frame, goes straight on to the next; otherwise the
 * command stays current and later BeforeFrame calls send the rest of its input. AfterFrame decides
 * when such a command is finished and moves on. The two share index_, started_ and phase_, so they
 * have to be called in turn around each frame. Once state_ leaves Running, both do nothing.
 */
#include "app/ScriptRunner.h"

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/Numbers.h"

namespace app {

namespace {
// Far below one frame: only float rounding of the real-time clock hides here.
constexpr double kClockSlack = 1e-4;

std::string PointText(engine::Vec2 p) {
    return engine::Numbers::Float(p.x) + ", " + engine::Numbers::Float(p.y);
}
} // namespace

// The parameter has been moved from by the time the body runs, so only script_ may be read here. A
// script that did not parse starts out Failed and none of its commands is issued.
ScriptRunner::ScriptRunner(Script script, FrontEnd& frontEnd) : script_(std::move(script)), frontEnd_(frontEnd) {
    if (!script_.ok()) {
        state_ = State::Failed;
        error_ = "script error: " + script_.error;
    }
}

double ScriptRunner::Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

// Fail and Quit leave index_ alone, so after either this still gives the line that stopped the
// script.
int ScriptRunner::CurrentLine() const {
    return index_ < script_.commands.size() ? script_.commands[index_].line : 0;
}

// Clears the progress flags with the step, or the next command would skip Start and be taken for
// one already pressed.
void ScriptRunner::Advance() {
    ++index_;
    started_ = false;
    phase_ = 0;
}

// Only records the failure and the screen at that moment; Start must still return false, and
// BeforeFrame then stops on the changed state_.
void ScriptRunner::Fail(const ScriptCommand& cmd, const std::string& why) {
    state_ = State::Failed;
    error_ = "script error at line " + std::to_string(cmd.line) + ": " + cmd.text + "\n  " + why + "\non screen:\n" +
             frontEnd_.DescribeScreen();
}

// False also comes back after a failure or a quit, so the caller has to look at state_ before
// moving on.
bool ScriptRunner::Start(const ScriptCommand& cmd) {
    auto onScreen = [&](engine::Vec2 p) {
        engine::Vec2 size = frontEnd_.ScreenSize();
        // The far edges are outside: on a screen 800 wide, x may be 0 but not 800.
        if (p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y) return true;
        Fail(cmd, "the point " + PointText(p) + " is off the " + engine::Numbers::Float(size.x) + " x " +
                      engine::Numbers::Float(size.y) + " screen");
        return false;
    };

    switch (cmd.kind) {
    case CommandKind::Wait:
        if (cmd.seconds <= 0) return false;
        until_ = Now() + cmd.seconds;
        return true;
    case CommandKind::Frames:
        if (cmd.frames <= 0) return false;
        framesLeft_ = cmd.frames;
        return true;
    case CommandKind::Tap: {
        auto p = frontEnd_.FindTappable(cmd.argument);
        if (!p) {
            Fail(cmd, "no active object called '" + cmd.argument + "' takes touches");
            return false;
        }
        point_ = *p;
        frontEnd_.Pointer(PointerAction::Down, point_);
        return true;
    }
    case CommandKind::TapAt:
        if (!onScreen(cmd.from)) return false;
        point_ = cmd.from;
        frontEnd_.Pointer(PointerAction::Down, point_);
        return true;
    case CommandKind::Drag:
        // Both ends are checked before the press, so a bad end point cannot leave a touch held
        // down.
        if (!onScreen(cmd.from) || !onScreen(cmd.to)) return false;
        point_ = cmd.from;
        startTime_ = Now();
        frontEnd_.Pointer(PointerAction::Down, point_);
        return true;
    case CommandKind::KeyBack:
        frontEnd_.BackKey(true);
        return true;
    case CommandKind::Key:
        for (engine::KeyCode key : cmd.keys) frontEnd_.Key(key, true);
        return true;
    case CommandKind::Type:
        frontEnd_.TypeText(cmd.argument);
        return true;
    case CommandKind::Screenshot:
        if (std::string why = ScreenshotPathError(cmd.argument); !why.empty())
            Fail(cmd, "the screenshot could not be written to '" + cmd.argument + "': " + why);
        else if (!frontEnd_.Screenshot(cmd.argument))
            Fail(cmd, "the screenshot could not be written to '" + cmd.argument + "'");
        return false;
    case CommandKind::Expect:
        // The screen's description quotes each visible text whole.
        if (frontEnd_.DescribeScreen().find(": \"" + cmd.argument + "\"\n") == std::string::npos)
            Fail(cmd, "no visible text reads \"" + cmd.argument + "\"");
        return false;
    case CommandKind::Quit:
        state_ = State::QuitRequested;
        return false;
    }
    return false;
}

void ScriptRunner::BeforeFrame() {
    while (state_ == State::Running) {
        // Done is set here, in the BeforeFrame after the last command ended, not by the Advance
        // that ended it.
        if (index_ >= script_.commands.size()) {
            state_ = State::Done;
            return;
        }
        const ScriptCommand& cmd = script_.commands[index_];
        if (!started_) {
            started_ = true;
            if (Start(cmd)) return;          // pressed or waiting: a frame runs
            // A failed or quitting command must not be advanced past, or CurrentLine would name
            // the wrong line.
            if (state_ != State::Running) return;
            Advance();                       // done without a frame
            continue;
        }
        // A command that began in an earlier frame: this frame's part of it.
        switch (cmd.kind) {
        case CommandKind::Tap:
        case CommandKind::TapAt:
            if (phase_ == 0) frontEnd_.Pointer(PointerAction::Up, point_);
            phase_ = 1;
            break;
        case CommandKind::KeyBack:
            if (phase_ == 0) frontEnd_.BackKey(false);
            phase_ = 1;
            break;
        case CommandKind::Key:
            // Released in reverse, so ctrl+shift+d lets go of d first and ctrl last. The phase
            // check keeps the release from being sent twice.
            if (phase_ == 0)
                for (auto it = cmd.keys.rbegin(); it != cmd.keys.rend(); ++it) frontEnd_.Key(*it, false);
            phase_ = 1;
            break;
        case CommandKind::Type:
            // Nothing is let go here; the phase only lets AfterFrame finish, which gives the text
            // two frames, like a tap.
            phase_ = 1;
            break;
        case CommandKind::Drag:
            if (phase_ == 0) {
                double elapsed = Now() - startTime_;
                // Elapsed time, not a frame count, sets the position: 0.5 s into a 2 s drag is a
                // quarter of the way. A drag of 0 seconds takes this branch at once and so never
                // reaches the division. The touch rests on the end point for one frame before it
                // is lifted.
                if (elapsed + kClockSlack >= cmd.seconds) {
                    point_ = cmd.to;
                    phase_ = 1;
                } else {
                    point_ = engine::Vec2::Lerp(cmd.from, cmd.to, static_cast<float>(elapsed / cmd.seconds));
                }
                frontEnd_.Pointer(PointerAction::Move, point_);
            } else if (phase_ == 1) {
                frontEnd_.Pointer(PointerAction::Up, point_);
                phase_ = 2;
            }
            break;
        default:
            break;
        }
        return;
    }
}

void ScriptRunner::AfterFrame() {
    if (state_ != State::Running || !started_ || index_ >= script_.commands.size()) return;
    const ScriptCommand& cmd = script_.commands[index_];
    switch (cmd.kind) {
    case CommandKind::Frames:
        // The frame in which the command started counts too: frames 3 goes 2, 1, 0 and ends after
        // the third.
        if (--framesLeft_ <= 0) Advance();
        break;
    case CommandKind::Wait:
        if (Now() + kClockSlack >= until_) Advance();
        break;
    case CommandKind::Tap:
    case CommandKind::TapAt:
    case CommandKind::KeyBack:
    case CommandKind::Key:
    case CommandKind::Type:
        // Still 0 after the frame of the press, so press and release fall in different frames.
        if (phase_ == 1) Advance();
        break;
    case CommandKind::Drag:
        if (phase_ == 2) Advance();
        break;
    default:
        break;
    }
}

} // namespace app
