// The language through the real executable: the first start takes the
// device's language from the environment, a pick in the pause window's
// language window rewrites the texts on screen at once, and the pick is what
// the next start shows whatever the environment says.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameRun.h"

namespace {

class LanguageScript : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutablePath();
    }

    // A player past the tutorial on the current version, at the first wave, with no
    // server clock (no daily gifts come up over the home screen).
    static void NewPlayer(test::GameRun& run) {
        run.ReturningPlayer(1)
            .Seed([](engine::KeyValueStore& store) {
                store.SetString("lastSavedVersion", "1.0.0");
                store.SetInt("newsSeen_1_0", 1);
            })
            .Settings(R"({"serverTime": {"offline": true}, "remoteConfig": {"offline": true}})");
    }
    // The three locale variables the game reads; "" is unset.
    static void Locale(test::GameRun& run, const char* all, const char* messages, const char* lang) {
        run.Env("LC_ALL", all).Env("LC_MESSAGES", messages).Env("LANG", lang);
    }
    static std::string Stored(const test::GameRun& run) { return run.Store().GetString("selectedLanguage", "(none)"); }
};

TEST_F(LanguageScript, TheFirstStartTakesTheLanguageTheEnvironmentNamesAndTheStoredOneWinsAfterwards) {
    struct Case {
        const char *all, *messages, *lang;
        const char* mapButton;   // the home screen's map button in the language chosen
        const char* stored;
    } cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "KARTE", "de"},
        {"", "fr_FR.UTF-8", "es_ES.UTF-8", "CARTE", "fr"},
        {"", "", "pt_BR.UTF-8", "MAPA", "pt"},
        {"", "", "C.UTF-8", "MAP", "en"},
        {"", "", "ja_JP.UTF-8", "MAP", "en"},   // a language the game does not offer
    };
    for (const auto& c : cases) {
        test::GameRun run("orvanthe-language");
        NewPlayer(run);
        Locale(run, c.all, c.messages, c.lang);
        const auto out = run.Play(std::string("wait 8\nexpect ") + c.mapButton + "\nquit\n");
        ASSERT_TRUE(out.Succeeded()) << c.all << " " << c.messages << " " << c.lang << "\n" << out.log;
        EXPECT_EQ(Stored(run), c.stored) << c.all << " " << c.messages << " " << c.lang;
    }
    // Started again somewhere else, the game keeps the language it chose.
    test::GameRun run("orvanthe-language");
    NewPlayer(run);
    Locale(run, "", "", "es_ES.UTF-8");
    ASSERT_TRUE(run.Play("wait 8\nexpect MAPA\nquit\n").Succeeded()) << run.Log();
    Locale(run, "", "", "de_DE.UTF-8");
    ASSERT_TRUE(run.Play("wait 8\nexpect MAPA\nquit\n").Succeeded()) << run.Log();
    EXPECT_EQ(Stored(run), "es");
}

TEST_F(LanguageScript, APickInThePauseWindowRewritesTheScreenAtOnceAndStaysAfterARestart) {
    test::GameRun run("orvanthe-language");
    NewPlayer(run);
    const auto picked = run.Play("wait 8\n"
                                 "tap ButtonPressPause\nframes 5\nexpect Paused\n"
                                 "tap ButtonPressLanguage\nframes 5\nexpect Language\n"
                                 "tap ButtonPressLanguage_fr\nframes 2\n"
                                 // The language window and the pause window under it, before anything reloads.
                                 "expect Langue\nexpect Fermer\nexpect Reprendre\nexpect Quitter le jeu\n"
                                 "tap ButtonPressClose\nwait 8\n"
                                 "expect CARTE\nexpect VAGUE SUIV.\n"
                                 "quit\n");
    ASSERT_TRUE(picked.Succeeded()) << picked.log;
    EXPECT_EQ(Stored(run), "fr");

    Locale(run, "", "", "de_DE.UTF-8");
    const auto again = run.Play("wait 8\nexpect CARTE\n"
                                "tap ButtonPressPause\nframes 5\nexpect Pause\nexpect Reprendre\nexpect Français\n"
                                "quit\n");
    ASSERT_TRUE(again.Succeeded()) << again.log;
    EXPECT_EQ(Stored(run), "fr");
}

} // namespace
