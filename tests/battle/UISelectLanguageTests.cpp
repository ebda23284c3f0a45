/*
 * Drives the language window through a headless game and checks its list, its scroll position, the
 * marker on the current language and what closing it does. Each test starts from SetUp, which
 * loads the translations under an English system language, then opens the window from its template
 * and reads the window's own fields a frame later. Presses go through ui->Tap by button name, so
 * the key at the end of ButtonPressLanguage_es has to belong to a listed row. ChangedLanguage is
 * static and outlives a window, so the closing test clears it before each case.
 */
#include "battle/UISelectLanguage.h"

#include "tests/battle/MainWindowsFixture.h"

namespace {

using mainwindows_test::MainWindowsTest;

class UISelectLanguageTest : public MainWindowsTest {
protected:
    void SetUp() override {
        // Assigned ahead of the base SetUp, so the name is already in place when that runs.
        sceneName = "LanguageTestScene";
        MainWindowsTest::SetUp();
        // Set before the translations load, so the tests begin in "en" whatever machine they run
        // on; the first test expects that row to be marked without choosing a language.
        platform::DeviceInfo::SetSystemLanguage("English");
        translations = engine::GameObject::Create("TranslationsManager")->AddComponent<TranslationsManager>();
        translations->StartLoading(true);
        SetTutorialDone(true);
    }

    UISelectLanguage* OpenWindow() {
        engine::GameObject* go = engine::Resources::Instantiate(UISelectLanguage::kTemplatePath);
        EXPECT_NE(go, nullptr);
        game->Step(1);
        return go ? go->GetComponent<UISelectLanguage>() : nullptr;
    }

    // The result points into w->flagRows, so it holds only while that vector is unchanged, and it
    // is null when no row has the key. The scroll test relies on this to turn the pointer into an
    // index.
    const FlagRow* Row(UISelectLanguage* w, const std::string& key) {
        for (const FlagRow& row : w->flagRows)
            if (row.gameLanguage.languageKey == key) return &row;
        return nullptr;
    }

