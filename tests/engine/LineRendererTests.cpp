/*
 * Checks a line's point list and whether the line takes part in drawing. Listed searches the
 * static Drawn list, which follows enabling, activity and destruction, whereas isVisible also
 * depends on the number of points.
 */
#include "engine/LineRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::LineRenderer;
using engine::Vec3;

bool Listed(const LineRenderer* line) {
    const auto& drawn = LineRenderer::Drawn();
    return std::find(drawn.begin(), drawn.end(), line) != drawn.end();
}

TEST(LineRenderer, PointsAreLocalUnlessWorldSpaceAndOutOfRangeIsHarmless) {
    test::HeadlessGame game;
    auto* go = engine::GameObject::Create("line");
    go->transform()->localPosition = {2, 1, 0};
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 0, 0});
    // Past the three points: the write is dropped and the count does not grow.
    line->SetPosition(7, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(7).x, 0.0f);
    // Local x 1 plus the object's x 2 gives 3; in world space the stored 1 is used as it is.
    EXPECT_EQ(line->WorldPosition(1).x, 3.0f);
    line->useWorldSpace = true;
    EXPECT_EQ(line->WorldPosition(1).x, 1.0f);
    line->SetPositionCount(-2);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST(LineRenderer, DrawsOnlyWhileOnWithTwoPointsOrMore) {
    test::HeadlessGame game;
    auto* go = engine::GameObject::Create("line");
    auto* line = go->AddComponent<LineRenderer>();
    game.Step(1);
    EXPECT_TRUE(Listed(line));
    EXPECT_FALSE(line->isVisible());   // no points yet
    line->SetPositionCount(2);
    EXPECT_TRUE(line->isVisible());
    line->SetEnabled(false);
    EXPECT_FALSE(Listed(line));
    line->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(Listed(line));
    go->SetActive(true);
    engine::Destroy(go);
    game.Step(1);
    // The pointer is only compared here, not followed, as its object has been destroyed.
    EXPECT_FALSE(Listed(line));
}

} // namespace
