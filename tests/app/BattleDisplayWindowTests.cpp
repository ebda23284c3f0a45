// The home screen and a running wave in the window (on a private Xvfb display)
// and headless: the screenshots are not blank and the display's texts are in
// the scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "app/WindowFrontEnd.h"
#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "content/BattleDisplay.h"
#include "content/DefenceTemplates.h"
#include "content/FrameworkTemplates.h"
#include "content/MainScene.h"
#include "content/SoldierTemplates.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/sdl/PngFile.h"
#include "framework/TarvelInjector.h"
#include "state/PlayerSaveController.h"
#include "tests/app/XvfbDisplay.h"
#include "tests/support/HomeBattleContent.h"
#include "tests/support/TempDir.h"

namespace {

// Every text shown on screen while the scene runs.
std::set<std::string> shownTexts;

// Reads the text components themselves, so the check on wording works the same with and without a
// window and needs no reading of pixels.
class TextProbe : public engine::Component {
public:
    // Runs every frame because labels come and go: a text seen in one frame stays in the set after
    // it changes or vanishes.
    void Update() override {
        for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
            if (t && !t->text.empty()) shownTexts.insert(t->text);
    }
};

enum class Mode { Window, Headless };

// Each front end gets a fresh fixture, so the data directory of one mode never carries a save into
// the other.
class BattleDisplayWindowTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        // The set is global and outlives the fixture; without this, texts gathered in one mode
        // could satisfy the checks of the next.
        shownTexts.clear();
        testsupport::RegisterHomeBattleWithProbe<TextProbe>();
        if (GetParam() == Mode::Headless) {
            frontEnd = std::make_unique<app::HeadlessFrontEnd>(1280, 720);
        } else {
            display = std::make_unique<apptest::XvfbDisplay>();
            // A skip or a fatal failure here leaves frontEnd null and keeps the test body from
            // running, while TearDown still runs.
            if (!display->ok()) GTEST_SKIP() << "no X display for the window test: " << display->why();
            auto window = std::make_unique<app::WindowFrontEnd>(1280, 720);
            if (!window->Open("Orvanthe display test")) FAIL() << "the window did not open: " << window->Error();
            frontEnd = std::move(window);
        }
    }
    void TearDown() override {
        // The front end goes first, while the private display its window was opened on still
        // exists; display is destroyed later, with the fixture.
        frontEnd.reset();
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
        TarvelInjector::ResetForTests();
        TutorialController::forceTutorialDone = false;
    }

    // Plays the script to its end before returning, so the screenshots and shownTexts are complete
    // when the checks begin. The fixed seed keeps the random choices the same in both modes.
    app::RunResult Run(const std::string& script) {
        app::Options o;
        o.dataDir = dir.File("data");
        o.seed = 3;
        o.script = dir.Write("script.txt", script);
        return app::RunGame(o, *frontEnd, "MainScene");
    }

    // A missing or unreadable picture ends only this helper, so the test goes on to its other
    // checks.
    static void ExpectDrawn(const std::string& file) {
        auto png = engine::ReadPng(file);
        ASSERT_TRUE(png) << file;
        EXPECT_EQ(png->width, 1280);
        // A frame filled with one colour counts 1 and fails; 17 distinct colours are the least
        // that pass.
        EXPECT_GT(png->DistinctColors(), 16) << file << " is blank";
    }

    test::TempDir dir;
    std::unique_ptr<apptest::XvfbDisplay> display;
    std::unique_ptr<app::FrontEnd> frontEnd;
};

TEST_P(BattleDisplayWindowTest, HomeScreenAndARunningWave) {
    const std::string home = dir.File("home.png"), wave = dir.File("wave.png");
    auto r = Run("frames 40\n"
                 "screenshot " + home + "\n"
                 "tap ButtonPressNextWave\n"
                 "wait 4\n"
                 "tap ButtonPressSpawnDefenceMeelee\n"
                 "wait 2\n"
                 "screenshot " + wave + "\n"
                 "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    ExpectDrawn(home);
    ExpectDrawn(wave);
    if (const char* keep = std::getenv("ORVANTHE_KEEP_SHOTS")) {
        // The folder must already exist, since copy_file does not create it. Both modes use the
        // same names, so the later run's pictures remain.
        std::filesystem::copy_file(home, std::string(keep) + "/home.png", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(wave, std::string(keep) + "/wave.png", std::filesystem::copy_options::overwrite_existing);
    }
    // Matches whole strings, gathered over the entire run: "Wave 10" would not count as "Wave 1",
    // and the texts need not share a frame.
    for (const char* text : {"NEXT WAVE", "WALL", "GENERAL", "Gold", "Wave 1", "SWORDS", "PAUSE", "SPEED"})
        EXPECT_TRUE(shownTexts.count(text)) << "\"" << text << "\" never shown";
    EXPECT_TRUE(shownTexts.count("I") || shownTexts.count("II") || shownTexts.count("-")) << "the spawn meter's label";
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, BattleDisplayWindowTest, ::testing::Values(Mode::Window, Mode::Headless),
                         [](const auto& info) { return info.param == Mode::Window ? "Window" : "Headless"; });

} // namespace
