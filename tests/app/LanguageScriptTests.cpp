// The language through the real executable: the first start takes the
// device's language from the environment, a pick in the pause window's
// language window rewrites the texts on screen at once, and the pick is what
// the next start shows whatever the environment says.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/PlayerPrefs.h"
#include "tests/support/GameExecutable.h"
#include "tests/support/TempDir.h"

namespace {

class LanguageScript : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(test::GameExecutable())) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutable();
    }

    // A player past the tutorial and the privacy terms, on the current version.
    std::string NewPlayer(const std::string& name) {
        const std::string data = dir.File(name);
        std::filesystem::create_directories(data);
        engine::KeyValueStore seed(data + "/prefs.sqlite3");
        test::MarkTutorialDone(seed);
        seed.SetInt("tarvelEnginePrivacyAccept", 1);
        seed.SetString("lastSavedVersion", "1.0.0");
        seed.Save();
        return data;
    }

    // orvanthe --headless with the locale variables given (the others unset); the exit code.
    int Run(const std::string& data, const std::string& locale, const std::string& script) {
        const std::string file = dir.Write("script.txt", script);
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u LC_ALL -u LC_MESSAGES "
                                "-u LANG -u LANGUAGE HOME=" + dir.Path() + " " + locale + " " + test::GameExecutable() +
                                " --headless --seed 7 --data-dir " + data + " --script " + file + " >" + dir.File("output.txt") +
                                " 2>&1 </dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() { return dir.Read("output.txt"); }
    std::string Stored(const std::string& data) {
        engine::KeyValueStore store(data + "/prefs.sqlite3");
        return store.GetString("selectedLanguage", "(none)");
    }

    test::TempDir dir;
};

TEST_F(LanguageScript, TheFirstStartTakesTheLanguageTheEnvironmentNamesAndTheStoredOneWinsAfterwards) {
    struct Case {
        const char* locale;
        const char* mapButton;   // the home screen's map button in the language chosen
        const char* stored;
    } cases[] = {
        {"LC_ALL=de_DE.UTF-8 LC_MESSAGES=fr_FR.UTF-8 LANG=es_ES.UTF-8", "KARTE", "de"},
        {"LC_MESSAGES=fr_FR.UTF-8 LANG=es_ES.UTF-8", "CARTE", "fr"},
        {"LC_ALL= LANG=pt_BR.UTF-8", "MAPA", "pt"},
        {"LANG=C.UTF-8", "MAP", "en"},
        {"LANG=ja_JP.UTF-8", "MAP", "en"},   // a language the game does not offer
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string data = NewPlayer("data" + std::to_string(n++));
        ASSERT_EQ(Run(data, c.locale, std::string("wait 8\nexpect ") + c.mapButton + "\nquit\n"), 0) << c.locale << "\n" << Output();
        EXPECT_EQ(Stored(data), c.stored) << c.locale;
    }
    // Started again somewhere else, the game keeps the language it chose.
    const std::string data = NewPlayer("moved");
    ASSERT_EQ(Run(data, "LANG=es_ES.UTF-8", "wait 8\nexpect MAPA\nquit\n"), 0) << Output();
    ASSERT_EQ(Run(data, "LANG=de_DE.UTF-8", "wait 8\nexpect MAPA\nquit\n"), 0) << Output();
    EXPECT_EQ(Stored(data), "es");
}

TEST_F(LanguageScript, APickInThePauseWindowRewritesTheScreenAtOnceAndStaysAfterARestart) {
    const std::string data = NewPlayer("data");
    ASSERT_EQ(Run(data, "LANG=C.UTF-8",
                  "wait 8\ntap ButtonClose\nframes 5\n"   // the internet warning
                  "tap ButtonPressPause\nframes 5\nexpect Paused\n"
                  "tap ButtonPressLanguage\nframes 5\nexpect Language\n"
                  "tap ButtonPressLanguage_fr\nframes 2\n"
                  // The language window and the pause window under it, before anything reloads.
                  "expect Langue\nexpect Fermer\nexpect Reprendre\nexpect Quitter le jeu\n"
                  "tap ButtonPressClose\nwait 8\n"
                  "expect CARTE\nexpect VAGUE SUIV.\n"
                  "quit\n"),
              0)
        << Output();
    EXPECT_EQ(Stored(data), "fr");

    ASSERT_EQ(Run(data, "LANG=de_DE.UTF-8",
                  "wait 8\nexpect CARTE\ntap ButtonClose\nframes 5\n"
                  "tap ButtonPressPause\nframes 5\nexpect Pause\nexpect Reprendre\nexpect Français\n"
                  "quit\n"),
              0)
        << Output();
    EXPECT_EQ(Stored(data), "fr");
}

} // namespace
