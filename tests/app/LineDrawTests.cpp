// Lines in the window: dots along each segment in the line's colour, through
// the camera the screen shows.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/Screen.h"
#include "engine/sdl/DrawList.h"
#include "tests/support/HeadlessGame.h"

namespace {

TEST(LineDraw, ALineIsDrawnAsDotsBetweenItsPoints) {
    test::HeadlessGame game;
    engine::Screen::SetSize(1280, 720);
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = engine::Camera::kMainCameraTag;
    cam->transform()->localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();   // ten units high: 72 pixels a unit
    auto* line = engine::GameObject::Create("line")->AddComponent<engine::LineRenderer>();
    line->positions = {{-1, 0, 0}, {1, 0, 0}};
    line->color = {1, 0.5f, 0, 0.62f};
    line->widthPixels = 4;
    game.Step(1);
    const engine::DrawList list = engine::BuildDrawList(1280, 720);
    int dots = 0;
    for (const auto& item : list.items) {
        // The green value 0.5 is what tells this line's dots from other panels; the exact
        // comparison works because 0.5 has an exact float form.
        if (item.kind != engine::DrawItem::Kind::Panel || item.color.g != 0.5f) continue;
        ++dots;
        EXPECT_NEAR(item.rect.y + item.rect.height / 2, 360, 0.5f);
        // The line runs from pixel 568 to pixel 712. A dot's left edge may lie up to its 4 pixel
        // width before the start, so 564 is the lowest allowed.
        EXPECT_GE(item.rect.x, 640 - 72 - 4);
        EXPECT_LE(item.rect.x, 640 + 72);
    }
    EXPECT_GE(dots, 10);
    line->SetEnabled(false);
    // Switching the line off must take away its dots and nothing else, so the new list is shorter
    // by exactly the count above.
    EXPECT_EQ(engine::BuildDrawList(1280, 720).items.size(), list.items.size() - static_cast<size_t>(dots));
}

} // namespace
