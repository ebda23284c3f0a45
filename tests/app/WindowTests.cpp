// The front end end to end on a small menu: a button tapped through each front
// end's own input path, and a screenshot that shows the frame. The window runs
// on a private Xvfb display; headless draws on the off-screen surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "app/WindowFrontEnd.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SdlWindow.h"
#include "tests/app/TestScene.h"
#include "engine/Clipboard.h"
#include "tests/app/XvfbDisplay.h"
#include "tests/support/TempDir.h"

namespace {

using apptest::Probe;

enum class Mode { Window, Headless };

class FrontEndTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        apptest::RegisterTestScene();
        if (GetParam() == Mode::Headless) {
            frontEnd = std::make_unique<app::HeadlessFrontEnd>(1280, 720);
            return;
        }
        display = std::make_unique<apptest::XvfbDisplay>();
        if (!display->ok()) GTEST_SKIP() << "no X display for the window test: " << display->why();
        auto window = std::make_unique<app::WindowFrontEnd>(1280, 720);
        if (!window->Open("Orvanthe test")) FAIL() << "the window did not open on " << display->display() << ": " << window->Error();
        frontEnd = std::move(window);
    }

    app::RunResult Run(const std::string& script) {
        app::Options o;
        o.dataDir = dir.File("data");
        o.seed = 1;
        o.script = dir.Write("script.txt", script);
        return app::RunGame(o, *frontEnd, apptest::kTestScene);
    }

    test::TempDir dir;
    std::unique_ptr<apptest::XvfbDisplay> display;
    std::unique_ptr<app::FrontEnd> frontEnd;
};

TEST_P(FrontEndTest, TappingTheButtonClicksItAndTheScreenshotShowsTheMenu) {
    std::string shot = dir.File("menu.png");
    auto r = Run("frames 3\n"
                 "tap ButtonPlay\n"
                 "frames 2\n"
                 "screenshot " + shot + "\n"
                 "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(Probe::clicks, 1);
    ASSERT_EQ(Probe::presses.size(), 1u);
    EXPECT_EQ(Probe::presses[0], (engine::Vec2{640, 360}));   // the button's centre, from the bottom-left

    auto png = engine::ReadPng(shot);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 1280);
    ASSERT_EQ(png->height, 720);
    EXPECT_GT(png->DistinctColors(), 16) << "the frame is blank";
    // The camera's background in a corner, the green button around its label
    // (480 x 160 canvas units at 2/3 of a pixel each on this screen).
    EXPECT_EQ(png->At(5, 5), 0xFF1A334Du);
    EXPECT_EQ(png->At(640 - 165, 360), 0xFF1A334Du);
    uint32_t button = png->At(640 - 150, 360);
    EXPECT_GT((button >> 8) & 0xFF, ((button >> 16) & 0xFF) + 40) << std::hex << button;
    // The white label is written in the middle of the button.
    int white = 0;
    for (int y = 340; y < 380; ++y)
        for (int x = 590; x < 690; ++x)
            if ((png->At(x, y) & 0xFFFFFF) > 0xE0E0E0) ++white;
    EXPECT_GT(white, 100) << "the label is drawn";
}

