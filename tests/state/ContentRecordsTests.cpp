// The small editor-set records: languages, loading tips and what's-new lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/DataFiles.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "state/ChangelogData.h"
#include "state/GameLanguage.h"
#include "state/GameTips.h"
#include "tests/support/TempDir.h"

namespace {

TEST(GameLanguage, BothListsOfferEnglishAndDistinctKeys) {
    engine::Log::SetEcho(false);
    // The trace adds the path to each failure, since both lists run through the same checks.
    for (const char* path : {GameLanguageList::kAndroidPath, GameLanguageList::kIOSPath}) {
        SCOPED_TRACE(path);
        auto languages = GameLanguageList::Load(path);
        ASSERT_FALSE(languages.empty());
        EXPECT_TRUE(std::any_of(languages.begin(), languages.end(), [](const GameLanguage& l) {
            return l.systemLanguage == "English" && l.languageKey == "en";
        }));
        for (size_t i = 0; i < languages.size(); ++i) {
            EXPECT_FALSE(languages[i].flagLabel.empty());
            EXPECT_FALSE(languages[i].languageWindowFont.empty());
            // Starting at i + 1 compares each pair once and keeps a language from being compared
            // with itself.
            for (size_t j = i + 1; j < languages.size(); ++j)
                EXPECT_NE(languages[i].languageKey, languages[j].languageKey);
        }
    }
}

TEST(GameTips, TipsTranslateToUpperCase) {
    engine::Log::SetEcho(false);
    // The shipped list has to be loaded before the content directory is redirected below.
    EXPECT_FALSE(GameTipsList::Load().empty());

    test::TempDir dir;
    // The accented title matters: é takes two bytes in UTF-8, so upper-casing byte by byte as
    // ASCII would leave it unchanged.
    dir.Write("Localization/English.json", R"({"TIPS/b":"Build the wall first","TIPS/t":"Défense"})");
    engine::DataFiles::SetContentDir(dir.Path());
    engine::Localization::Reset();
    GameTips tip;
    tip.tipBodyTranslation = "TIPS/b";
    tip.tipTitleTranslation = "TIPS/t";
    EXPECT_EQ(tip.TranslateTip(), "BUILD THE WALL FIRST");
    // TranslateTip also keeps its result in the record's tip field.
    EXPECT_EQ(tip.tip, "BUILD THE WALL FIRST");
    EXPECT_EQ(tip.TranslateTitle(), "DÉFENSE");
    // The content directory and the localization are shared by the process, so both are put back
    // for later tests.
    engine::DataFiles::ResetContentDir();
    engine::Localization::Reset();
}

// A version without a list is an ordinary case: Load returns null and logs neither a warning nor
// an error.
TEST(ChangelogData, VersionsWithoutAListGiveNone) {
    engine::Log::SetEcho(false);
    EXPECT_EQ(ChangelogData::PathFor("1.2.3"), "Changelogs/Changelog1.2.3");
    auto current = ChangelogData::Load(ChangelogData::PathFor("1.0.0"));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->whatsNewKeys.size(), 3u);
    // Capture begins after the successful load, so the counts concern the missing list alone.
    engine::LogCapture log;
    EXPECT_EQ(ChangelogData::Load(ChangelogData::PathFor("9.9.9")), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

} // namespace
