#pragma once
// The system clipboard. Headless it is a text kept in memory; the window front
// end hands it to the desktop's clipboard (engine/sdl).
#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();

    // Where the text goes; empty functions bring back the in-memory clipboard.
    static void SetBackend(std::function<void(const std::string&)> set, std::function<std::string()> get);
    static void Reset();   // tests: in memory and empty
};

} // namespace engine
