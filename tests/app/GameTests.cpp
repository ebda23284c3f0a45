/*
 * Runs the game loop in process on a small test scene and checks how a run starts, ends and saves.
 * Most tests go through the fixture, which fills in default options, plays an optional script on a
 * headless front end and hands back the run's result. What the scene saw is read from the static
 * Probe counters, and what was saved from the preferences file in the fixture's temporary folder.
 * Exit code 0 stands for a clean end, 1 for a run that failed after frames were played, and 2 for
 * one refused before its first frame.
 */
#include "app/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/HeadlessFrontEnd.h"
#include "app/StartScene.h"
#include "engine/PlayerPrefs.h"
#include "engine/sdl/PngFile.h"
#include "tests/app/TestScene.h"
#include "tests/support/TempDir.h"

namespace {

using apptest::Probe;

class GameTest : public ::testing::Test {
protected:
    // Registered again for each test, since the StartScene test below empties the shared registry.
    void SetUp() override { apptest::RegisterTestScene(); }

    // Takes the options by value, so the defaults filled in here don't leak into a caller that
    // runs the same options again.
    app::RunResult Run(app::Options o, const std::string& script = "") {
        if (o.dataDir.empty()) o.dataDir = dir.File("data");
        if (!o.seed) o.seed = 7;
        o.headless = true;
        if (!script.empty()) o.script = dir.Write("script.txt", script);
        app::HeadlessFrontEnd fe(640, 360);
        return app::RunGame(o, fe, apptest::kTestScene);
    }

    // A value the game saved, read back from the file as an outside tool would.
    int Saved(const std::string& key) {
        engine::KeyValueStore store(dir.File("data") + "/prefs.sqlite3");
        // The -1 default tells a key that was never saved from a saved 0.
        return store.GetInt(key, -1);
    }

    test::TempDir dir;
};

TEST_F(GameTest, RunsTheGivenFramesThenQuitsAndSaves) {
    app::Options o;
    o.frames = 10;
    auto r = Run(o);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.frames, 10);
    // The scene is built at the end of the first frame and updates from the third
    // (its objects get their first Update the frame after they appear).
    EXPECT_GE(Probe::updates, 7);
    EXPECT_EQ(Probe::quits, 1);
    EXPECT_EQ(Saved("probe_updates"), Probe::updates);
}

