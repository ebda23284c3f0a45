/*
 * Runs Localization against a temporary content folder with an English, a Spanish and a malformed
 * table, then once against the default content. The language and the loaded tables are static
 * state, so the fixture resets them before and after each test. A lookup goes from the current
 * table to English and then to the key itself, and the tests count log entries to see that a gap
 * is reported once and not at every lookup.
 */
#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::DataFiles;
using engine::Localization;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        content.Write("Localization/English.json",
                      R"({"MAP/banner_attack":"ATTACK!","COMMON/ok":"OK","ONLY/english":"Only English"})");
        content.Write("Localization/Spanish.json", R"({"MAP/banner_attack":"\u00a1ATAQUE!","COMMON/ok":"Vale"})");
        content.Write("Localization/Broken.json", R"({"COMMON/ok": )");
        DataFiles::SetContentDir(content.Path());
        // Drops whatever an earlier test loaded, so the next lookup reads from the folder set
        // above.
        Localization::Reset();
    }
    void TearDown() override {
        DataFiles::ResetContentDir();
        Localization::Reset();
    }
    test::TempDir content;
};

} // namespace

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageByCodeOrName) {
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_EQ(Localization::Get("MAP/banner_attack"), "ATTACK!");
    // Names come from the files, sorted and without their extension; Broken is listed although it
    // does not parse.
    EXPECT_EQ(Localization::AvailableLanguages(), (std::vector<std::string>{"Broken", "English", "Spanish"}));

    for (const char* code : {"es", "ES", "es-MX", "pt_BR", "Spanish", "spanish"}) {
        bool found = Localization::SetLanguage(code);
        // Among these, pt_BR alone finds no table. es-MX succeeds through its "es" part, and case
        // does not matter. CurrentLanguage echoes the code as given, even after a failure;
        // CurrentTable names the table in use.
        EXPECT_EQ(found, std::string(code) != "pt_BR") << code;
        EXPECT_EQ(Localization::CurrentLanguage(), code);
    }
    ASSERT_TRUE(Localization::SetLanguage("es"));
    EXPECT_EQ(Localization::CurrentTable(), "Spanish");
    // Split so that the "A" is not read as a further digit of the hex escape.
    EXPECT_EQ(Localization::Get("MAP/banner_attack"), "\xC2\xA1" "ATAQUE!");
}

TEST_F(LocalizationTest, FallsBackToEnglishThenToTheKeyWarningOnce) {
    Localization::SetLanguage("es");
    LogCapture log;
    EXPECT_EQ(Localization::Get("ONLY/english"), "Only English");
    EXPECT_EQ(Localization::Get("ONLY/english"), "Only English");
    // Falling back to English warns as well, once for each key: two lookups give one warning, and
    // the two for NO/such_key below bring the total to 2.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Localization::Get("NO/such_key"), "NO/such_key");
    EXPECT_EQ(Localization::Get("NO/such_key"), "NO/such_key");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NO/such_key"));

    // TryGet is for callers with their own fallback: no key, no warning.
    EXPECT_FALSE(Localization::TryGet("NO/other"));
    EXPECT_EQ(Localization::TryGet("ONLY/english"), "Only English");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(LocalizationTest, UnknownLanguageAndBrokenTableUseEnglish) {
    {
        LogCapture log;
        EXPECT_FALSE(Localization::SetLanguage("xx"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(Localization::CurrentLanguage(), "xx");
        EXPECT_EQ(Localization::Get("COMMON/ok"), "OK");
    }
    LogCapture log;
    // Succeeds because the table exists, even though it cannot be parsed; the lookup then falls
    // back to English, with one error logged in all.
    ASSERT_TRUE(Localization::SetLanguage("Broken"));
    EXPECT_EQ(Localization::Get("COMMON/ok"), "OK");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(LocalizationTest, AMissingEnglishTableIsNamedOnceAndTextsShowTheirKeys) {
    std::filesystem::remove(content.File("Localization/English.json"));
    // Needed after the removal, so that no English table loaded earlier can answer.
    Localization::Reset();
    LogCapture log;
    EXPECT_EQ(Localization::Get("COMMON/ok"), "COMMON/ok");
    EXPECT_EQ(Localization::Get("MAP/banner_attack"), "MAP/banner_attack");
    // Two failed lookups but one error, and the switch to Spanish below does not repeat it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Localization/English.json"));
    // The other tables still read, and fall back to nothing worse than the key.
    ASSERT_TRUE(Localization::SetLanguage("es"));
    EXPECT_EQ(Localization::Get("COMMON/ok"), "Vale");
    EXPECT_EQ(Localization::Get("ONLY/english"), "ONLY/english");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(LocalizationTest, ResetForgetsLanguageAndTables) {
    Localization::SetLanguage("es");
    EXPECT_EQ(Localization::Get("COMMON/ok"), "Vale");
    content.Write("Localization/Spanish.json", R"({"COMMON/ok":"Bien"})");
    EXPECT_EQ(Localization::Get("COMMON/ok"), "Vale");   // tables stay loaded
    // The rewritten file is read only after this. The language falls back to "en" too, so Spanish
    // has to be chosen again.
    Localization::Reset();
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    Localization::SetLanguage("es");
    EXPECT_EQ(Localization::Get("COMMON/ok"), "Bien");
}

// Uses no fixture, so the lookups read the default content folder instead of the temporary one.
TEST(LocalizationContent, EnglishTableIsAFlatObjectOfTexts) {
    DataFiles::ResetContentDir();
    Localization::Reset();
    auto text = DataFiles::ReadDataAsset("Localization/English");
    ASSERT_TRUE(text);
    auto parsed = engine::Json::ParseObject(*text);
    ASSERT_TRUE(parsed) << parsed.error;
    // A number or a nested object would fail here, with its key named.
    for (const auto& member : parsed.value.Members()) EXPECT_TRUE(member.value.IsString()) << member.key;
    EXPECT_EQ(Localization::Get("MAP/banner_attack"), "ATTACK!");
}
