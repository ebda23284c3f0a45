#pragma once
// The script language of the game executable: one command a line, run in order
// against the live game, each line waiting for the one before it.
//
//   wait S                 S seconds of the engine's real-time clock
//   frames N               N frames
//   tap NAME               a touch on the centre of the topmost active object NAME that takes touches
//   tapat X Y              a touch at a screen point
//   drag X1 Y1 X2 Y2 S     a touch moved from one point to the other over S seconds
//   key back               the back key
//   key K[+K...]           keys pressed together and let go in the next frame ("key ctrl+shift+d")
//   type TEXT              text typed into the focused input field
//   screenshot FILE        a PNG of the screen
//   expect TEXT            fails unless a visible text on screen reads TEXT
//   quit                   quit the game (it saves)
//
// Points are screen pixels from the top-left corner, as in a screenshot.
// Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace app {

enum class CommandKind { Wait, Frames, Tap, TapAt, Drag, KeyBack, Key, Type, Screenshot, Expect, Quit };

struct ScriptCommand {
    CommandKind kind = CommandKind::Frames;
    int line = 0;            // 1-based line in the file
    std::string text;        // the line as written (trimmed)
    float seconds = 0;       // wait, drag
    long long frames = 0;    // frames
    std::string argument;    // tap: the name; type, expect: the text; screenshot: the file
    std::vector<engine::KeyCode> keys;   // key: the chord in pressing order
    engine::Vec2 from{}, to{};   // tapat: from; drag: from and to
};

struct Script {
    std::vector<ScriptCommand> commands;
    std::string error;       // the first bad line, with its number and what is wrong
    bool ok() const { return error.empty(); }
};

Script ParseScript(const std::string& source);
// Reads and parses a file; an unreadable file, anything but a regular file and
// a file over kMaxScriptBytes are errors.
constexpr uintmax_t kMaxScriptBytes = 4 * 1024 * 1024;
Script LoadScript(const std::string& path);

} // namespace app