TEST_F(GameTest, AScriptDrivesTheGameAndItsQuitSaves) {
    auto r = Run({}, "frames 3\ntapat 320 90\nkey back\nquit\nframes 100\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    // Three plain frames, then two each for the tap and the key; the quit ends the run, so the
    // last 100 frames are never played.
    EXPECT_EQ(r.frames, 3 + 2 + 2);
    ASSERT_EQ(Probe::presses.size(), 1u);
    // Scripts count from the top-left; the game from the bottom-left.
    EXPECT_EQ(Probe::presses[0], (engine::Vec2{320, 270}));
    EXPECT_EQ(Probe::releases.size(), 1u);
    EXPECT_EQ(Probe::backs, 1);
    EXPECT_EQ(Probe::quits, 1);
    EXPECT_EQ(Saved("probe_updates"), Probe::updates);
}

TEST_F(GameTest, HeadlessEndsWithTheScriptUnlessAFrameCountSaysMore) {
    EXPECT_EQ(Run({}, "frames 4\n").frames, 4);
    app::Options o;
    o.frames = 12;
    // The larger frame count keeps the run going after the script's 4 frames; below, a count of 2
    // cuts a 40-frame script short.
    EXPECT_EQ(Run(o, "frames 4\n").frames, 12);
    o.frames = 2;
    auto r = Run(o, "frames 40\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.frames, 2);
}

TEST_F(GameTest, AnUnknownTapTargetExitsNonZeroWithTheLineAndTheScreen) {
    auto r = Run({}, "frames 2\ntap ButtonNowhere\nquit\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.frames, 2);
    EXPECT_NE(r.message.find("line 2: tap ButtonNowhere"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("scene 'AppTestScene'"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("tappable ButtonPlay (320, 180)"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("PLAY"), std::string::npos) << r.message;
}

TEST_F(GameTest, ABadScriptStopsBeforeTheFirstFrame) {
    auto r = Run({}, "frames 2\nwalk left\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.frames, 0);
    EXPECT_NE(r.message.find("line 2: walk left"), std::string::npos) << r.message;
    app::Options o;
    o.script = dir.File("missing.txt");
    o.dataDir = dir.File("data");
    app::HeadlessFrontEnd fe(64, 64);
    EXPECT_EQ(app::RunGame(o, fe, apptest::kTestScene).exitCode, 2);
}

TEST_F(GameTest, AnUnusableDataFolderIsRefused) {
    app::Options o;
    o.frames = 1;
    // The parent of the data path is a plain file, so the folder cannot be created.
    o.dataDir = dir.Write("plain-file", "x") + "/data";
    auto r = Run(o);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("data folder"), std::string::npos) << r.message;
}

TEST_F(GameTest, TheSeedMakesRunsRepeat) {
    app::Options o;
    o.frames = 3;
    o.seed = 99;
    Run(o);
    int first = Probe::firstDraw;
    // The second run reuses the data folder, so it also shows that values saved by the first don't
    // change the draw.
    Run(o);
    EXPECT_EQ(Probe::firstDraw, first);
    o.seed = 100;
    Run(o);
    EXPECT_NE(Probe::firstDraw, first);
}

TEST_F(GameTest, ScreenshotsAreWrittenHeadlessOffScreen) {
    app::Options o;
    o.frames = 3;
    std::filesystem::create_directories(dir.File("shots"));   // a missing folder fails the run
    o.screenshot = dir.File("shots/end.png");
    auto r = Run(o, "frames 2\nscreenshot " + dir.File("mid.png") + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    for (const char* name : {"shots/end.png", "mid.png"}) {
        auto png = engine::ReadPng(dir.File(name));
        ASSERT_TRUE(png) << name;
        EXPECT_EQ(png->width, 640);
        EXPECT_EQ(png->height, 360);
        // The camera's background in the corner; the wall (144 x 72 pixels around
        // the centre) shows above the button that covers its middle.
        EXPECT_EQ(png->At(2, 2), 0xFF1A334Du) << name;
        // The wall spans rows 144 to 216 (180 plus or minus 36), so row 147 lies just inside its
        // top edge. Red is in bits 16 to 23 and blue in the lowest eight.
        uint32_t centre = png->At(320, 147);
        EXPECT_GT((centre >> 16) & 0xFF, (centre & 0xFF) + 40) << "the orange wall is drawn: " << std::hex << centre;
        EXPECT_GT(png->DistinctColors(), 8) << name;
    }
}

TEST_F(GameTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    app::Options o;
    o.frames = 1;
    o.screenshot = dir.Write("blocker", "x") + "/shot.png";
    auto r = Run(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("screenshot"), std::string::npos);
    EXPECT_EQ(Probe::quits, 1);   // the game still quit properly
}

// A front end the person closes after a few frames.
class ClosingFrontEnd : public app::HeadlessFrontEnd {
public:
    ClosingFrontEnd() : HeadlessFrontEnd(320, 180) {}
    // The seventh call returns false without reaching the base class, which leaves six completed
    // frames.
    bool BeginFrame() override { return ++frames_ <= 6 && HeadlessFrontEnd::BeginFrame(); }

private:
    int frames_ = 0;
};

TEST_F(GameTest, ClosingTheWindowQuitsAndSaves) {
    app::Options o;
    // This test bypasses Run, so it must name the same folder that Saved reads.
    o.dataDir = dir.File("data");
    o.seed = 1;
    o.script = dir.Write("s.txt", "frames 100\n");
    ClosingFrontEnd fe;
    auto r = app::RunGame(o, fe, apptest::kTestScene);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.frames, 6);
    EXPECT_EQ(Probe::quits, 1);
    EXPECT_EQ(Saved("probe_updates"), Probe::updates);
}

TEST(StartScene, FallsBackToTheEmptySceneUntilTheLogoSceneExists) {
    engine::SceneManager::ClearRegistry();
    EXPECT_EQ(app::StartScene(), app::kFallbackScene);
    // An empty builder is enough, because the choice depends on the name being registered and the
    // scene is not built here.
    engine::SceneManager::Register(app::kStartScene, [] {});
    EXPECT_EQ(app::StartScene(), app::kStartScene);
    engine::SceneManager::ClearRegistry();
}

} // namespace
