/*
 * The label writes its translated text, between a prefix and a suffix, into the Text component on
 * the same object. It does so when it starts, when it is shown again and when UpdateText is
 * called.
 */
#include "framework/TranslationTextUI.h"

#include "engine/Engine.h"
#include "engine/Text.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

TEST_F(WindowsTest, TranslationTextUIWrapsTheTranslationAndRefreshesWhenShown) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    TranslationTextUI* label;
    {
        // The scope keeps the label from writing until its fields are set.
        engine::Engine::BuildScope scope;
        label = go->AddComponent<TranslationTextUI>();
        label->textPrevious = "[";
        label->textLabel = "COMMON/close";
        label->textPost = "]";
    }
    EXPECT_EQ(text->text, "[Close]");
    EXPECT_EQ(text->font, "") << "English names no font of its own";

    go->SetActive(false);
    label->textLabel = "COMMON/ok";
    go->SetActive(true);
    EXPECT_EQ(text->text, "[OK]");

    // With translation switched off, even a direct update must leave the text alone.
    label->translateText = false;
    label->textLabel = "COMMON/close";
    label->UpdateText();
    EXPECT_EQ(text->text, "[OK]");
}

} // namespace
