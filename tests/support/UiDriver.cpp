/*
 * Turns test steps into engine input: each gesture is handed to engine::Input and the game is then
 * stepped, so its frames have run by the time the call returns. Names are looked up through
 * engine::UIQuery. A failed lookup in Tap or Text adds a non-fatal test failure listing the
 * screen, and the test carries on with false or an empty string.
 */
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/UIQuery.h"

namespace test {

UiDriver::UiDriver(HeadlessGame& game) : game_(game) { engine::EventSystem::Install(game.engine()); }

bool UiDriver::Tap(const std::string& name) {
    auto point = engine::UIQuery::FindTappable(name);
    if (!point) {
        ADD_FAILURE() << "no active object '" << name << "' takes touches; on screen:\n" << Screen();
        return false;
    }
    TapAt(*point);
    return true;
}

void UiDriver::TapAt(engine::Vec2 point) {
    engine::Input::FeedTap(pointerId, point);
    game_.Step(2);
}

void UiDriver::Drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
    // Rounds to whole frames, at least one, so a drag of zero seconds still gets a frame to move
    // in.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / HeadlessGame::kFrame)));
    engine::Input::FeedDrag(pointerId, from, to, frames);
    game_.Step(frames + 2);
}

void UiDriver::PressBack() {
    engine::Input::PressBack();
    game_.Step(2);
}

std::string UiDriver::Text(const std::string& name) {
    auto text = engine::UIQuery::ReadText(name);
    if (!text) {
        ADD_FAILURE() << "no active object '" << name << "' with a text; on screen:\n" << Screen();
        return {};
    }
    return *text;
}

std::optional<engine::Vec2> UiDriver::Where(const std::string& name) { return engine::UIQuery::FindTappable(name); }

std::string UiDriver::Screen() {
    std::string out;
    for (const auto& line : engine::UIQuery::DescribeScreen()) out += "  " + line + "\n";
    return out;
}

} // namespace test
