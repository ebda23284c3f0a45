/*
 * Seeds the preference store and the reported device language, adds the translations component to
 * a new object, and checks which language it settles on. The result has to agree in the component,
 * in the store and in the localization layer. A stored key comes first, then the device language,
 * and English stands in when the key or language is not offered.
 */
#include "services/TranslationsManager.h"

#include <gtest/gtest.h>

#include "tests/support/StartupTestSupport.h"

namespace {

class TranslationsManagerTest : public startup_test::StartupTest {};

TEST_F(TranslationsManagerTest, StoredThenSystemThenEnglish) {
    struct Case {
        const char* name;
        const char* stored;   // null: none
        const char* system;
        const char* chosen;
        bool notFound;
    } cases[] = {
        {"the device language is offered", nullptr, "Spanish", "es", false},
        {"the device language is not offered", nullptr, "Klingon", "en", true},
        {"the device reports Unknown", nullptr, "Unknown", "en", true},
        {"a stored choice wins", "pt", "Spanish", "pt", false},
        {"a stored key no longer offered", "xx", "Spanish", "en", false},
    };
    for (const auto& c : cases) {
        // The cases share one store and each run writes its choice back. Without the wipe, the
        // "es" stored by the first case would win over the device language of the second.
        game().store().DeleteAll();
        if (c.stored) game().store().SetString(TranslationsManager::SELECTED_LANGUAGE, c.stored);
        platform::DeviceInfo::SetSystemLanguage(std::string(c.system));
        auto* m = engine::GameObject::Create(c.name)->AddComponent<TranslationsManager>();
        Step();
        EXPECT_EQ(m->currentLanguage.languageKey, c.chosen) << c.name;
        // The flag speaks of the device language alone: the stored "xx" also ends in English, yet
        // the flag stays false.
        EXPECT_EQ(m->systemLanguageNotFound, c.notFound) << c.name;
        EXPECT_EQ(game().store().GetString(TranslationsManager::SELECTED_LANGUAGE), c.chosen) << c.name;
        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.chosen) << c.name;
        m->StartLoading(true);
        EXPECT_TRUE(m->IsAvailable) << c.name;
    }
}

TEST_F(TranslationsManagerTest, ALoaderStartBeforeTheFirstFrameStillChoosesFirst) {
    game().store().SetString(TranslationsManager::SELECTED_LANGUAGE, "fr");
    engine::Engine::BuildScope scope;
    auto* m = engine::GameObject::Create("TranslationsManager")->AddComponent<TranslationsManager>();
    // No frame has been stepped here, so this call has to make the choice itself before it reports
    // the component available.
    m->StartLoading(true);
    EXPECT_EQ(m->currentLanguage.languageKey, "fr");
    EXPECT_TRUE(m->IsAvailable);
}

TEST_F(TranslationsManagerTest, ChangingTheLanguageStoresIt) {
    auto* m = engine::GameObject::Create("TranslationsManager")->AddComponent<TranslationsManager>();
    Step();
    m->ChangeLanguageByKey("es");
    EXPECT_EQ(game().store().GetString(TranslationsManager::SELECTED_LANGUAGE), "es");
    // An unknown key switches to English; it does not keep the "es" chosen just before.
    m->ChangeLanguageByKey("nope");
    EXPECT_EQ(m->currentLanguage.languageKey, "en");
}

} // namespace
