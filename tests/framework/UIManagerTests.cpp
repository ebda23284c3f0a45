/*
 * Checks that the window manager makes its windows from templates and hands out the same object
 * each time one is opened. The setup registers templates for two windows only, so the others serve
 * as the missing content case. Tests open a window, then hide or destroy it, and open it again to
 * see whether the object is reused or replaced.
 */
#include "framework/UIManager.h"

#include "engine/Log.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class UIManagerTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        for (const char* name : {"Bank", "Store"}) {
            // The templates are registered after the base setup, which clears the registry. The
            // name is captured by value because the lambda runs after the loop has moved on.
            engine::Resources::RegisterTemplate(std::string("UI/") + name, [name](engine::Transform* parent) {
                return engine::GameObject::Create(std::string(name) + "Window", parent);
            });
        }
        // The capture starts before the manager exists, because the missing templates are reported
        // while it is being created.
        engine::LogCapture missing;
        manager = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
        missingTemplateErrors = missing.Count(engine::LogLevel::Error);
    }
    UIManager* manager = nullptr;
    int missingTemplateErrors = 0;
};

TEST_F(UIManagerTest, MakesEachWindowOnceAndReopensTheSameObject) {
    EXPECT_EQ(TarvelInjector::the().InjectInstance<UIManager>(), manager);
    // Two templates are registered, so the remaining windows each account for one error.
    EXPECT_EQ(missingTemplateErrors, kWindowCount - 2) << "each window without a template is a content error";

    engine::GameObject* bank = manager->OpenWindow(Window::Bank);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->name, "BankWindow");
    EXPECT_EQ(bank->transform()->parent(), manager->transform());
    ASSERT_NE(bank->GetComponent<UIMenu>(), nullptr);
    EXPECT_EQ(bank->GetComponent<UIMenu>()->window, Window::Bank);

    // The window pushes itself; closing through the stack only hides it, even when asked to destroy.
    layers->AddLayer(bank, false);
    // The argument asks for destruction, yet the window must survive, since the manager is
    // expected to return the same object below.
    layers->CloseLastLayer(true);
    game->Step(1);
    EXPECT_FALSE(bank->activeSelf());
    EXPECT_EQ(manager->OpenWindow(Window::Bank), bank);
    EXPECT_TRUE(bank->activeSelf());
    EXPECT_NE(manager->OpenWindow(Window::Store), bank);
}

TEST_F(UIManagerTest, DestroyedWindowIsMadeAgain) {
    engine::GameObject* bank = manager->OpenWindow(Window::Bank);
    engine::Destroy(bank);
    game->Step(1);
    engine::GameObject* again = manager->OpenWindow(Window::Bank);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->activeSelf());
    // The stored entry has to be replaced as well, or later calls would keep meeting the destroyed
    // window.
    EXPECT_EQ(manager->instantiatedWindows[Window::Bank].get(), again);
}

TEST_F(UIManagerTest, WindowWithoutTemplateGivesNullAndAnError) {
    engine::LogCapture log;
    EXPECT_EQ(manager->OpenWindow(Window::Colliseum), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UI/Colliseum"));
}

TEST(WindowName, ValueNamesAreTheTemplateNames) {
    EXPECT_STREQ(WindowName(Window::GeneralTree), "GeneralTree");
    EXPECT_STREQ(WindowName(Window::Load_Screen), "Load_Screen");
    EXPECT_STREQ(WindowName(Window::CardsMixConfirmDialog), "CardsMixConfirmDialog");
    EXPECT_STREQ(WindowName(Window::Colliseum), "Colliseum");
    // This value has no name of its own and gives an empty string, not null, so callers can use
    // the result as text.
    EXPECT_STREQ(WindowName(static_cast<Window>(15)), "");
}

} // namespace