    // The selector is the first child of the current language's row, whose text alone is marked.
    void ExpectMarked(UISelectLanguage* w, const std::string& key) {
        SCOPED_TRACE("marked " + key);
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(w->gameObjectSelector);
        const FlagRow* row = Row(w, key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(w->gameObjectSelector->transform()->parent(), row->gameObject->transform());
        EXPECT_EQ(w->gameObjectSelector->transform()->GetSiblingIndex(), 0);
        for (const FlagRow& r : w->flagRows)
            EXPECT_EQ(r.text->color, r.gameLanguage.languageKey == key ? w->colorTextSelected : w->colorTextNormal);
    }

    TranslationsManager* translations = nullptr;
};

TEST_F(UISelectLanguageTest, ListsEveryLanguageInOrderWithTheCurrentOneMarked) {
    UISelectLanguage* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->flagRows.size(), translations->languages.size());
    ASSERT_GT(w->flagRows.size(), 1u);
    const float rowHeight = w->flagRows[0].rectTransform->sizeDelta.y + w->padding;
    EXPECT_EQ(w->rowHeight, rowHeight);
    for (size_t i = 0; i < w->flagRows.size(); ++i) {
        const FlagRow& row = w->flagRows[i];
        EXPECT_EQ(row.gameLanguage.languageKey, translations->languages[i].languageKey);
        EXPECT_EQ(row.text->text, translations->languages[i].flagLabel);
        EXPECT_EQ(row.text->font, translations->languages[i].languageWindowFont);
        // Rows run downwards, hence the minus: with a row height of 70 and an offset of 10, the
        // row at index 3 sits at -220.
        EXPECT_EQ(row.rectTransform->anchoredPosition().y, -(rowHeight * static_cast<float>(i) + w->offset));
    }
    EXPECT_EQ(w->scrollContent->sizeDelta.y,
              w->heightPadding + rowHeight * static_cast<float>(w->flagRows.size()));
    ExpectMarked(w, "en");
    EXPECT_EQ(layers->currentLayerIndex, 1);
}

TEST_F(UISelectLanguageTest, ScrollPositionShowsTheRowClampedToTheList) {
    struct Case {
        int index;
        float rowHeight, offset, contentHeight, expected;
    };
    // The expected value is 1 - (index * rowHeight + offset) / contentHeight, held between 0 and
    // 1. Row 3 gives 220 / 510, so about 0.569; row 9 would need 640 of 510 and stops at 0; an
    // offset of -40 would go above 1 and stops there. An empty content height gives 1 instead of a
    // division by zero.
    const Case cases[] = {{0, 70, 10, 510, 1.0f - 10.0f / 510.0f},
                          {3, 70, 10, 510, 1.0f - 220.0f / 510.0f},
                          {9, 70, 10, 510, 0.0f},
                          {0, 70, -40, 510, 1.0f},
                          {2, 70, 10, 0, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(UISelectLanguage::ScrollPositionFor(c.index, c.rowHeight, c.offset, c.contentHeight), c.expected)
            << "row " << c.index;

    // Changed before the window opens, so its starting position has to be worked out for this row
    // and not for the first.
    translations->ChangeLanguageByKey("fr");
    UISelectLanguage* w = OpenWindow();
    const int index = static_cast<int>(Row(w, "fr") - w->flagRows.data());
    EXPECT_FLOAT_EQ(w->initialScrollPosition,
                    UISelectLanguage::ScrollPositionFor(index, w->rowHeight, w->offset, w->scrollContent->sizeDelta.y));
    EXPECT_NEAR(w->scrollRect->verticalNormalizedPosition(), w->initialScrollPosition, 1e-3f);
}

TEST_F(UISelectLanguageTest, APressSwitchesTheLanguageAtOnceAndMovesTheMarker) {
    UISelectLanguage* w = OpenWindow();
    ASSERT_TRUE(ui->Tap("ButtonPressLanguage_es"));
    EXPECT_EQ(translations->currentLanguage.languageKey, "es");
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "es");
    ExpectMarked(w, "es");
    ASSERT_TRUE(ui->Tap("ButtonPressLanguage_pt"));
    ExpectMarked(w, "pt");
    EXPECT_EQ(ClickCount("Sounds/UI/ClickDefault"), 2);
}

TEST_F(UISelectLanguageTest, ClosingReloadsTheSceneOnlyWhenTheLanguageChanged) {
    struct Case {
        std::vector<std::string> presses;
        bool reloads;
    };
    // The reload ends the scene, so it comes last.
    const Case cases[] = {{{}, false}, {{"es", "en"}, false}, {{"pt", "es"}, true}};
    // What counts is the language at closing against the one at opening: es then en is two presses
    // but ends where it began, so nothing reloads, while pt then es ends elsewhere and reloads
    // once.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        translations->ChangeLanguageByKey("en");
        UISelectLanguage::ChangedLanguage = false;
        const int buildsBefore = sceneBuilds;
        // A Ref can still be tested after its object is destroyed, which a plain pointer could
        // not.
        engine::Ref<engine::GameObject> window(OpenWindow()->gameObject());
        for (const std::string& key : c.presses) ASSERT_TRUE(ui->Tap("ButtonPressLanguage_" + key));
        ui->PressBack();
        EXPECT_EQ(game->store().GetString("selectedLanguage", ""),
                  c.presses.empty() ? "en" : c.presses.back());
        EXPECT_EQ(sceneBuilds - buildsBefore, c.reloads ? 1 : 0);
        EXPECT_EQ(UISelectLanguage::ChangedLanguage, c.reloads);
        if (c.reloads) return;   // the scene and every window in it are gone
        EXPECT_FALSE(window);
        EXPECT_TRUE(layers->onBaseLayer());
    }
}

TEST_F(UISelectLanguageTest, DuringTheTutorialOpeningAndClosingAreReported) {
    SetTutorialDone(false);
    OpenWindow();
    EXPECT_EQ(EventNames().back(), "TutorialStep_1");
    ASSERT_TRUE(ui->Tap("ButtonPressClose"));
    EXPECT_EQ(EventNames().back(), "TutorialStep_2");

    SetTutorialDone(true);
    // The event count is compared, not the last name, because the tutorial events of the first
    // half are still in the list.
    const size_t before = platform::Analytics::Events().size();
    OpenWindow();
    ASSERT_TRUE(ui->Tap("ButtonPressClose"));
    EXPECT_EQ(platform::Analytics::Events().size(), before);
}

} // namespace
