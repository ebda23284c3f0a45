/*
 * Routes clipboard text through the installed functions, or through a string in memory where none
 * is set.
 */
#include "engine/Clipboard.h"

namespace engine {

namespace {
struct State {
    std::string text;
    std::function<void(const std::string&)> set;
    std::function<std::string()> get;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Clipboard::SetText(const std::string& text) {
    if (S().set) S().set(text);
    else S().text = text;
}

// Setter and getter are checked separately, so with only one installed the other direction still
// uses memory.
std::string Clipboard::GetText() { return S().get ? S().get() : S().text; }

void Clipboard::SetBackend(std::function<void(const std::string&)> set, std::function<std::string()> get) {
    S().set = std::move(set);
    S().get = std::move(get);
}

void Clipboard::Reset() { S() = State{}; }

} // namespace engine
