// What the script runner asks of the screen: where a named object can be
// tapped, and a description of the screen for a failing script's report.
#include "app/FrontEnd.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/UIQuery.h"

namespace app {

std::optional<engine::Vec2> FrontEnd::FindTappable(const std::string& name) {
    auto point = engine::UIQuery::FindTappable(name);
    if (!point) return std::nullopt;
    return engine::Screen::ToTopLeft(*point);
}

std::string FrontEnd::DescribeScreen() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return "  (no game running)\n";
    std::ostringstream out;
    out << "  scene '" << e->ActiveScene().name << "', frame " << e->frameCount << ", points from the top-left\n";
    auto lines = engine::UIQuery::DescribeScreen();
    if (lines.empty()) out << "  (no text and nothing that takes touches)\n";
    for (const std::string& line : lines) out << "  " << line << "\n";
    return out.str();
}

} // namespace app
