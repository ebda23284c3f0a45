/*
 * Reads a script file into a list of checked commands, so that a mistake on any line is found
 * before the first command runs. LoadScript checks the file and reads it whole, ParseScript walks
 * its lines, and ParseLine fills one command from each line that is neither blank nor a comment.
 * Errors travel as text, with an empty string meaning success, and the first one ends the parse.
 */
#include "app/Script.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Numbers.h"

namespace app {

namespace {

// Stripping \r as well lets files with Windows line ends parse the same as others.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Writes out only on success. Infinity and NaN are refused here because a later range check would
// not catch them: NaN < 0 is false, and so is infinity < 0.
bool Number(const std::string& word, float& out) {
    auto v = engine::Numbers::ParseFloat(word);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

// Parses one non-empty line; returns what is wrong with it, or "".
std::string ParseLine(const std::string& text, ScriptCommand& cmd) {
    auto words = Words(text);
    // The text must be trimmed and not empty, as ParseScript ensures: otherwise there would be no
    // first word, and cutting verb.size() characters off the front would not remove exactly the
    // verb.
    const std::string& verb = words[0];
    size_t args = words.size() - 1;
    // Everything after the verb, spaces inside kept ("tap Main Camera").
    std::string rest = Trim(text.substr(verb.size()));

    // Checks the word count before words[1] and later are read, so each caller must return on its
    // error first.
    auto needs = [&](size_t n, const char* shape) -> std::string {
        return args == n ? "" : std::string("expected '") + shape + "'";
    };

    if (verb == "wait") {
        cmd.kind = CommandKind::Wait;
        if (auto e = needs(1, "wait S"); !e.empty()) return e;
        if (!Number(words[1], cmd.seconds) || cmd.seconds < 0) return "wait needs seconds from 0 up";
    } else if (verb == "frames") {
        cmd.kind = CommandKind::Frames;
        if (auto e = needs(1, "frames N"); !e.empty()) return e;
        auto n = engine::Numbers::ParseInt64(words[1]);
        if (!n || *n < 0) return "frames needs a whole number from 0 up";
        cmd.frames = *n;
    } else if (verb == "tap") {
        cmd.kind = CommandKind::Tap;
        if (rest.empty()) return "expected 'tap NAME'";
        cmd.argument = rest;
    } else if (verb == "tapat") {
        cmd.kind = CommandKind::TapAt;
        if (auto e = needs(2, "tapat X Y"); !e.empty()) return e;
        if (!Number(words[1], cmd.from.x) || !Number(words[2], cmd.from.y)) return "tapat needs two numbers";
    } else if (verb == "drag") {
        cmd.kind = CommandKind::Drag;
        if (auto e = needs(5, "drag X1 Y1 X2 Y2 S"); !e.empty()) return e;
        if (!Number(words[1], cmd.from.x) || !Number(words[2], cmd.from.y) || !Number(words[3], cmd.to.x) ||
            !Number(words[4], cmd.to.y) || !Number(words[5], cmd.seconds))
            return "drag needs five numbers";
        if (cmd.seconds < 0) return "drag needs seconds from 0 up";
    } else if (verb == "key") {
        cmd.kind = CommandKind::KeyBack;
        if (args != 1) return "expected 'key back' or 'key K[+K...]'";
        if (words[1] != "back") {
            cmd.kind = CommandKind::Key;
            std::string chord = words[1];
            // Cuts the chord at each '+' and keeps the keys in the order written. For "A+B" the
            // first '+' is at 1, giving "A" and a new start of 2; no further '+' is found, so the
            // rest, "B", is the last name and the loop ends.
            for (size_t start = 0;;) {
                size_t plus = chord.find('+', start);
                std::string name = chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                engine::KeyCode key = engine::Input::KeyFromName(name);
                if (key == engine::KeyCode::None) return "unknown key '" + name + "'";
                cmd.keys.push_back(key);
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }
    } else if (verb == "type") {
        cmd.kind = CommandKind::Type;
        if (rest.empty()) return "expected 'type TEXT'";
        cmd.argument = rest;
    } else if (verb == "screenshot") {
        cmd.kind = CommandKind::Screenshot;
        if (rest.empty()) return "expected 'screenshot FILE'";
        cmd.argument = rest;
    } else if (verb == "expect") {
        cmd.kind = CommandKind::Expect;
        if (rest.empty()) return "expected 'expect TEXT'";
        cmd.argument = rest;
    } else if (verb == "quit") {
        cmd.kind = CommandKind::Quit;
        if (auto e = needs(0, "quit"); !e.empty()) return e;
    } else {
        return "unknown command '" + verb + "'";
    }
    return "";
}

} // namespace

Script ParseScript(const std::string& source) {
    Script script;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    std::istringstream in(source.rfind("\xEF\xBB\xBF", 0) == 0 ? source.substr(3) : source);
    // Blank and comment lines count too, so the number matches what an editor shows.
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') continue;
        ScriptCommand cmd;
        cmd.line = number;
        cmd.text = text;
        if (std::string why = ParseLine(text, cmd); !why.empty()) {
            script.error = "line " + std::to_string(number) + ": " + text + "\n  " + why;
            // Drops the commands already parsed, so a script with an error carries none that could
            // be run.
            script.commands.clear();
            return script;
        }
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

Script LoadScript(const std::string& path) {
    auto refuse = [&](const std::string& why) {
        Script s;
        s.error = "cannot read the script '" + path + "'" + (why.empty() ? "" : ": " + why);
        return s;
    };
    // A device or a folder would be read without end or as an empty script.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return refuse(ec.message());
    if (!std::filesystem::is_regular_file(status)) return refuse("not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return refuse(ec.message());
    const std::string tooLarge = "larger than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MB";
    // Tested before the buffer is made, so the size of the file cannot force a huge allocation.
    if (size > kMaxScriptBytes) return refuse(tooLarge);
    std::ifstream file(path, std::ios::binary);
    if (!file) return refuse("");
    std::string text;
    // One byte more than measured makes growth visible. For a file measured at 10 bytes the buffer
    // holds 11: if 10 arrive it is unchanged in length, if 11 arrive it has grown and is refused.
    // A file that shrank is parsed as far as it was read.
    text.resize(static_cast<size_t>(size) + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end before the buffer is full is the normal case and sets the stream's fail
    // state, so the count of bytes read is used instead of that state.
    text.resize(static_cast<size_t>(file.gcount()));
    // It may have grown since it was measured: what is past the end is not read.
    if (text.size() > size) return refuse("it changed while it was read");
    return ParseScript(text);
}

} // namespace app
