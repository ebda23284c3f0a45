/*
 * Runs scripts through app::ScriptRunner against a fake front end and a headless game, and checks
 * the input sent, the frames used and the final state. Each turn calls BeforeFrame, stops if the
 * runner is no longer running, steps the game, then calls AfterFrame. FakeFrontEnd stamps input
 * with the number of the frame about to be stepped, so the tests can compare timing as well as
 * order. The fixture shares one game and one fake between the runs of a test.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessGame.h"

namespace {

using app::PointerAction;
using State = app::ScriptRunner::State;

// Records the input a script gives, with the frame it is meant for.
class FakeFrontEnd : public app::FrontEnd {
public:
    // The point stays at its default for the back key, which has no position.
    struct Sent {
        long long frame;
        std::string what;
        engine::Vec2 point;
    };
    std::vector<Sent> sent;
    std::vector<std::string> screenshots;
    // Set to false to make Screenshot report failure; the path is recorded either way.
    bool screenshotWorks = true;
    // What FindTappable knows. A name not in here gives nullopt, which makes a tap on it fail.
    std::map<std::string, engine::Vec2> tappable;

    bool IsHeadless() const override { return true; }
    // The tests for points off the screen depend on this size: x = 640 and y = 360 are already
    // outside.
    engine::Vec2 ScreenSize() const override { return {640, 360}; }
    bool BeginFrame() override { return true; }
    float FrameDelta() override { return 1.0f / 30.0f; }
    void EndFrame() override {}
    void Pointer(PointerAction a, engine::Vec2 p) override {
        sent.push_back({NextFrame(), a == PointerAction::Down ? "down" : a == PointerAction::Up ? "up" : "move", p});
    }
    void BackKey(bool down) override { sent.push_back({NextFrame(), down ? "back down" : "back up", {}}); }
    bool Screenshot(const std::string& path) override {
        screenshots.push_back(path);
        return screenshotWorks;
    }
    std::optional<engine::Vec2> FindTappable(const std::string& name) override {
        auto it = tappable.find(name);
        if (it == tappable.end()) return std::nullopt;
        return it->second;
    }
    // The only text the fake shows. The expect test needs the quoted title and the failed tap test
    // looks for ButtonPlay in the report, so changing this string affects both.
    std::string DescribeScreen() override { return "  Menu\n    ButtonPlay\n  text Title (320, 40): \"Siege of the wall\"\n"; }

    // Input is sent before the game steps, so it belongs to the frame after the current count: at
    // count 0 it is stamped 1.
    static long long NextFrame() { return engine::Time::frameCount() + 1; }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    test::HeadlessGame game;
    FakeFrontEnd fe;

    // Runs the script the way the game loop does; returns the frames it took.
    long long Run(const std::string& source, State expected = State::Done, int maxFrames = 1000) {
        app::ScriptRunner runner(app::ParseScript(source), fe);
        // The frame count goes on between runs in the same test, so the result is a difference.
        long long start = engine::Time::frameCount();
        for (int i = 0; i < maxFrames; ++i) {
            runner.BeforeFrame();
            // Asked after BeforeFrame and before the step, so a script that ends or fails there
            // costs no further frame. This is how "frames 0" comes out as 0.
            if (!runner.Running()) break;
            game.Step();
            runner.AfterFrame();
        }
        // A script still running after maxFrames also ends up here and fails the check, so a stuck
        // one cannot hang the test.
        EXPECT_EQ(runner.state(), expected) << runner.Error();
        // The runner is gone once Run returns, so its message is kept for the test to read.
        error = runner.Error();
        return engine::Time::frameCount() - start;
    }
    std::string error;
};

TEST_F(ScriptRunnerTest, FramesAndWaitsTakeTheirTime) {
    // At 30 frames a second, "wait 0.5" takes 15 frames and "frames 2" adds 2, which makes 17. A
    // wait of 0.1 s has to be 3 frames, with no extra one from rounding.
    struct Case {
        const char* script;
        long long frames;
    } cases[] = {
        {"frames 5\n", 5},
        {"frames 0\n", 0},
        {"wait 1\n", 30},           // S x 30 frames headless
        {"wait 0.5\nframes 2\n", 17},
        {"wait 0.1\n", 3},
        {"wait 0\n", 0},
        {"wait 2.5\n", 75},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.frames) << c.script;
}

TEST_F(ScriptRunnerTest, ATapPressesOneFrameAndReleasesTheNextOnTheTargetsCentre) {
    fe.tappable["ButtonPlay"] = {100, 50};
    long long first = FakeFrontEnd::NextFrame();
    // Two taps of two frames each, press and release, make 4.
    EXPECT_EQ(Run("tap ButtonPlay\ntapat 5 6\n"), 4);
    ASSERT_EQ(fe.sent.size(), 4u);
    EXPECT_EQ(fe.sent[0].what, "down");
    EXPECT_EQ(fe.sent[0].frame, first);
    EXPECT_EQ(fe.sent[0].point, (engine::Vec2{100, 50}));
    EXPECT_EQ(fe.sent[1].what, "up");
    EXPECT_EQ(fe.sent[1].frame, first + 1);
    EXPECT_EQ(fe.sent[1].point, (engine::Vec2{100, 50}));
    EXPECT_EQ(fe.sent[2].what, "down");
    EXPECT_EQ(fe.sent[2].frame, first + 2);
    EXPECT_EQ(fe.sent[2].point, (engine::Vec2{5, 6}));
    EXPECT_EQ(fe.sent[3].what, "up");
}

TEST_F(ScriptRunnerTest, TheTapTargetIsLookedUpWhenItsLineIsReached) {
    // The button appears only after the first line ran, as a window opening would.
    app::ScriptRunner runner(app::ParseScript("frames 2\ntap Later\n"), fe);
    // Run's loop written out, because the fake has to change between two frames.
    for (int i = 0; i < 10 && runner.Running(); ++i) {
        runner.BeforeFrame();
        if (!runner.Running()) break;
        game.Step();
        // Frame 1 is halfway through "frames 2", so the name is there by the time the tap line is
        // reached. A lookup made when the runner is built would not find it.
        if (engine::Time::frameCount() == 1) fe.tappable["Later"] = {1, 1};
        runner.AfterFrame();
    }
    EXPECT_EQ(runner.state(), State::Done) << runner.Error();
}

TEST_F(ScriptRunnerTest, AnUnknownTapTargetFailsWithTheLineAndTheScreen) {
    EXPECT_EQ(Run("frames 1\n# the menu\ntap ButtonMissing\nframes 5\n", State::Failed), 1);
    EXPECT_NE(error.find("line 3: tap ButtonMissing"), std::string::npos) << error;
    EXPECT_NE(error.find("'ButtonMissing'"), std::string::npos) << error;
    EXPECT_NE(error.find("ButtonPlay"), std::string::npos) << "the screen description is part of the report: " << error;
    EXPECT_TRUE(fe.sent.empty());
}

TEST_F(ScriptRunnerTest, AnExpectedTextPassesWithoutAFrameOnlyWhenAVisibleTextReadsItWhole) {
    EXPECT_EQ(Run("expect Siege of the wall\nframes 1\n"), 1);
    // "Siege" begins the title but is not all of it, so the line fails before any frame passes.
    EXPECT_EQ(Run("expect Siege\nframes 1\n", State::Failed), 0);
    EXPECT_NE(error.find("no visible text reads \"Siege\""), std::string::npos) << error;
}

TEST_F(ScriptRunnerTest, ADragMovesEvenlyOverItsTimeThenReleasesAtTheEnd) {
    EXPECT_EQ(Run("drag 0 0 300 30 0.1\n"), 5);   // press, 3 moves over 0.1 s, release
    ASSERT_EQ(fe.sent.size(), 5u);
    EXPECT_EQ(fe.sent[0].what, "down");
    EXPECT_EQ(fe.sent[0].point, (engine::Vec2{0, 0}));
    EXPECT_EQ(fe.sent[1].what, "move");
    EXPECT_NEAR(fe.sent[1].point.x, 100, 0.1);
    EXPECT_NEAR(fe.sent[2].point.x, 200, 0.1);
    EXPECT_EQ(fe.sent[3].what, "move");
    // The last move already reaches the end point, so the release does not jump.
    EXPECT_EQ(fe.sent[3].point, (engine::Vec2{300, 30}));
    EXPECT_EQ(fe.sent[4].what, "up");
    EXPECT_EQ(fe.sent[4].point, (engine::Vec2{300, 30}));
    for (size_t i = 1; i < fe.sent.size(); ++i) EXPECT_EQ(fe.sent[i].frame, fe.sent[i - 1].frame + 1);
}

TEST_F(ScriptRunnerTest, AnInstantDragStillMovesBeforeItReleases) {
    // Zero seconds still gives one move between press and release, hence 3 frames.
    EXPECT_EQ(Run("drag 10 10 20 20 0\n"), 3);
    ASSERT_EQ(fe.sent.size(), 3u);
    EXPECT_EQ(fe.sent[1].what, "move");
    EXPECT_EQ(fe.sent[2].what, "up");
    EXPECT_EQ(fe.sent[2].point, (engine::Vec2{20, 20}));
}

TEST_F(ScriptRunnerTest, PointsOffTheScreenAreScriptErrors) {
    // The drag starts on the screen and only its end is off it, yet nothing may be sent: both
    // points must be checked before the press.
    for (const char* line : {"tapat 640 10", "tapat -1 10", "tapat 10 360", "drag 1 1 700 1 1"}) {
        fe.sent.clear();
        Run(std::string(line) + "\n", State::Failed);
        EXPECT_NE(error.find(std::string("line 1: ") + line), std::string::npos) << error;
        EXPECT_NE(error.find("off the 640 x 360 screen"), std::string::npos) << error;
        EXPECT_TRUE(fe.sent.empty()) << line;
    }
}

TEST_F(ScriptRunnerTest, TheBackKeyGoesDownThenUp) {
    EXPECT_EQ(Run("key back\n"), 2);
    ASSERT_EQ(fe.sent.size(), 2u);
    EXPECT_EQ(fe.sent[0].what, "back down");
    EXPECT_EQ(fe.sent[1].what, "back up");
    EXPECT_EQ(fe.sent[1].frame, fe.sent[0].frame + 1);
}

TEST_F(ScriptRunnerTest, ScreenshotsTakeNoFrameAndAFailedOneStopsTheScript) {
    // The second screenshot comes after the last frame and is still taken.
    EXPECT_EQ(Run("screenshot a.png\nframes 1\nscreenshot b.png\n"), 1);
    EXPECT_EQ(fe.screenshots, (std::vector<std::string>{"a.png", "b.png"}));
    fe.screenshotWorks = false;
    Run("screenshot /x/c.png\nframes 3\n", State::Failed);
    EXPECT_NE(error.find("line 1: screenshot /x/c.png"), std::string::npos) << error;
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptWithTheRestUnrun) {
    // Quitting has its own state, apart from Done, and the 50 frames after it are not played.
    EXPECT_EQ(Run("frames 2\nquit\nframes 50\n", State::QuitRequested), 2);
}

TEST_F(ScriptRunnerTest, AScriptThatDoesNotParseNeverStarts) {
    app::ScriptRunner runner(app::ParseScript("frames 1\nfly\n"), fe);
    // Failed from construction, before any BeforeFrame, although the first line is valid.
    EXPECT_EQ(runner.state(), State::Failed);
    EXPECT_NE(runner.Error().find("line 2: fly"), std::string::npos) << runner.Error();
}

} // namespace
