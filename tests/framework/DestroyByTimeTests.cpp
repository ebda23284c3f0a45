/*
 * Checks that an object carrying the component goes away after about one second of scaled time.
 */
#include "framework/DestroyByTime.h"

#include "engine/Engine.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

TEST_F(WindowsTest, DestroyByTimeRemovesItsObjectAfterOneSecondOfGameTime) {
    engine::Ref<engine::GameObject> go(engine::GameObject::Create("Sparkle"));
    go->AddComponent<DestroyByTime>();
    game->Step(1);   // its first Update is next frame

    engine::Time::SetTimeScale(0.0f);
    game->Step(90);
    EXPECT_TRUE(go) << "frozen game time does not count";
    engine::Time::SetTimeScale(1.0f);
    // With scale 1 again, 28 frames of 1/30 s make about 0.93 s, so the object still stands; four
    // more frames pass the second.
    game->Step(28);
    EXPECT_TRUE(go);
    EXPECT_TRUE(game->StepUntil([&] { return !go; }, 4));
}

} // namespace