TEST_P(FrontEndTest, TheBackKeyAndDragsReachTheGame) {
    auto r = Run("frames 3\nkey back\ndrag 100 100 300 100 0.2\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(Probe::backs, 1);
    ASSERT_EQ(Probe::presses.size(), 1u);
    EXPECT_EQ(Probe::presses[0], (engine::Vec2{100, 620}));
    ASSERT_EQ(Probe::releases.size(), 1u);
    EXPECT_EQ(Probe::releases[0], (engine::Vec2{300, 620}));
    EXPECT_EQ(Probe::clicks, 0);
}

// A screenshot is written a band of rows at a time: every row lands where it
// belongs, also in a last band shorter than the others, and a frame that cannot
// be read leaves no file behind.
TEST(ScreenshotFile, RowsAreWrittenInBandsAndAFailedReadLeavesNoFile) {
    test::TempDir dir;
    const int width = 7, height = 70;
    auto rows = [width](int top, int count, uint8_t* rgba) {
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
                p[0] = static_cast<uint8_t>(top + y);
                p[1] = static_cast<uint8_t>(x * 30);
                p[2] = 200;
                p[3] = 0;   // not written: the frame is opaque
            }
        return true;
    };
    const std::string path = dir.File("deep/folder/shot.png");
    ASSERT_TRUE(engine::WriteOpaquePng(path, width, height, rows));
    auto png = engine::ReadPng(path);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, width);
    ASSERT_EQ(png->height, height);
    for (int y : {0, 31, 32, 63, 64, 69})
        EXPECT_EQ(png->At(3, y), 0xFF000000u | (static_cast<uint32_t>(y) << 16) | (90u << 8) | 200u) << "row " << y;

    const std::string failed = dir.File("failed.png");
    EXPECT_FALSE(engine::WriteOpaquePng(failed, width, height, [](int top, int, uint8_t*) { return top < 32; }));
    EXPECT_FALSE(std::filesystem::exists(failed));
}

// Every event made up for the window comes back out of its queue as itself.
TEST(SdlWindow, PushedEventsComeBackThroughTheQueue) {
    apptest::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no X display for the window test: " << display.why();
    engine::SdlWindow window;
    ASSERT_TRUE(window.Open("Orvanthe test", 320, 200)) << window.Error();
    window.PollEvents();   // whatever the window system said on opening
    using T = engine::WindowEvent::Type;
    std::vector<engine::WindowEvent> sent = {
        {T::PointerMove, {1, 1}},    // not held: dropped
        {T::PointerDown, {10, 20}}, {T::PointerMove, {15, 25}}, {T::PointerUp, {16, 26}},
        {T::BackDown, {}},          {T::BackUp, {}},            {T::FocusLost, {}},
        {T::FocusGained, {}},       {T::Suspended, {}},         {T::Resumed, {}},
        {T::Close, {}},
    };
    for (const auto& e : sent) window.Push(e);
    auto got = window.PollEvents();
    ASSERT_EQ(got.size(), sent.size() - 1);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, sent[i + 1].type) << i;
        EXPECT_EQ(got[i].point, sent[i + 1].point) << i;
    }
}

TEST(SdlWindow, KeysTypedTextAndTheClipboardGoThroughTheDesktop) {
    apptest::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no X display for the window test: " << display.why();
    engine::SdlWindow window;
    ASSERT_TRUE(window.Open("Orvanthe test", 320, 200)) << window.Error();
    window.PollEvents();
    using T = engine::WindowEvent::Type;
    using engine::KeyCode;
    std::vector<engine::WindowEvent> sent = {
        {T::KeyDown, {}, KeyCode::LeftControl}, {T::KeyDown, {}, KeyCode::D},  {T::KeyDown, {}, KeyCode::F12},
        {T::KeyDown, {}, KeyCode::Backspace},  {T::KeyUp, {}, KeyCode::D},    {T::Text, {}, KeyCode::None, "2,5\xC3\xA9"},
    };
    for (const auto& e : sent) window.Push(e);
    auto got = window.PollEvents();
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, sent[i].type) << i;
        EXPECT_EQ(got[i].key, sent[i].key) << i;
        EXPECT_EQ(got[i].text, sent[i].text) << i;
    }
    engine::Clipboard::SetText("copied log line");
    EXPECT_EQ(engine::Clipboard::GetText(), "copied log line");
    window.Close();
}

INSTANTIATE_TEST_SUITE_P(Both, FrontEndTest, ::testing::Values(Mode::Window, Mode::Headless),
                         [](const auto& info) { return info.param == Mode::Window ? "Window" : "Headless"; });

} // namespace
