/*
 * Checks a window that pushes itself onto the layer stack when it is made, closes on the back key
 * only while on top, and can hold game time at zero while open. The tests build windows through
 * one helper and then look at the stack, the time scale and the played sounds.
 */
#include "framework/UIWindowStackeable.h"

#include "engine/Engine.h"
#include "framework/SfxUIController.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class UIWindowStackeableTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        engine::Resources::Instantiate(content::kSfxUIControllerTemplate);
    }
    UIWindowStackeable* MakeWindow(const std::string& name, bool freeze) {
        // The freeze flag is set while this scope is still open. By the time the function returns,
        // the window has taken its layer and applied the flag, so tests can read both without
        // stepping a frame.
        engine::Engine::BuildScope scope;
        auto* w = engine::GameObject::Create(name)->AddComponent<UIWindowStackeable>();
        w->freezeGame = freeze;
        return w;
    }
};

TEST_F(UIWindowStackeableTest, PushesItselfAndClosesOnTheBackKeyOnlyOnTop) {
    auto* lower = MakeWindow("Lower", false);
    auto* upper = MakeWindow("Upper", false);
    EXPECT_EQ(lower->layer.index, 1);
    EXPECT_EQ(upper->layer.index, 2);
    game->Step(1);

    ui->PressBack();
    EXPECT_FALSE(upper->gameObject()->activeSelf());
    EXPECT_TRUE(lower->gameObject()->activeSelf());
    // The sound can be heard here because the setup created the sound controller and the base
    // fixture switched effects on.
    EXPECT_TRUE(engine::Mixer::WasPlayed("Sounds/UI/ClickClose"));

    ui->PressBack();
    EXPECT_FALSE(lower->gameObject()->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
}

TEST_F(UIWindowStackeableTest, FreezingWindowStopsGameTimeUntilItCloses) {
    auto* w = MakeWindow("Pause", true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game->Step(3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    w->ButtonClose();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(layers->onBaseLayer());
}

} // namespace
